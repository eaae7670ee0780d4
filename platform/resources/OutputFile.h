// Files the tools write, so that a failure leaves the old file or none, never
// a part of the new one.
#ifndef PLATFORM_RESOURCES_OUTPUTFILE_H
#define PLATFORM_RESOURCES_OUTPUTFILE_H

#include <cstddef>
#include <string>

namespace resources {

// A file that appears whole or not at all. Its bytes go to a temporary file
// in the same folder (".NAME.XXXXXX"), which Commit() syncs to the disk and
// renames over NAME. The new file has the permissions of the one it
// replaces, or, when there was none, those the umask leaves of rw-rw-rw-.
//
// A path that is a symbolic link or anything but a regular file (a device
// such as /dev/stdout or /dev/null, a FIFO) is written in place, as it is
// the thing at the path that is meant, not the path.
//
// Every call returns 0 or the errno value of what failed. Not copyable; the
// temporary file is removed unless Commit() succeeded.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile &) = delete;
  OutputFile &operator=(const OutputFile &) = delete;

  int Open(const std::string &path);
  int Write(const void *bytes, size_t size);
  int Commit();

 private:
  int OpenTemporary(const std::string &path, unsigned createMode);  // the umask applies

  std::string fPath;
  std::string fTemporary;  // empty when writing in place
  int fFd = -1;
  bool fCommitted = false;
};

}  // namespace resources

#endif  // PLATFORM_RESOURCES_OUTPUTFILE_H
