/*
 * Lists a folder for display and turns typed names into absolute paths. ReadFolderEntries() builds
 * each entry's path with JoinPath(), lets IsFolder() sort it into folders or files, filters the
 * files by ending and orders both groups with NameBefore(). JoinPath() and ParentFolder() work on
 * text alone, apart from looking up the home folder, so they accept paths that do not exist;
 * IsFolder() and IsFile() ask the file system.
 */
#include "platform/interface/FolderEntries.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace interface_private {

namespace {

// Folds ASCII letters only; the bytes of other UTF-8 characters pass unchanged, so accented
// capitals stay distinct.
char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithFolded(const std::string &name, const std::string &ending) {
  // Without this the unsigned subtraction below would wrap for a name shorter than the ending.
  if (name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    if (Folded(name[name.size() - ending.size() + i]) != Folded(ending[i])) return false;
  }
  return true;
}

bool Kept(const std::string &name, const std::vector<std::string> &extensions) {
  if (extensions.empty()) return true;
  for (const std::string &extension : extensions) {
    if (EndsWithFolded(name, extension)) return true;
  }
  return false;
}

}  // namespace

bool NameBefore(const std::string &a, const std::string &b) {
  const size_t length = std::min(a.size(), b.size());
  for (size_t i = 0; i < length; ++i) {
    if (Folded(a[i]) != Folded(b[i])) {
      // Compared as unsigned, so non-ASCII bytes follow ASCII even where char is signed.
      return static_cast<unsigned char>(Folded(a[i])) < static_cast<unsigned char>(Folded(b[i]));
    }
  }
  // A name that begins another comes first: "note" before "notes". Names differing only in case
  // fall to the byte order, "A" before "a", so only identical names tie, as std::sort needs.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

bool ReadFolderEntries(const std::string &folder, const std::vector<std::string> &extensions,
                       std::vector<FolderEntry> *entriesPntr, std::string *errorPntr) {
  entriesPntr->clear();
  DIR *directory = opendir(folder.c_str());
  if (directory == NULL) {
    *errorPntr = std::strerror(errno);
    return false;
  }
  std::vector<FolderEntry> folders, files;
  errno = 0;
  while (struct dirent *entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    // Asks through stat() so that a link to a folder is listed as one.
    const bool isFolder = IsFolder(JoinPath(folder, name));
    if (isFolder) {
      folders.push_back({name, true});
    } else if (Kept(name, extensions)) {
      files.push_back({name, false});
    }
  }
  const int readError = errno;
  closedir(directory);
  if (readError != 0) {
    *errorPntr = std::strerror(readError);
    return false;
  }
  auto byName = [](const FolderEntry &a, const FolderEntry &b) {
    return NameBefore(a.name, b.name);
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  *entriesPntr = std::move(folders);
  entriesPntr->insert(entriesPntr->end(), files.begin(), files.end());
  return true;
}

std::string HomeFolder() {
  const char *home = std::getenv("HOME");
  // A relative $HOME is ignored, as callers expect an absolute path.
  if (home != NULL && home[0] == '/') return home;
  struct passwd *user = getpwuid(getuid());
  if (user != NULL && user->pw_dir != NULL && user->pw_dir[0] == '/') return user->pw_dir;
  return "/";
}

std::string JoinPath(const std::string &folder, const std::string &name) {
  std::string path;
  // "~music" is an ordinary name; only "~" alone or before a slash means home.
  if (name == "~" || name.rfind("~/", 0) == 0) {
    path = HomeFolder() + name.substr(1);
  } else if (!name.empty() && name[0] == '/') {
    path = name;
  } else {
    path = folder + "/" + name;
  }
  // Resolve "." and ".." and doubled slashes in the text.
  std::vector<std::string> parts;
  size_t at = 0;
  // "/srv/a" with "../b//c" gives the parts srv, a, "..", b, an empty one and c, hence "/srv/b/c".
  // A trailing slash yields one empty last part, which is dropped.
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(at, slash - at);
    if (part == "..") {
      // At the root ".." has no effect. After a link it leads to the folder holding the link, not
      // to the parent of its target.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string joined;
  for (const std::string &part : parts) joined += "/" + part;
  return joined.empty() ? "/" : joined;
}

std::string ParentFolder(const std::string &path) {
  return JoinPath(path, "..");
}

bool IsFolder(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Anything that exists and is not a folder counts, devices included. For a missing path both tests
// are false, so one is not the opposite of the other.
bool IsFile(const std::string &path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace interface_private
