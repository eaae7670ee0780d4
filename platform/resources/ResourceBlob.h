// The binary form of a program's resources, as stored in its executable's
// .platform_rsrc section. All numbers are little-endian.
//
//   offset  size        field
//   0       8           magic "PLATRSRC"
//   8       4           format version (1)
//   12      4           entry count N
//   16      24 * N      entry table, one record per resource:
//                         type code, id (signed), name offset, name length,
//                         data offset, data length (all 32-bit)
//   ...                 names (UTF-8, no terminator) and data
//
// Offsets count from the start of the blob. Decoding checks every field
// against the blob's size: a truncated or corrupt blob gives an error, never
// a read outside it. No two names or data blocks may share a byte (the
// encoder never writes them so): decoding refuses a blob whose entries
// overlap, so that its copies of them never hold more than the blob's size.
#ifndef PLATFORM_RESOURCES_RESOURCEBLOB_H
#define PLATFORM_RESOURCES_RESOURCEBLOB_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/resources/ResourceEntry.h"

namespace resources {

inline constexpr char kBlobMagic[8] = {'P', 'L', 'A', 'T', 'R', 'S', 'R', 'C'};
inline constexpr uint32_t kBlobVersion = 1;
inline constexpr size_t kBlobHeaderSize = 16;
inline constexpr size_t kBlobEntrySize = 24;
// The largest blob, with 32-bit offsets: 4 GiB less a byte.
inline constexpr uint64_t kMaxBlobSize = 0xFFFFFFFFu;
// The name of the executable's section that holds the blob.
inline constexpr const char *kResourceSectionName = ".platform_rsrc";

// The most room an entry takes in a blob: its table record, its name, its
// data and the padding that aligns the data.
inline uint64_t EntryBlobBytes(const ResourceEntry &entry) {
  return kBlobEntrySize + entry.name.size() + entry.data.size() + 8;
}

// Encodes entries in their order. Fails (false, *error) when an entry is too
// big for 32-bit offsets.
bool EncodeResources(const std::vector<ResourceEntry> &entries, std::vector<uint8_t> *blob,
                     std::string *error);

// Decodes a blob. On failure returns false with one line in *error and
// leaves *entries empty. Overlapping entries, or two entries with the same
// type and id, or the same type and a non-empty name, make the blob invalid.
// Work and memory grow with the blob's size times the log of its entry count.
bool DecodeResources(const uint8_t *blob, size_t size, std::vector<ResourceEntry> *entries,
                     std::string *error);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_RESOURCEBLOB_H
