/*
 * Looks a section up by name in an ELF file, through a reader that lives for one lookup.
 * ReadHeader() must run first: it picks the field layout and byte order and sets the section
 * table's position and count, which ReadSection() depends on. Find() then loads the name table
 * whole and walks the headers until one bears the wanted name. Malformed headers end in Corrupt(),
 * which writes the error text and yields the matching result in one step.
 */
#include "platform/resources/ElfSection.h"

#include <cstring>
#include <vector>

namespace resources {

namespace {

constexpr uint8_t kElfMagic[4] = {0x7f, 'E', 'L', 'F'};
constexpr uint8_t kClass32 = 1, kClass64 = 2;
constexpr uint8_t kDataLittle = 1, kDataBig = 2;
constexpr uint32_t kSectionNoBits = 8;       // SHT_NOBITS: takes no room in the file
constexpr uint32_t kExtendedIndex = 0xffff;  // SHN_XINDEX
constexpr uint32_t kMaxSections = 1u << 20;  // far beyond any real program
// Bounds the memory Find() allocates for the name table, as the table's size comes from the file.
constexpr uint64_t kMaxNameTable = 64u << 20;

// Decodes the fixed-size fields of ELF headers in the file's byte order.
class ElfFields {
 public:
  ElfFields(const uint8_t *bytes, bool bigEndian) : fBytes(bytes), fBig(bigEndian) {}
  // Gathers the value from its most significant byte down, so the little-endian case walks
  // backwards. Little-endian bytes 34 12 with width 2 give 0x12, then 0x1234.
  uint64_t Get(size_t at, size_t width) const {
    uint64_t value = 0;
    for (size_t byte = 0; byte < width; ++byte) {
      const size_t index = fBig ? at + byte : at + width - 1 - byte;
      value = (value << 8) | fBytes[index];
    }
    return value;
  }

 private:
  const uint8_t *fBytes;
  bool fBig;
};

// Where the fields sit in the headers of one ELF class.
struct ElfLayout {
  size_t headerSize;
  size_t shoffAt, shoffWidth;
  size_t shentsizeAt, shnumAt, shstrndxAt;
  size_t sectionHeaderSize;
  size_t nameAt, typeAt, linkAt;
  size_t offsetAt, sizeAt, wordWidth;
};

// Values follow the order of ElfLayout's members: in the 32-bit layout the section table's offset
// sits at byte 32, 4 bytes wide, and a section header takes 40 bytes.
constexpr ElfLayout kLayout32{52, 32, 4, 46, 48, 50, 40, 0, 4, 24, 16, 20, 4};
constexpr ElfLayout kLayout64{64, 40, 8, 58, 60, 62, 64, 0, 4, 40, 24, 32, 8};

struct SectionHeader {
  uint32_t name = 0, type = 0, link = 0;
  uint64_t offset = 0, size = 0;
};

class ElfReader {
 public:
  ElfReader(const ByteSource &file, std::string *error) : fFile(file), fError(error) {}

  ElfLookup Find(const std::string &name, uint64_t *offset, uint64_t *size);

 private:
  ElfLookup Corrupt(const std::string &reason) {
    *fError = "corrupt ELF file: " + reason;
    return ElfLookup::kCorrupt;
  }
  bool ReadSection(uint64_t index, SectionHeader *section);
  ElfLookup ReadHeader();

  const ByteSource &fFile;
  std::string *fError;
  const ElfLayout *fLayout = nullptr;
  bool fBigEndian = false;
  uint64_t fSectionTable = 0;
  uint64_t fSectionCount = 0;
  uint64_t fNameSection = 0;
};

ElfLookup ElfReader::ReadHeader() {
  uint8_t ident[16];
  // A file shorter than these 16 bytes cannot be identified, so it is reported as not ELF rather
  // than as corrupt.
  if (!fFile.ReadAt(0, ident, sizeof ident) || std::memcmp(ident, kElfMagic, 4) != 0) {
    *fError = "not an ELF file";
    return ElfLookup::kNotElf;
  }
  if (ident[4] != kClass32 && ident[4] != kClass64) return Corrupt("unknown class");
  if (ident[5] != kDataLittle && ident[5] != kDataBig) return Corrupt("unknown byte order");
  fLayout = ident[4] == kClass64 ? &kLayout64 : &kLayout32;
  fBigEndian = ident[5] == kDataBig;

  // Large enough for either layout's header, 52 or 64 bytes.
  uint8_t header[64];
  if (!fFile.ReadAt(0, header, fLayout->headerSize)) return Corrupt("truncated header");
  const ElfFields fields(header, fBigEndian);
  fSectionTable = fields.Get(fLayout->shoffAt, fLayout->shoffWidth);
  const uint64_t entrySize = fields.Get(fLayout->shentsizeAt, 2);
  fSectionCount = fields.Get(fLayout->shnumAt, 2);
  fNameSection = fields.Get(fLayout->shstrndxAt, 2);
  // Tested before the entry size, which a file without section headers may leave at zero.
  if (fSectionTable == 0) return ElfLookup::kNoSection;  // no section headers at all
  if (entrySize != fLayout->sectionHeaderSize) return Corrupt("unexpected section header size");

  // Large section counts and name indexes live in section 0's fields.
  if (fSectionCount == 0 || fNameSection == kExtendedIndex) {
    const bool countInFirst = fSectionCount == 0;
    SectionHeader first;
    fSectionCount = 1;  // enough to read section 0
    if (!ReadSection(0, &first)) return Corrupt("section headers outside the file");
    if (countInFirst) fSectionCount = first.size;
    if (fNameSection == kExtendedIndex) fNameSection = first.link;
  }
  // Must come before the multiplication below: with at most 2^20 entries of 64 bytes the product
  // stays within 64 MiB and cannot overflow.
  if (fSectionCount > kMaxSections) return Corrupt("too many sections");
  // The first test keeps the subtraction from wrapping: a table at 100 in a file of 90 bytes would
  // otherwise seem to have vast room.
  if (fSectionTable > fFile.Size() ||
      fSectionCount * fLayout->sectionHeaderSize > fFile.Size() - fSectionTable) {
    return Corrupt("section headers outside the file");
  }
  if (fNameSection >= fSectionCount) return Corrupt("section name table index out of range");
  return ElfLookup::kFound;
}

bool ElfReader::ReadSection(uint64_t index, SectionHeader *section) {
  if (index >= fSectionCount) return false;
  uint8_t bytes[64];
  if (!fFile.ReadAt(fSectionTable + index * fLayout->sectionHeaderSize, bytes,
                    fLayout->sectionHeaderSize)) {
    return false;
  }
  const ElfFields fields(bytes, fBigEndian);
  section->name = static_cast<uint32_t>(fields.Get(fLayout->nameAt, 4));
  section->type = static_cast<uint32_t>(fields.Get(fLayout->typeAt, 4));
  section->link = static_cast<uint32_t>(fields.Get(fLayout->linkAt, 4));
  section->offset = fields.Get(fLayout->offsetAt, fLayout->wordWidth);
  section->size = fields.Get(fLayout->sizeAt, fLayout->wordWidth);
  return true;
}

// Writes *offset and *size only when the result is kFound. A missing section leaves *error
// untouched too, so the result alone tells that case apart.
ElfLookup ElfReader::Find(const std::string &name, uint64_t *offset, uint64_t *size) {
  const ElfLookup header = ReadHeader();
  if (header != ElfLookup::kFound) return header;

  SectionHeader names;
  if (!ReadSection(fNameSection, &names)) return Corrupt("section headers outside the file");
  if (names.size > kMaxNameTable || names.offset > fFile.Size() ||
      names.size > fFile.Size() - names.offset) {
    return Corrupt("section name table outside the file");
  }
  // Allocation waits for the checks above, so a nonsensical size in a damaged file cannot ask for
  // huge amounts of memory.
  std::vector<char> table(static_cast<size_t>(names.size));
  if (!fFile.ReadAt(names.offset, table.data(), table.size())) {
    return Corrupt("section name table unreadable");
  }

  for (uint64_t index = 0; index < fSectionCount; ++index) {
    SectionHeader section;
    if (!ReadSection(index, &section)) return Corrupt("section headers outside the file");
    // Guards both the pointer and the subtraction below; past it, room is at least 1. Headers are
    // checked in table order, so a bad name offset fails the lookup only when it comes before the
    // match.
    if (section.name >= table.size()) return Corrupt("section name outside the name table");
    const char *sectionName = table.data() + section.name;
    const size_t room = table.size() - section.name;
    // Looks at no more than the wanted name and the byte after it: every
    // section may name the same long unterminated run of the table, and
    // measuring that run each time would cost the table's size per section.
    // A name may end at the table's end without its terminator.
    if (room < name.size() || std::memcmp(sectionName, name.data(), name.size()) != 0 ||
        (room > name.size() && sectionName[name.size()] != '\0')) {
      continue;
    }
    // The type matters only for the wanted section: without file contents, its offset and size
    // would locate bytes that are not its own.
    if (section.type == kSectionNoBits) return Corrupt("section " + name + " has no contents");
    if (section.offset > fFile.Size() || section.size > fFile.Size() - section.offset) {
      return Corrupt("section " + name + " runs past the end of the file");
    }
    *offset = section.offset;
    *size = section.size;
    return ElfLookup::kFound;
  }
  return ElfLookup::kNoSection;
}

}  // namespace

ElfLookup FindElfSection(const ByteSource &file, const std::string &name, uint64_t *offset,
                         uint64_t *size, std::string *error) {
  return ElfReader(file, error).Find(name, offset, size);
}

}  // namespace resources
