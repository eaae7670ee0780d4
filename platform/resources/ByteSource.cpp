#include "platform/resources/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace resources {

namespace {
bool Inside(uint64_t offset, size_t length, uint64_t size) {
  return offset <= size && length <= size - offset;
}
}  // namespace

bool MemoryByteSource::ReadAt(uint64_t offset, void *out, size_t length) const {
  if (!Inside(offset, length, size_)) return false;
  if (length > 0) std::memcpy(out, static_cast<const uint8_t *>(bytes_) + offset, length);
  return true;
}

FileByteSource::~FileByteSource() {
  if (fd_ >= 0) close(fd_);
}

int FileByteSource::Open(const std::string &path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int reason = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return reason;
  }
  if (fd_ >= 0) close(fd_);
  fd_ = fd;
  size_ = static_cast<uint64_t>(info.st_size);
  return 0;
}

bool FileByteSource::ReadAt(uint64_t offset, void *out, size_t length) const {
  if (fd_ < 0 || !Inside(offset, length, size_)) return false;
  auto *cursor = static_cast<char *>(out);
  while (length > 0) {
    const ssize_t count = pread(fd_, cursor, length, static_cast<off_t>(offset));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    cursor += count;
    offset += static_cast<uint64_t>(count);
    length -= static_cast<size_t>(count);
  }
  return true;
}

}  // namespace resources
