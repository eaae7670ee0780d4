// The smallest ELF file that carries a resource blob: a 64-bit little-endian
// header, the blob, the section name table and three section headers (the
// null section, .shstrtab, .platform_rsrc). For tests that need a file whose
// resources they choose byte for byte.
#ifndef TESTS_RESOURCES_MINIMALELF_H
#define TESTS_RESOURCES_MINIMALELF_H

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources/ResourceBlob.h"

namespace resources_test {

inline std::vector<uint8_t> MinimalElf(const std::vector<uint8_t> &blob) {
  const std::string names =
      std::string("\0.shstrtab\0", 11) + resources::kResourceSectionName + '\0';
  const size_t blobAt = sizeof(Elf64_Ehdr), namesAt = blobAt + blob.size();
  const size_t tableAt = (namesAt + names.size() + 7) & ~size_t{7};
  std::vector<uint8_t> file(tableAt + 3 * sizeof(Elf64_Shdr), 0);

  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_REL;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_shoff = tableAt;
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 3;
  header.e_shstrndx = 1;
  std::memcpy(file.data(), &header, sizeof header);
  if (!blob.empty()) std::memcpy(&file[blobAt], blob.data(), blob.size());
  std::memcpy(&file[namesAt], names.data(), names.size());

  Elf64_Shdr sections[3]{};
  sections[1].sh_name = 1;  // ".shstrtab"
  sections[1].sh_type = SHT_STRTAB;
  sections[1].sh_offset = namesAt;
  sections[1].sh_size = names.size();
  sections[2].sh_name = 11;  // ".platform_rsrc"
  sections[2].sh_type = SHT_PROGBITS;
  sections[2].sh_offset = blobAt;
  sections[2].sh_size = blob.size();
  std::memcpy(&file[tableAt], sections, sizeof sections);
  return file;
}

// A blob of `count` entries whose data are all the whole blob.
inline std::vector<uint8_t> OverlappingBlob(uint32_t count) {
  const size_t size = resources::kBlobHeaderSize + resources::kBlobEntrySize * size_t{count};
  std::vector<uint8_t> blob(size, 0);
  auto put = [&](size_t at, uint32_t value) {
    for (int byte = 0; byte < 4; ++byte)
      blob[at + byte] = static_cast<uint8_t>(value >> (8 * byte));
  };
  std::memcpy(blob.data(), resources::kBlobMagic, sizeof resources::kBlobMagic);
  put(8, resources::kBlobVersion);
  put(12, count);
  for (uint32_t index = 0; index < count; ++index) {
    const size_t record = resources::kBlobHeaderSize + resources::kBlobEntrySize * index;
    put(record, 0x44415441);  // 'DATA'
    put(record + 4, index);
    put(record + 16, 0);  // data offset
    put(record + 20, static_cast<uint32_t>(size));
  }
  return blob;
}

inline bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace resources_test

#endif  // TESTS_RESOURCES_MINIMALELF_H
