/*
 * Packs resource entries into one contiguous blob and unpacks them again. Encoding checks the
 * total size first, reserves the header and table, then appends each entry's name and data and
 * fills in its record. Decoding takes two passes over the table: the first checks where all names
 * and data lie and passes them to FindOverlap(), the second copies them and refuses duplicates.
 * PutUint32() and GetUint32() go byte by byte, so the format does not depend on the machine's byte
 * order or alignment.
 */
#include "platform/resources/ResourceBlob.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>
#include <utility>

namespace resources {

namespace {

// Overwrites four bytes that must already exist: 0x01020304 is stored as 04 03 02 01.
void PutUint32(std::vector<uint8_t> *out, size_t at, uint32_t value) {
  for (int byte = 0; byte < 4; ++byte)
    (*out)[at + byte] = static_cast<uint8_t>(value >> (8 * byte));
}

uint32_t GetUint32(const uint8_t *in) {
  // Without the casts a top byte of 0x80 or more would be shifted into the sign bit of an int.
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

// True when [offset, offset + length) lies inside a blob of `size` bytes.
bool InBlob(uint64_t offset, uint64_t length, size_t size) {
  // The first test keeps size - offset from wrapping. An empty block may sit exactly at the end:
  // offset 40, length 0 in a blob of 40 bytes passes.
  return offset <= size && length <= size - offset;
}

// Appends bytes after the table, returning their offset.
uint32_t Append(std::vector<uint8_t> *blob, const void *bytes, size_t length) {
  const uint32_t offset = static_cast<uint32_t>(blob->size());
  const auto *begin = static_cast<const uint8_t *>(bytes);
  blob->insert(blob->end(), begin, begin + length);
  return offset;
}

}  // namespace

// Does not look for duplicate ids, duplicate names or zero bytes in names, all of which
// DecodeResources() refuses, so the caller must keep them out. On failure *blob stays as it was.
bool EncodeResources(const std::vector<ResourceEntry> &entries, std::vector<uint8_t> *blob,
                     std::string *error) {
  // Counts 8 bytes of padding per entry where at most 7 are used, so a set that would only just
  // fit can be refused. In return every offset, length and count below fits its 32 bits.
  uint64_t total = kBlobHeaderSize;
  for (const ResourceEntry &entry : entries) total += EntryBlobBytes(entry);
  if (total > kMaxBlobSize) {
    *error = "the resources are larger than 4 GiB";
    return false;
  }

  // The table gets its full size now, which makes the offsets of names and data final: with two
  // entries the first name starts at 16 + 48 = 64.
  std::vector<uint8_t> out(kBlobHeaderSize + kBlobEntrySize * entries.size(), 0);
  std::memcpy(out.data(), kBlobMagic, sizeof kBlobMagic);
  PutUint32(&out, 8, kBlobVersion);
  PutUint32(&out, 12, static_cast<uint32_t>(entries.size()));
  for (size_t index = 0; index < entries.size(); ++index) {
    const ResourceEntry &entry = entries[index];
    const uint32_t nameOffset = Append(&out, entry.name.data(), entry.name.size());
    // Rounds up to a multiple of 8: one entry named "icon" ends its name at 40 + 4 = 44, so its
    // data starts at 48. A size that is already a multiple stays.
    out.resize((out.size() + 7) & ~size_t{7}, 0);  // data starts 8-byte aligned
    const uint32_t dataOffset = Append(&out, entry.data.data(), entry.data.size());
    // Kept as an index, since appending may move the vector's bytes.
    const size_t record = kBlobHeaderSize + kBlobEntrySize * index;
    PutUint32(&out, record, entry.type);
    // A negative id keeps its bits: -1 is stored as 0xFFFFFFFF and decoded back to -1.
    PutUint32(&out, record + 4, static_cast<uint32_t>(entry.id));
    PutUint32(&out, record + 8, nameOffset);
    PutUint32(&out, record + 12, static_cast<uint32_t>(entry.name.size()));
    PutUint32(&out, record + 16, dataOffset);
    PutUint32(&out, record + 20, static_cast<uint32_t>(entry.data.size()));
  }
  *blob = std::move(out);
  return true;
}

namespace {

struct EntryFields {
  uint32_t nameOffset, nameLength, dataOffset, dataLength;
};

// The record must lie inside the blob, which the table check in DecodeResources() ensures. The
// type and id in bytes 0 to 7 are read there.
EntryFields ReadEntryFields(const uint8_t *record) {
  return {GetUint32(record + 8), GetUint32(record + 12), GetUint32(record + 16),
          GetUint32(record + 20)};
}

// The bytes of one name or one data block, and whose they are.
struct ByteRange {
  // end is one past the last byte, in 64 bits because the sum of two 32-bit numbers may not fit in
  // 32.
  uint64_t begin, end;
  uint32_t entry;
};

// "entries I and J overlap" for the first two ranges that share a byte, or
// "" when none does. Entries that shared their bytes would each be copied
// whole: a small blob could then cost memory quadratic in its size.
std::string FindOverlap(std::vector<ByteRange> ranges) {
  // Once sorted by begin, comparing neighbours is enough: if a range reaches into any later one,
  // it also reaches into the next, which begins no later. The entry number settles ties, so the
  // message does not depend on the sort.
  std::sort(ranges.begin(), ranges.end(), [](const ByteRange &a, const ByteRange &b) {
    return std::tie(a.begin, a.entry, a.end) < std::tie(b.begin, b.entry, b.end);
  });
  for (size_t at = 1; at < ranges.size(); ++at) {
    const ByteRange &before = ranges[at - 1], &range = ranges[at];
    // Touching is allowed: [40, 44) and [44, 50) share no byte, while [40, 44) and [43, 50) share
    // byte 43.
    if (range.begin >= before.end) continue;
    const uint32_t first = std::min(before.entry, range.entry);
    const uint32_t second = std::max(before.entry, range.entry);
    if (first == second) return "entry " + std::to_string(first) + ": its name and data overlap";
    return "entries " + std::to_string(first) + " and " + std::to_string(second) + " overlap";
  }
  return "";
}

}  // namespace

bool DecodeResources(const uint8_t *blob, size_t size, std::vector<ResourceEntry> *entries,
                     std::string *error) {
  entries->clear();
  // Drops entries already decoded, so a failure late in the second pass leaves none behind.
  auto fail = [&](const std::string &reason) {
    entries->clear();
    *error = "corrupt resources: " + reason;
    return false;
  };
  if (blob == nullptr || size < kBlobHeaderSize) return fail("shorter than their header");
  if (std::memcmp(blob, kBlobMagic, sizeof kBlobMagic) != 0) return fail("bad magic number");
  // Checked before any later field, whose meaning depends on the version.
  const uint32_t version = GetUint32(blob + 8);
  if (version != kBlobVersion) {
    return fail("format version " + std::to_string(version) + " is not known");
  }
  const uint32_t count = GetUint32(blob + 12);
  // The product needs 64 bits: a count of 0x10000000 times 24 is 0x180000000, which would be cut
  // to 0x80000000 in 32. Once this passes, record() is valid for every index below count.
  if (!InBlob(kBlobHeaderSize, static_cast<uint64_t>(count) * kBlobEntrySize, size)) {
    return fail("the entry table runs past the end");
  }
  auto record = [&](uint32_t index) { return blob + kBlobHeaderSize + kBlobEntrySize * index; };

  // Every name and data block inside the blob and none sharing a byte with
  // another, before anything is copied: the copies then hold at most the
  // blob's size.
  std::vector<ByteRange> ranges;
  for (uint32_t index = 0; index < count; ++index) {
    const EntryFields fields = ReadEntryFields(record(index));
    const std::string which = "entry " + std::to_string(index);
    if (!InBlob(fields.nameOffset, fields.nameLength, size)) {
      return fail(which + ": name out of bounds");
    }
    if (!InBlob(fields.dataOffset, fields.dataLength, size)) {
      return fail(which + ": data out of bounds");
    }
    // Empty blocks are left out because they share no byte with anything, yet FindOverlap() would
    // report one that points into the middle of another block.
    if (fields.nameLength > 0) {
      ranges.push_back({fields.nameOffset, uint64_t{fields.nameOffset} + fields.nameLength, index});
    }
    if (fields.dataLength > 0) {
      ranges.push_back({fields.dataOffset, uint64_t{fields.dataOffset} + fields.dataLength, index});
    }
  }
  if (const std::string overlap = FindOverlap(std::move(ranges)); !overlap.empty()) {
    return fail(overlap);
  }

  // Both sets include the type, so two resources of different types may have the same id or name.
  std::set<std::pair<type_code, int32>> ids;
  std::set<std::pair<type_code, std::string>> names;
  for (uint32_t index = 0; index < count; ++index) {
    const EntryFields fields = ReadEntryFields(record(index));
    ResourceEntry entry;
    entry.type = GetUint32(record(index));
    entry.id = static_cast<int32>(GetUint32(record(index) + 4));
    const std::string which = "entry " + std::to_string(index);
    entry.name.assign(reinterpret_cast<const char *>(blob) + fields.nameOffset, fields.nameLength);
    // The recorded length decides how much is copied, so a zero byte would otherwise become part
    // of the name.
    if (entry.name.find('\0') != std::string::npos) return fail(which + ": name holds a zero");
    entry.data.assign(blob + fields.dataOffset, blob + fields.dataOffset + fields.dataLength);
    if (!ids.insert({entry.type, entry.id}).second) return fail(which + ": duplicate id");
    // Unnamed entries skip the check, so one type may have many of them.
    if (!entry.name.empty() && !names.insert({entry.type, entry.name}).second) {
      return fail(which + ": duplicate name");
    }
    entries->push_back(std::move(entry));
  }
  return true;
}

}  // namespace resources
