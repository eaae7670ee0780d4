// Writes the large seed inputs of resource_file's run on inputs up to 1 MiB
// (scripts/fuzz.sh makes them at fuzzing time rather than keeping them in
// the repository):
//
//   overlapping-entries-40000  40000 entries whose data are all the whole
//                              blob (960 KB: once 38 GB of copies)
//   many-small-entries         a valid blob of 8000 named entries
//   sections-share-a-name      8000 sections named by one unterminated
//                              512 KB run of the name table (once a scan of
//                              the run per section)
//
//   resource_file_large_seeds FOLDER
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resources/ResourceBlob.h"
#include "tests/resources/MinimalElf.h"

namespace {

std::vector<uint8_t> ManySmallEntries(uint32_t count) {
  std::vector<resources::ResourceEntry> entries;
  for (uint32_t index = 0; index < count; ++index) {
    entries.push_back({0x52415754 /* 'RAWT' */,
                       static_cast<int32>(index),
                       "n" + std::to_string(index),
                       {1, 2, 3, 4}});
  }
  std::vector<uint8_t> blob;
  std::string error;
  if (!resources::EncodeResources(entries, &blob, &error))
    std::fprintf(stderr, "%s\n", error.c_str());
  return resources_test::MinimalElf(blob);
}

// A 64-bit ELF file of `count` sections after a name table of `tableSize`
// bytes of 'A' with no terminator; every section's name starts the run.
std::vector<uint8_t> SectionsSharingAName(uint16_t count, size_t tableSize) {
  const size_t tableAt = sizeof(Elf64_Ehdr), headersAt = tableAt + tableSize;
  std::vector<uint8_t> file(headersAt + size_t{count} * sizeof(Elf64_Shdr), 0);
  std::memset(&file[tableAt], 'A', tableSize);
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_REL;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_shoff = headersAt;
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = count;
  header.e_shstrndx = 1;
  std::memcpy(file.data(), &header, sizeof header);
  for (size_t index = 0; index < count; ++index) {
    Elf64_Shdr section{};
    section.sh_type = SHT_PROGBITS;
    section.sh_offset = tableAt;
    section.sh_size = tableSize;
    std::memcpy(&file[headersAt + index * sizeof section], &section, sizeof section);
  }
  return file;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: resource_file_large_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool written =
      resources_test::WriteBytes(
          folder + "/overlapping-entries-40000",
          resources_test::MinimalElf(resources_test::OverlappingBlob(40000))) &&
      resources_test::WriteBytes(folder + "/many-small-entries", ManySmallEntries(8000)) &&
      resources_test::WriteBytes(folder + "/sections-share-a-name",
                                 SectionsSharingAName(8000, 512 * 1024));
  if (!written)
    std::fprintf(stderr, "resource_file_large_seeds: cannot write to %s\n", folder.c_str());
  return written ? 0 : 1;
}
