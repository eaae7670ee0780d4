/*
 * Loads the resources of an ELF executable into memory and answers lookups on them. SetTo() clears
 * the old state and calls Read(), which finds the section, reads it whole and decodes it into
 * fEntries; a failure on that path goes through Fail(), leaving no entries but a status and a
 * text. The lookups search fEntries and give out pointers into it, which hold only until the next
 * SetTo() or Unset() or the end of the object.
 */
#include "platform/resources/Resources.h"

#include <cerrno>
#include <new>

#include "platform/resources/ByteSource.h"
#include "platform/resources/ElfSection.h"
#include "platform/resources/ResourceBlob.h"

using resources::ResourceEntry;

namespace {

// kNotRegularFile shares this switch because FileByteSource::Open() returns it beside errno
// values. An error not listed becomes B_IO_ERROR.
status_t StatusForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return B_ENTRY_NOT_FOUND;
    case EACCES:
    case EPERM:
      return B_PERMISSION_DENIED;
    case EISDIR:
    case resources::kNotRegularFile:
      return B_BAD_TYPE;
    default:
      return B_IO_ERROR;
  }
}

// The resource section may not be larger than this; a bigger size is taken
// for a corrupt file rather than an allocation to try.
constexpr uint64_t kMaxResourceBytes = 256u << 20;

}  // namespace

BResources::BResources() = default;

// A constructor cannot return the status, so the outcome stays in fStatus and fErrorText.
BResources::BResources(const char *path) {
  SetTo(path);
}

BResources::~BResources() = default;

status_t BResources::Fail(status_t status, const std::string &text) {
  fEntries.clear();
  fStatus = status;
  fErrorText = text;
  return status;
}

status_t BResources::SetTo(const char *path) {
  // Comes first, so that even a missing name leaves nothing of the file loaded before.
  Unset();
  if (path == nullptr || *path == '\0') return Fail(B_BAD_VALUE, "no file name given");
  // Covers the section's buffer and the copies made while decoding, both sized by what the file
  // holds.
  try {
    return Read(path);
  } catch (const std::bad_alloc &) {
    return Fail(B_NO_MEMORY, std::string(path) + ": out of memory");
  }
}

status_t BResources::Read(const std::string &name) {
  resources::FileByteSource file;
  if (const int error = file.Open(name)) {
    return Fail(StatusForErrno(error), name + ": " + resources::OpenFailureText(error));
  }
  uint64_t offset = 0, size = 0;
  std::string why;
  switch (resources::FindElfSection(file, resources::kResourceSectionName, &offset, &size, &why)) {
    case resources::ElfLookup::kFound:
      break;
    case resources::ElfLookup::kNoSection:
      // Success with no entries: Unset() has already emptied the list.
      fStatus = B_OK;  // a program without resources
      return fStatus;
    case resources::ElfLookup::kNotElf:
      return Fail(B_BAD_TYPE, name + ": " + why);
    case resources::ElfLookup::kCorrupt:
      return Fail(B_BAD_VALUE, name + ": " + why);
  }
  // Must precede the allocation, as the size comes from the file. The limit is 268435456 bytes, so
  // the cast below loses nothing.
  if (size > kMaxResourceBytes) return Fail(B_BAD_VALUE, name + ": resource section too large");
  std::vector<uint8_t> blob(static_cast<size_t>(size));
  if (!file.ReadAt(offset, blob.data(), blob.size())) {
    return Fail(B_IO_ERROR, name + ": cannot read the resources");
  }
  // The entries hold their own copies, so the blob can go when this method returns.
  if (!resources::DecodeResources(blob.data(), blob.size(), &fEntries, &why)) {
    return Fail(B_BAD_VALUE, name + ": " + why);
  }
  fStatus = B_OK;
  return fStatus;
}

status_t BResources::SetToRunningProgram() {
  // On Linux this link leads to the running executable. Error texts show this path, not the
  // program's own.
  return SetTo("/proc/self/exe");
}

void BResources::Unset() {
  fEntries.clear();
  fErrorText.clear();
  // Nothing loaded is an error state, unlike B_OK with a count of 0 for a program without
  // resources.
  fStatus = B_ERROR;
}

int32 BResources::CountResources() const {
  // The cast fits: each entry takes 24 bytes of table in a section of at most 256 MiB, so there
  // are fewer than 12 million.
  return static_cast<int32>(fEntries.size());
}

bool BResources::GetResourceInfo(int32 index, type_code *typeFound, int32 *idFound,
                                 const char **nameFound, size_t *lengthFound) const {
  // The negative test comes first, as the cast would turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= fEntries.size()) return false;
  const ResourceEntry &entry = fEntries[static_cast<size_t>(index)];
  // A null pointer means the caller does not want that value. An unnamed resource gives an empty
  // string, not null.
  if (typeFound != nullptr) *typeFound = entry.type;
  if (idFound != nullptr) *idFound = entry.id;
  if (nameFound != nullptr) *nameFound = entry.name.c_str();
  if (lengthFound != nullptr) *lengthFound = entry.data.size();
  return true;
}

const ResourceEntry *BResources::Find(type_code type, int32 id) const {
  // Decoding refuses a second entry with the same type and id, so the first match is the only one.
  for (const ResourceEntry &entry : fEntries) {
    if (entry.type == type && entry.id == id) return &entry;
  }
  return nullptr;
}

const ResourceEntry *BResources::Find(type_code type, const char *name) const {
  if (name == nullptr || *name == '\0') return nullptr;  // an empty name names nothing
  for (const ResourceEntry &entry : fEntries) {
    if (entry.type == type && entry.name == name) return &entry;
  }
  return nullptr;
}

bool BResources::HasResource(type_code type, int32 id) const {
  return Find(type, id) != nullptr;
}

bool BResources::HasResource(type_code type, const char *name) const {
  return Find(type, name) != nullptr;
}

// Null means only "not found", with a size of 0. An empty resource gives a real address, at which
// no byte belongs to it.
const void *BResources::Bytes(const ResourceEntry *entry, size_t *outSize) {
  static const uint8_t kNoBytes = 0;  // an empty resource still has an address
  if (outSize != nullptr) *outSize = entry != nullptr ? entry->data.size() : 0;
  if (entry == nullptr) return nullptr;
  return entry->data.empty() ? &kNoBytes : entry->data.data();
}

const void *BResources::LoadResource(type_code type, int32 id, size_t *outSize) const {
  return Bytes(Find(type, id), outSize);
}

const void *BResources::LoadResource(type_code type, const char *name, size_t *outSize) const {
  return Bytes(Find(type, name), outSize);
}
