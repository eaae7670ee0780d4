// Finding the resource section in an ELF file, and refusing damaged files.
#include "platform/resources/ElfSection.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/resources/ResourceBlob.h"

namespace {

using resources::ElfLookup;
using resources::MemoryByteSource;

// Reads the sample program whole. A file that cannot be opened gives an empty vector rather than
// an error, which the size check in SetUp() then reports.
std::vector<uint8_t> ReadSample() {
  std::ifstream in(RESOURCE_SAMPLE_PROGRAM, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks up kResourceSectionName in a file image held in memory. Tests that want another section
// name call FindElfSection() themselves.
ElfLookup Find(const std::vector<uint8_t> &file, uint64_t *offset, uint64_t *size,
               std::string *error) {
  MemoryByteSource source(file.data(), file.size());
  return resources::FindElfSection(source, resources::kResourceSectionName, offset, size, error);
}

// Public: the damage table's functions patch the fixture's copy.
class ElfSectionTest : public ::testing::Test {
 public:
  // Runs before each test of the fixture, so damage done by one test does not reach the next. The
  // size is asserted before the copy because memcpy would otherwise read past the end of a short
  // file.
  void SetUp() override {
    file_ = ReadSample();
    ASSERT_GE(file_.size(), sizeof(Elf64_Ehdr));
    std::memcpy(&header_, file_.data(), sizeof header_);
    // The fixture finds fields through the Elf64 structures, so with a 32-bit sample Patch() would
    // overwrite the wrong bytes.
    ASSERT_EQ(header_.e_ident[EI_CLASS], ELFCLASS64);
  }

  // Writes a field of the ELF header or of section header `index`.
  template <typename Field>
  void Patch(size_t at, Field value) {
    // Copies bytes instead of assigning through a pointer, so `at` need not be aligned. Nothing
    // checks the range: `at` plus the size of Field must stay within file_. The size written is
    // that of Field, so callers name the type to match the ELF field.
    std::memcpy(&file_[at], &value, sizeof value);
  }
  // Works from header_, the copy taken before any damage, so a patched e_shoff in file_ does not
  // move the result.
  size_t SectionHeaderAt(size_t index) const {
    return header_.e_shoff + index * sizeof(Elf64_Shdr);
  }

  // For tests that look only at the result and the message; the offset and size found are dropped.
  ElfLookup Lookup(std::string *error) {
    uint64_t offset = 0, size = 0;
    return Find(file_, &offset, &size, error);
  }

  // The bytes under test, which Patch() changes, while header_ keeps the values read in SetUp().
  std::vector<uint8_t> file_;
  Elf64_Ehdr header_;
};

TEST_F(ElfSectionTest, FindsTheResourceBlob) {
  uint64_t offset = 0, size = 0;
  std::string error;
  ASSERT_EQ(Find(file_, &offset, &size, &error), ElfLookup::kFound) << error;
  // Asserted first so that the comparison of the magic below stays within the section.
  ASSERT_GE(size, resources::kBlobHeaderSize);
  EXPECT_EQ(std::memcmp(&file_[offset], resources::kBlobMagic, sizeof resources::kBlobMagic), 0);
}

TEST_F(ElfSectionTest, OtherSectionNamesAreNotConfused) {
  uint64_t offset = 0, size = 0;
  std::string error;
  MemoryByteSource source(file_.data(), file_.size());
  // This name is one character shorter than the real one and the next is one longer, so a
  // comparison that stopped at the shorter length would wrongly match either. The lookup of .text
  // shows that the name asked for decides the result.
  EXPECT_EQ(resources::FindElfSection(source, ".platform_rsr", &offset, &size, &error),
            ElfLookup::kNoSection);
  EXPECT_EQ(resources::FindElfSection(source, ".platform_rsrcx", &offset, &size, &error),
            ElfLookup::kNoSection);
  EXPECT_EQ(resources::FindElfSection(source, ".text", &offset, &size, &error), ElfLookup::kFound);
}

TEST_F(ElfSectionTest, NotElfAndTruncatedFilesAreRefused) {
  std::string error;
  // Null is passed for the offset and size because these lookups are expected to end without a
  // section to store.
  EXPECT_EQ(Find({}, nullptr, nullptr, &error), ElfLookup::kNotElf);
  EXPECT_EQ(Find({'#', '!', '/', 'b'}, nullptr, nullptr, &error), ElfLookup::kNotElf);
  // Cut anywhere before the end of the section headers, the file is corrupt
  // (or, when cut inside the identification bytes, not ELF at all).
  const size_t end = SectionHeaderAt(header_.e_shnum);
  // The lengths sit on either side of the format's borders: 4 is the magic alone, 20 is just past
  // the 16 identification bytes, 63 is one byte short of the 64-byte header, 64 is the header
  // alone and e_shoff is where the table starts. None may exceed the sample's size, since begin()
  // + length must stay inside it.
  for (size_t length : {size_t{4}, size_t{20}, size_t{63}, size_t{64}, size_t{4096},
                        static_cast<size_t>(header_.e_shoff), end - 1}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> cut(file_.begin(), file_.begin() + static_cast<long>(length));
    uint64_t offset = 0, size = 0;
    const ElfLookup result = Find(cut, &offset, &size, &error);
    // Only the 4-byte cut is under 16, so kNotElf is accepted for that one and the others must
    // give kCorrupt.
    EXPECT_TRUE(result == ElfLookup::kCorrupt || (length < 16 && result == ElfLookup::kNotElf))
        << error;
  }
}

TEST_F(ElfSectionTest, DamagedHeadersAreRefused) {
  // One kind of damage: `apply` patches the fixture's file_, and `reason` is the message expected
  // after "corrupt ELF file: ".
  struct Damage {
    const char *name;
    std::function<void(ElfSectionTest *)> apply;
    const char *reason;
  };
  // The values are picked to defeat careless arithmetic. A table offset of ~0ull - 8 plus one
  // 64-byte header wraps round to 55, which would look like a place inside the file. A count of
  // 0xfff0 asks for 65520 * 64 = 4193280 bytes of headers, more than the sample may have after
  // e_shoff if this row is to hold.
  const Damage damages[] = {
      {"class", [](ElfSectionTest *t) { t->Patch<uint8_t>(EI_CLASS, 7); }, "unknown class"},
      {"byte order", [](ElfSectionTest *t) { t->Patch<uint8_t>(EI_DATA, 0); },
       "unknown byte order"},
      {"section table offset",
       [](ElfSectionTest *t) { t->Patch<uint64_t>(offsetof(Elf64_Ehdr, e_shoff), ~0ull - 8); },
       "section headers outside the file"},
      {"section count",
       [](ElfSectionTest *t) { t->Patch<uint16_t>(offsetof(Elf64_Ehdr, e_shnum), 0xfff0); },
       "section headers outside the file"},
      {"section header size",
       [](ElfSectionTest *t) { t->Patch<uint16_t>(offsetof(Elf64_Ehdr, e_shentsize), 12); },
       "unexpected section header size"},
      {"name table index",
       [](ElfSectionTest *t) {
         // Valid indexes run from 0 to e_shnum - 1, so e_shnum is the smallest one out of range.
         t->Patch<uint16_t>(offsetof(Elf64_Ehdr, e_shstrndx), t->header_.e_shnum);
       },
       "section name table index out of range"},
      {"name table size",
       [](ElfSectionTest *t) {
         // Only the name table's own header is changed. The section header table stays valid, so
         // the lookup gets as far as checking the name table.
         t->Patch<uint64_t>(
             t->SectionHeaderAt(t->header_.e_shstrndx) + offsetof(Elf64_Shdr, sh_size), ~0ull);
       },
       "section name table outside the file"},
      {"section name",
       [](ElfSectionTest *t) {
         // Section 0 is the null section, so 1 is the first real one.
         t->Patch<uint32_t>(t->SectionHeaderAt(1) + offsetof(Elf64_Shdr, sh_name), 0x7fffffff);
       },
       "section name outside the name table"},
  };
  const std::vector<uint8_t> original = file_;
  for (const Damage &damage : damages) {
    SCOPED_TRACE(damage.name);
    // Starts again from the undamaged bytes, so each row has a single fault and an earlier one
    // cannot supply the message.
    file_ = original;
    damage.apply(this);
    std::string error;
    EXPECT_EQ(Lookup(&error), ElfLookup::kCorrupt);
    EXPECT_EQ(error, std::string("corrupt ELF file: ") + damage.reason);
  }
}

TEST_F(ElfSectionTest, ResourceSectionPointingOutsideIsRefused) {
  uint64_t offset = 0, size = 0;
  std::string error;
  ASSERT_EQ(Find(file_, &offset, &size, &error), ElfLookup::kFound);
  // Find the section header whose offset field holds the blob's offset.
  for (size_t index = 0; index < header_.e_shnum; ++index) {
    Elf64_Shdr section;
    std::memcpy(&section, &file_[SectionHeaderAt(index)], sizeof section);
    // Both fields are compared because an offset alone can be shared, for example by an empty
    // section and the one after it.
    if (section.sh_offset != offset || section.sh_size != size) continue;
    // With the file's size, the end lies past the file by exactly the section's offset. With all
    // bits set, offset + size wraps to offset - 1, which a check on the sum alone would accept.
    for (uint64_t badSize : {uint64_t{file_.size()}, ~uint64_t{0}}) {
      std::vector<uint8_t> damaged = file_;
      std::memcpy(&damaged[SectionHeaderAt(index) + offsetof(Elf64_Shdr, sh_size)], &badSize,
                  sizeof badSize);
      EXPECT_EQ(Find(damaged, &offset, &size, &error), ElfLookup::kCorrupt);
      EXPECT_EQ(error, "corrupt ELF file: section .platform_rsrc runs past the end of the file");
    }
    return;
  }
  // Without this the test would pass having checked nothing if no header matched.
  FAIL() << "no section header matches the resource section";
}

// A minimal ELF file of either class and byte order: the header, a name
// table and a ".platform_rsrc" section holding `contents`, then three
// section headers (null, names, resources).
std::vector<uint8_t> SyntheticElf(bool is64, bool bigEndian, const std::string &contents) {
  // The sizes of the ELF header and of a section header in each class, given as numbers because
  // <elf.h> structures would fix one class and the host's byte order.
  const size_t headerSize = is64 ? 64 : 52, sectionHeaderSize = is64 ? 64 : 40;
  // The length is given because the text starts with a zero, at which a plain C string would end.
  // It counts 1 + 9 + 1 + 14 + 1 = 26 bytes, which puts the two names at offsets 1 and 11.
  const std::string names = std::string("\0.shstrtab\0.platform_rsrc\0", 26);
  const size_t namesAt = headerSize, contentsAt = namesAt + names.size();
  // Rounds up to a multiple of 8. For 14 bytes of contents, the 32-bit file ends its data at 52 +
  // 26 + 14 = 92 and has its table at 96; the 64-bit file reaches 104, which needs no padding.
  const size_t tableAt = (contentsAt + contents.size() + 7) & ~size_t{7};
  std::vector<uint8_t> file(tableAt + 3 * sectionHeaderSize, 0);
  // Writes `width` bytes in the file's own byte order, whatever the host's: the value 3 in two
  // bytes is 03 00 in a little-endian file and 00 03 in a big-endian one.
  auto put = [&](size_t at, uint64_t value, size_t width) {
    for (size_t byte = 0; byte < width; ++byte) {
      file[at + (bigEndian ? width - 1 - byte : byte)] = static_cast<uint8_t>(value >> (8 * byte));
    }
  };
  const uint8_t ident[] = {0x7f,
                           'E',
                           'L',
                           'F',
                           static_cast<uint8_t>(is64 ? 2 : 1),
                           static_cast<uint8_t>(bigEndian ? 2 : 1),
                           1};
  std::memcpy(file.data(), ident, sizeof ident);
  // The positions differ by class because the address and offset fields before them take 4 bytes
  // in a 32-bit file and 8 in a 64-bit one.
  put(is64 ? 40 : 32, tableAt, is64 ? 8 : 4);  // e_shoff
  put(is64 ? 58 : 46, sectionHeaderSize, 2);   // e_shentsize
  put(is64 ? 60 : 48, 3, 2);                   // e_shnum
  put(is64 ? 62 : 50, 1, 2);                   // e_shstrndx
  std::memcpy(&file[namesAt], names.data(), names.size());
  std::memcpy(&file[contentsAt], contents.data(), contents.size());
  // Fills in just the name, type, offset and size; the other fields, and the whole null header,
  // keep the zeros the vector was made with.
  auto section = [&](size_t index, uint32_t name, uint64_t offset, uint64_t size) {
    const size_t at = tableAt + index * sectionHeaderSize;
    put(at, name, 4);
    put(at + 4, 1, 4);  // SHT_PROGBITS
    put(at + (is64 ? 24 : 16), offset, is64 ? 8 : 4);
    put(at + (is64 ? 32 : 20), size, is64 ? 8 : 4);
  };
  section(1, 1, namesAt, names.size());
  section(2, 11, contentsAt, contents.size());
  return file;
}

TEST(ElfSectionFormatsTest, FindsTheSectionInEveryClassAndByteOrder) {
  for (bool is64 : {false, true}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::string(is64 ? "64-bit " : "32-bit ") + (bigEndian ? "big" : "little"));
      const std::vector<uint8_t> file = SyntheticElf(is64, bigEndian, "resource bytes");
      uint64_t offset = 0, size = 0;
      std::string error;
      ASSERT_EQ(Find(file, &offset, &size, &error), ElfLookup::kFound) << error;
      EXPECT_EQ(std::string(file.begin() + static_cast<long>(offset),
                            file.begin() + static_cast<long>(offset + size)),
                "resource bytes");
      // Every truncation inside the headers and tables is refused.
      for (size_t length = 16; length < file.size(); length += 3) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(length));
        EXPECT_EQ(Find(cut, &offset, &size, &error), ElfLookup::kCorrupt) << length;
      }
    }
  }
}

}  // namespace
