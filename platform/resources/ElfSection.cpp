/*
 * Looks up one section by name, keeping in memory only the section name table and one header at a
 * time. Find() first runs ReadHeader(), which sets the layout, byte order, table position, section
 * count and name table index that ReadSection() depends on. It then loads the name table and walks
 * the headers to the first match. ElfLayout tells where a field sits in each ELF class, and
 * ElfFields decodes it in the file's byte order. Failures put their reason in *error, but
 * kNoSection leaves *error alone.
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
// Caps what Find() allocates for the name table at 64 MiB.
constexpr uint64_t kMaxNameTable = 64u << 20;

// Decodes the fixed-size fields of ELF headers in the file's byte order.
class ElfFields {
 public:
  ElfFields(const uint8_t *bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}
  // Takes the most significant byte first, which is the first in a big-endian field and the last
  // in a little-endian one. Little-endian bytes 34 12 give 0x12, then 0x1234. The caller makes
  // sure that at + width stays inside the buffer and that width is at most 8.
  uint64_t Get(size_t at, size_t width) const {
    uint64_t value = 0;
    for (size_t byte = 0; byte < width; ++byte) {
      const size_t index = big_ ? at + byte : at + width - 1 - byte;
      value = (value << 8) | bytes_[index];
    }
    return value;
  }

 private:
  const uint8_t *bytes_;
  bool big_;
};

// Where the fields sit in the headers of one ELF class.
struct ElfLayout {
  size_t headerSize;
  size_t shoffAt, shoffWidth;
  // These three are two bytes wide in both classes, so they need no width here.
  size_t shentsizeAt, shnumAt, shstrndxAt;
  size_t sectionHeaderSize;
  size_t nameAt, typeAt, linkAt;
  // wordWidth applies to both the offset and the size of a section.
  size_t offsetAt, sizeAt, wordWidth;
};

// The values follow the order of ElfLayout's members: a 32-bit header is 52 bytes with its 4-byte
// section table offset at 32. No header size here may exceed 64, the size of the buffers in
// ReadHeader() and ReadSection().
constexpr ElfLayout kLayout32{52, 32, 4, 46, 48, 50, 40, 0, 4, 24, 16, 20, 4};
constexpr ElfLayout kLayout64{64, 40, 8, 58, 60, 62, 64, 0, 4, 40, 24, 32, 8};

// The fields the lookup needs, wide enough for either class.
struct SectionHeader {
  uint32_t name = 0, type = 0, link = 0;
  uint64_t offset = 0, size = 0;
};

// The state of a single lookup. It borrows the file and the error string, and layout_ is null
// until ReadHeader() has recognised the class, so ReadSection() must not run before that.
class ElfReader {
 public:
  ElfReader(const ByteSource &file, std::string *error) : file_(file), error_(error) {}

  ElfLookup Find(const std::string &name, uint64_t *offset, uint64_t *size);

 private:
  // Returns the result as well as setting the text, so that a check can fail in one statement.
  ElfLookup Corrupt(const std::string &reason) {
    *error_ = "corrupt ELF file: " + reason;
    return ElfLookup::kCorrupt;
  }
  bool ReadSection(uint64_t index, SectionHeader *section);
  ElfLookup ReadHeader();

  const ByteSource &file_;
  std::string *error_;
  const ElfLayout *layout_ = nullptr;
  bool bigEndian_ = false;
  uint64_t sectionTable_ = 0;
  uint64_t sectionCount_ = 0;
  uint64_t nameSection_ = 0;
};

// kFound means here only that the headers are usable and Find() may go on. The members are filled
// in before they are all checked, so they count for nothing after any other result.
ElfLookup ElfReader::ReadHeader() {
  uint8_t ident[16];
  // A file shorter than 16 bytes also ends here, as kNotElf and not as kCorrupt.
  if (!file_.ReadAt(0, ident, sizeof ident) || std::memcmp(ident, kElfMagic, 4) != 0) {
    *error_ = "not an ELF file";
    return ElfLookup::kNotElf;
  }
  if (ident[4] != kClass32 && ident[4] != kClass64) return Corrupt("unknown class");
  if (ident[5] != kDataLittle && ident[5] != kDataBig) return Corrupt("unknown byte order");
  layout_ = ident[4] == kClass64 ? &kLayout64 : &kLayout32;
  bigEndian_ = ident[5] == kDataBig;

  uint8_t header[64];
  if (!file_.ReadAt(0, header, layout_->headerSize)) return Corrupt("truncated header");
  const ElfFields fields(header, bigEndian_);
  sectionTable_ = fields.Get(layout_->shoffAt, layout_->shoffWidth);
  const uint64_t entrySize = fields.Get(layout_->shentsizeAt, 2);
  sectionCount_ = fields.Get(layout_->shnumAt, 2);
  nameSection_ = fields.Get(layout_->shstrndxAt, 2);
  // Tested before the entry size, which a file without section headers may leave at zero.
  if (sectionTable_ == 0) return ElfLookup::kNoSection;  // no section headers at all
  if (entrySize != layout_->sectionHeaderSize) return Corrupt("unexpected section header size");

  // Large section counts and name indexes live in section 0's fields.
  if (sectionCount_ == 0 || nameSection_ == kExtendedIndex) {
    // Remembered because sectionCount_ is overwritten before section 0 is read. A file with 70000
    // sections has a count of 0 in its header and 70000 in section 0's size.
    const bool countInFirst = sectionCount_ == 0;
    SectionHeader first;
    sectionCount_ = 1;  // enough to read section 0
    if (!ReadSection(0, &first)) return Corrupt("section headers outside the file");
    if (countInFirst) sectionCount_ = first.size;
    if (nameSection_ == kExtendedIndex) nameSection_ = first.link;
  }
  // Must come before the multiplication below: 2^20 sections of at most 64 bytes make 2^26, which
  // cannot overflow.
  if (sectionCount_ > kMaxSections) return Corrupt("too many sections");
  if (sectionTable_ > file_.Size() ||
      sectionCount_ * layout_->sectionHeaderSize > file_.Size() - sectionTable_) {
    return Corrupt("section headers outside the file");
  }
  // Also catches a count that is still zero after section 0 was read, since no index is below it.
  if (nameSection_ >= sectionCount_) return Corrupt("section name table index out of range");
  return ElfLookup::kFound;
}

// Reads the header from the file on each call. When ReadHeader() asks for section 0 the table's
// position is still unchecked, and ReadAt() is what refuses one outside the file.
bool ElfReader::ReadSection(uint64_t index, SectionHeader *section) {
  if (index >= sectionCount_) return false;
  uint8_t bytes[64];
  if (!file_.ReadAt(sectionTable_ + index * layout_->sectionHeaderSize, bytes,
                    layout_->sectionHeaderSize)) {
    return false;
  }
  const ElfFields fields(bytes, bigEndian_);
  section->name = static_cast<uint32_t>(fields.Get(layout_->nameAt, 4));
  section->type = static_cast<uint32_t>(fields.Get(layout_->typeAt, 4));
  section->link = static_cast<uint32_t>(fields.Get(layout_->linkAt, 4));
  section->offset = fields.Get(layout_->offsetAt, layout_->wordWidth);
  section->size = fields.Get(layout_->sizeAt, layout_->wordWidth);
  return true;
}

// The first match in table order wins, and *offset and *size are written only then.
ElfLookup ElfReader::Find(const std::string &name, uint64_t *offset, uint64_t *size) {
  const ElfLookup header = ReadHeader();
  if (header != ElfLookup::kFound) return header;

  SectionHeader names;
  if (!ReadSection(nameSection_, &names)) return Corrupt("section headers outside the file");
  // Checked before the vector is made, so a false size cannot cause a huge allocation.
  if (names.size > kMaxNameTable || names.offset > file_.Size() ||
      names.size > file_.Size() - names.offset) {
    return Corrupt("section name table outside the file");
  }
  std::vector<char> table(static_cast<size_t>(names.size));
  if (!file_.ReadAt(names.offset, table.data(), table.size())) {
    return Corrupt("section name table unreadable");
  }

  for (uint64_t index = 0; index < sectionCount_; ++index) {
    SectionHeader section;
    if (!ReadSection(index, &section)) return Corrupt("section headers outside the file");
    // Leaves at least one byte of room below. It applies to every section up to the match, so one
    // bad name index ends the lookup even when the wanted section comes later.
    if (section.name >= table.size()) return Corrupt("section name outside the name table");
    const char *sectionName = table.data() + section.name;
    // The byte after the name decides between prefixes: looking for ".text", the name ".text.hot"
    // agrees in five bytes but has '.' where a zero is needed.
    const size_t room = table.size() - section.name;
    // Looks at no more than the wanted name and the byte after it: every
    // section may name the same long unterminated run of the table, and
    // measuring that run each time would cost the table's size per section.
    // A name may end at the table's end without its terminator.
    if (room < name.size() || std::memcmp(sectionName, name.data(), name.size()) != 0 ||
        (room > name.size() && sectionName[name.size()] != '\0')) {
      continue;
    }
    // Such a section has an offset and a size but no bytes in the file, so reading there would
    // return something else's contents.
    if (section.type == kSectionNoBits) return Corrupt("section " + name + " has no contents");
    if (section.offset > file_.Size() || section.size > file_.Size() - section.offset) {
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
