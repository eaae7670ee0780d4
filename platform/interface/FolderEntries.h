// What a file panel lists of one folder (internal to the interface kit):
// its folders and its files, each sorted by name, folders first; names
// starting with a dot are hidden, as desktops do. A file filter keeps the
// files whose name ends in one of its extensions (in any case); folders are
// always listed. Names are bytes as the file system has them (UTF-8 in
// practice); they are never changed.
#ifndef PLATFORM_INTERFACE_FOLDER_ENTRIES_H
#define PLATFORM_INTERFACE_FOLDER_ENTRIES_H

#include <string>
#include <vector>

namespace interface_private {

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

// Reads the folder. False, with *errorPntr the system's reason ("Permission
// denied"), when it cannot be read; a link to a folder is a folder.
// extensions: ".avlpairs" and the like; empty keeps every file.
bool ReadFolderEntries(const std::string &folder, const std::vector<std::string> &extensions,
                       std::vector<FolderEntry> *entriesPntr, std::string *errorPntr);

// Orders names as people read them: letters without regard to case, then
// byte for byte, so that "a", "B" and "c" come in that order.
bool NameBefore(const std::string &a, const std::string &b);

// The folder a path names, made absolute from `folder` (a name relative to
// it), the home folder ("~" and "~/..."), or as it stands ("/..."); "." and
// ".." parts are resolved in the text.
std::string JoinPath(const std::string &folder, const std::string &name);
// The folder holding `path` ("/" for "/").
std::string ParentFolder(const std::string &path);
// The user's home folder: $HOME, else the password database's, else "/".
std::string HomeFolder();
// True when the path names a folder (following links); a file when
// IsFile().
bool IsFolder(const std::string &path);
bool IsFile(const std::string &path);

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_FOLDER_ENTRIES_H
