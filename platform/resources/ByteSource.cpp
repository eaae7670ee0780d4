/*
 * Serves bounds-checked reads from memory or from a descriptor opened on a regular file. Both
 * readers test the range against a size fixed beforehand, so a request reaching past that size
 * fails before a byte is copied. The file reader refuses every read until an Open() has succeeded,
 * which records descriptor and size together.
 */
#include "platform/resources/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace resources {

namespace {
// Subtracts rather than adds, since offset + length could wrap; the first test keeps size - offset
// from going below zero. With size 10 and offset 8, length 2 fits and 3 does not.
bool Inside(uint64_t offset, size_t length, uint64_t size) {
  return offset <= size && length <= size - offset;
}

// 0 for a regular file, else what Open() returns for it.
int RegularFileCheck(const struct stat &info) {
  if (S_ISDIR(info.st_mode)) return EISDIR;
  return S_ISREG(info.st_mode) ? 0 : kNotRegularFile;
}
}  // namespace

bool MemoryByteSource::ReadAt(uint64_t offset, void *out, size_t length) const {
  if (!Inside(offset, length, fSize)) return false;
  if (length > 0) std::memcpy(out, static_cast<const uint8_t *>(fBytes) + offset, length);
  return true;
}

FileByteSource::~FileByteSource() {
  if (fFd >= 0) close(fFd);
}

std::string OpenFailureText(int failure) {
  return failure == kNotRegularFile ? "not a regular file" : std::strerror(failure);
}

int FileByteSource::Open(const std::string &path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  if (const int refused = RegularFileCheck(info)) return refused;
  // Should the path be replaced by a FIFO or a device after stat, O_NONBLOCK
  // keeps open from waiting and fstat refuses what was opened.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int refused = fstat(fd, &info) != 0 ? errno : RegularFileCheck(info);
  if (refused != 0) {
    close(fd);
    return refused;
  }
  // The earlier descriptor is closed only now, so a failed Open() leaves the previous file
  // readable.
  if (fFd >= 0) close(fFd);
  fFd = fd;
  fSize = static_cast<uint64_t>(info.st_size);
  return 0;
}

bool FileByteSource::ReadAt(uint64_t offset, void *out, size_t length) const {
  if (fFd < 0 || !Inside(offset, length, fSize)) return false;
  auto *cursor = static_cast<char *>(out);
  while (length > 0) {
    const ssize_t count = pread(fFd, cursor, length, static_cast<off_t>(offset));
    if (count < 0 && errno == EINTR) continue;
    // Zero means the file ends sooner than fSize says; retrying it would loop forever.
    if (count <= 0) return false;
    cursor += count;
    offset += static_cast<uint64_t>(count);
    length -= static_cast<size_t>(count);
  }
  return true;
}

}  // namespace resources
