// Random-access reading of a file or a memory buffer, bounds-checked.
#ifndef PLATFORM_RESOURCES_BYTESOURCE_H
#define PLATFORM_RESOURCES_BYTESOURCE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace resources {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies `length` bytes at `offset`; false (nothing promised about *out)
  // when they are not all inside the source or cannot be read.
  virtual bool ReadAt(uint64_t offset, void *out, size_t length) const = 0;
};

// Bytes in memory that the caller keeps alive.
class MemoryByteSource : public ByteSource {
 public:
  MemoryByteSource(const void *bytes, size_t size) : fBytes(bytes), fSize(size) {}
  uint64_t Size() const override { return fSize; }
  bool ReadAt(uint64_t offset, void *out, size_t length) const override;

 private:
  const void *fBytes;
  size_t fSize;
};

// Open() refuses a path that is not a regular file.
inline constexpr int kNotRegularFile = -1;

// The reason an Open() failed, in words: strerror's text for an errno
// value, "not a regular file" for kNotRegularFile.
std::string OpenFailureText(int failure);

// An open regular file, read with pread. Owns its descriptor.
class FileByteSource : public ByteSource {
 public:
  FileByteSource() = default;
  ~FileByteSource() override;
  FileByteSource(const FileByteSource &) = delete;
  FileByteSource &operator=(const FileByteSource &) = delete;

  // Opens a regular file for reading. Returns 0, an errno value (EISDIR for
  // a folder) or kNotRegularFile. Anything but a regular file (a FIFO, a
  // device, a socket) is refused before it is opened, so no open blocks and
  // no read runs without end; the size is known before anything is read.
  int Open(const std::string &path);
  uint64_t Size() const override { return fSize; }
  bool ReadAt(uint64_t offset, void *out, size_t length) const override;

 private:
  int fFd = -1;
  uint64_t fSize = 0;
};

}  // namespace resources

#endif  // PLATFORM_RESOURCES_BYTESOURCE_H
