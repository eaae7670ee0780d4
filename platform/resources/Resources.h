// BResources: reads the resources stored in an executable file.
//
// SetTo() reads every resource of the file into memory at once; the
// pointers LoadResource() returns belong to the BResources object and stay
// valid until the next SetTo() or Unset() or the object's end. A BResources
// is not shared between threads while it is being set.
#ifndef PLATFORM_RESOURCES_RESOURCES_H
#define PLATFORM_RESOURCES_RESOURCES_H

#include <cstddef>
#include <string>
#include <vector>

#include "platform/kernel/KernelKit.h"
#include "platform/resources/ResourceEntry.h"

class BResources {
 public:
  BResources();
  explicit BResources(const char *path);  // see SetTo(); InitCheck() tells
  ~BResources();
  BResources(const BResources &) = delete;
  BResources &operator=(const BResources &) = delete;

  // Reads the resources of the ELF file at `path`. Returns B_OK (an ELF file
  // with no resources has none), B_ENTRY_NOT_FOUND, B_PERMISSION_DENIED,
  // B_IO_ERROR, B_BAD_TYPE (not an ELF file, a folder, or anything else that
  // is not a regular file, refused before it is opened for reading),
  // B_BAD_VALUE (corrupt file or resources, among them resources whose
  // bytes overlap or a resource section over 256 MiB) or B_NO_MEMORY.
  // ErrorText() then says why in one line. The memory it uses is a small
  // multiple of the resource section's size.
  status_t SetTo(const char *path);
  // The same for the running program's own file (/proc/self/exe).
  status_t SetToRunningProgram();
  void Unset();
  status_t InitCheck() const { return fStatus; }
  const std::string &ErrorText() const { return fErrorText; }

  int32 CountResources() const;
  // Fills whichever of the outputs are not null; false past the last index.
  bool GetResourceInfo(int32 index, type_code *typeFound, int32 *idFound, const char **nameFound,
                       size_t *lengthFound) const;
  bool HasResource(type_code type, int32 id) const;
  bool HasResource(type_code type, const char *name) const;
  // The resource's bytes (owned by this object) and their count in
  // *outSize; null when there is no such resource.
  const void *LoadResource(type_code type, int32 id, size_t *outSize) const;
  const void *LoadResource(type_code type, const char *name, size_t *outSize) const;

 private:
  static const void *Bytes(const resources::ResourceEntry *entry, size_t *outSize);
  const resources::ResourceEntry *Find(type_code type, int32 id) const;
  const resources::ResourceEntry *Find(type_code type, const char *name) const;
  status_t Read(const std::string &name);  // SetTo() once the name is known
  status_t Fail(status_t status, const std::string &text);

  status_t fStatus = B_ERROR;  // B_ERROR until set to a file
  std::string fErrorText;
  std::vector<resources::ResourceEntry> fEntries;
};

#endif  // PLATFORM_RESOURCES_RESOURCES_H
