// Finds a named section in an ELF file (32- or 64-bit, either byte order)
// by reading its section headers. Every offset and size read from the file
// is checked against the file's size before it is used.
#ifndef PLATFORM_RESOURCES_ELFSECTION_H
#define PLATFORM_RESOURCES_ELFSECTION_H

#include <cstdint>
#include <string>

#include "platform/resources/ByteSource.h"

namespace resources {

enum class ElfLookup {
  kFound,      // *offset and *size locate the section's bytes in the file
  kNoSection,  // a valid ELF file without that section
  kNotElf,     // not an ELF file
  kCorrupt,    // an ELF file whose headers point outside it or make no sense
};

ElfLookup FindElfSection(const ByteSource &file, const std::string &name, uint64_t *offset,
                         uint64_t *size, std::string *error);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_ELFSECTION_H
