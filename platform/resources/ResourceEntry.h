// One resource: a typed, numbered, named block of bytes that a program
// carries inside its executable file.
#ifndef PLATFORM_RESOURCES_RESOURCEENTRY_H
#define PLATFORM_RESOURCES_RESOURCEENTRY_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/KernelKit.h"

namespace resources {

struct ResourceEntry {
  type_code type = 0;
  int32 id = 0;
  std::string name;  // UTF-8, may be empty
  std::vector<uint8_t> data;

  bool operator==(const ResourceEntry &other) const = default;
};

// The four characters of a type code, most significant byte first; bytes
// that are not printable ASCII show as '.'.
std::string TypeCodeText(type_code type);

// Reads four printable ASCII characters into a type code. False otherwise.
bool ParseTypeCode(const std::string &text, type_code *type);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_RESOURCEENTRY_H
