#include "platform/resources/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <utility>

namespace resources {

namespace {

constexpr int kTemporaryTries = 100;
constexpr size_t kSuffixLength = 6;

std::string RandomSuffix() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string suffix;
  for (size_t index = 0; index < kSuffixLength; ++index) suffix += kLetters[pick(generator)];
  return suffix;
}

}  // namespace

OutputFile::~OutputFile() {
  if (fFd >= 0) close(fFd);
  if (!fCommitted && !fTemporary.empty()) unlink(fTemporary.c_str());
}

int OutputFile::Open(const std::string &path) {
  if (fFd >= 0 || fCommitted) return EBUSY;
  fPath = path;
  struct stat info;
  const bool exists = lstat(path.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return errno;
  if (exists && !S_ISREG(info.st_mode)) {
    fFd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    return fFd >= 0 ? 0 : errno;
  }
  // Replacing a file, the temporary one starts with no permission for
  // others; fchmod() gives it the old file's once it is ours.
  if (const int failure = OpenTemporary(path, exists ? 0600 : 0666)) return failure;
  if (exists && (info.st_uid != geteuid() || info.st_gid != getegid())) {
    // Keeps the old file's owner where allowed (root, or a group of ours);
    // where not, the new file is ours, as it would be had there been none.
    (void)fchown(fFd, info.st_uid, info.st_gid);
  }
  if (exists && fchmod(fFd, info.st_mode & 0777) != 0) return errno;
  return 0;
}

// Creates ".NAME.XXXXXX" beside `path`, cutting NAME so that the temporary
// name is no longer than a name may be.
int OutputFile::OpenTemporary(const std::string &path, unsigned createMode) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(folder.size()).substr(0, NAME_MAX - kSuffixLength - 2);
  for (int tries = 0; tries < kTemporaryTries; ++tries) {
    std::string temporary = folder + "." + name + "." + RandomSuffix();
    fFd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, createMode);
    if (fFd >= 0) {
      fTemporary = std::move(temporary);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int OutputFile::Write(const void *bytes, size_t size) {
  if (fFd < 0) return EBADF;
  const auto *cursor = static_cast<const char *>(bytes);
  while (size > 0) {
    const ssize_t count = write(fFd, cursor, size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return EIO;
    cursor += count;
    size -= static_cast<size_t>(count);
  }
  return 0;
}

int OutputFile::Commit() {
  if (fFd < 0) return EBADF;
  const bool inPlace = fTemporary.empty();
  // A FIFO or a device written in place may not be one that syncs.
  if (fsync(fFd) != 0 && !(inPlace && (errno == EINVAL || errno == EROFS))) return errno;
  const int fd = fFd;
  fFd = -1;
  if (close(fd) != 0) return errno;
  if (!inPlace && rename(fTemporary.c_str(), fPath.c_str()) != 0) return errno;
  fCommitted = true;
  return 0;
}

}  // namespace resources
