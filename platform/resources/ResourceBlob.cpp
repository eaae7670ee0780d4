#include "platform/resources/ResourceBlob.h"

#include <cstring>
#include <limits>
#include <set>
#include <utility>

namespace resources {

namespace {

void PutUint32(std::vector<uint8_t> *out, size_t at, uint32_t value) {
  for (int byte = 0; byte < 4; ++byte)
    (*out)[at + byte] = static_cast<uint8_t>(value >> (8 * byte));
}

uint32_t GetUint32(const uint8_t *in) {
  return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
         static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

// True when [offset, offset + length) lies inside a blob of `size` bytes.
bool InBlob(uint64_t offset, uint64_t length, size_t size) {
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

bool EncodeResources(const std::vector<ResourceEntry> &entries, std::vector<uint8_t> *blob,
                     std::string *error) {
  uint64_t total = kBlobHeaderSize + kBlobEntrySize * static_cast<uint64_t>(entries.size());
  for (const ResourceEntry &entry : entries) total += entry.name.size() + entry.data.size() + 8;
  if (total > std::numeric_limits<uint32_t>::max()) {
    *error = "the resources are larger than 4 GiB";
    return false;
  }

  std::vector<uint8_t> out(kBlobHeaderSize + kBlobEntrySize * entries.size(), 0);
  std::memcpy(out.data(), kBlobMagic, sizeof kBlobMagic);
  PutUint32(&out, 8, kBlobVersion);
  PutUint32(&out, 12, static_cast<uint32_t>(entries.size()));
  for (size_t index = 0; index < entries.size(); ++index) {
    const ResourceEntry &entry = entries[index];
    const uint32_t nameOffset = Append(&out, entry.name.data(), entry.name.size());
    out.resize((out.size() + 7) & ~size_t{7}, 0);  // data starts 8-byte aligned
    const uint32_t dataOffset = Append(&out, entry.data.data(), entry.data.size());
    const size_t record = kBlobHeaderSize + kBlobEntrySize * index;
    PutUint32(&out, record, entry.type);
    PutUint32(&out, record + 4, static_cast<uint32_t>(entry.id));
    PutUint32(&out, record + 8, nameOffset);
    PutUint32(&out, record + 12, static_cast<uint32_t>(entry.name.size()));
    PutUint32(&out, record + 16, dataOffset);
    PutUint32(&out, record + 20, static_cast<uint32_t>(entry.data.size()));
  }
  *blob = std::move(out);
  return true;
}

bool DecodeResources(const uint8_t *blob, size_t size, std::vector<ResourceEntry> *entries,
                     std::string *error) {
  entries->clear();
  auto fail = [&](const std::string &reason) {
    entries->clear();
    *error = "corrupt resources: " + reason;
    return false;
  };
  if (blob == nullptr || size < kBlobHeaderSize) return fail("shorter than their header");
  if (std::memcmp(blob, kBlobMagic, sizeof kBlobMagic) != 0) return fail("bad magic number");
  const uint32_t version = GetUint32(blob + 8);
  if (version != kBlobVersion) {
    return fail("format version " + std::to_string(version) + " is not known");
  }
  const uint32_t count = GetUint32(blob + 12);
  if (!InBlob(kBlobHeaderSize, static_cast<uint64_t>(count) * kBlobEntrySize, size)) {
    return fail("the entry table runs past the end");
  }

  std::set<std::pair<type_code, int32>> ids;
  std::set<std::pair<type_code, std::string>> names;
  for (uint32_t index = 0; index < count; ++index) {
    const uint8_t *record = blob + kBlobHeaderSize + kBlobEntrySize * index;
    ResourceEntry entry;
    entry.type = GetUint32(record);
    entry.id = static_cast<int32>(GetUint32(record + 4));
    const uint32_t nameOffset = GetUint32(record + 8), nameLength = GetUint32(record + 12);
    const uint32_t dataOffset = GetUint32(record + 16), dataLength = GetUint32(record + 20);
    const std::string which = "entry " + std::to_string(index);
    if (!InBlob(nameOffset, nameLength, size)) return fail(which + ": name out of bounds");
    if (!InBlob(dataOffset, dataLength, size)) return fail(which + ": data out of bounds");
    entry.name.assign(reinterpret_cast<const char *>(blob) + nameOffset, nameLength);
    if (entry.name.find('\0') != std::string::npos) return fail(which + ": name holds a zero");
    entry.data.assign(blob + dataOffset, blob + dataOffset + dataLength);
    if (!ids.insert({entry.type, entry.id}).second) return fail(which + ": duplicate id");
    if (!entry.name.empty() && !names.insert({entry.type, entry.name}).second) {
      return fail(which + ": duplicate name");
    }
    entries->push_back(std::move(entry));
  }
  return true;
}

}  // namespace resources
