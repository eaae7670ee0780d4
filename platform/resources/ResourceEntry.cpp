/*
 * Converts type codes between number and text by shifting one byte at a time.
 */
#include "platform/resources/ResourceEntry.h"

namespace resources {

namespace {
bool IsPrintable(unsigned char c) {
  return c >= 0x20 && c < 0x7f;
}
}  // namespace

// Not reversible for every code: an unprintable byte and a real '.' both come out as '.'.
std::string TypeCodeText(type_code type) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned char c = static_cast<unsigned char>(type >> shift);
    text.push_back(IsPrintable(c) ? static_cast<char>(c) : '.');
  }
  return text;
}

// 'APPF' becomes 0x41505046. On failure *type is left untouched.
bool ParseTypeCode(const std::string &text, type_code *type) {
  if (text.size() != 4) return false;
  type_code code = 0;
  for (char c : text) {
    if (!IsPrintable(static_cast<unsigned char>(c))) return false;
    code = (code << 8) | static_cast<unsigned char>(c);
  }
  *type = code;
  return true;
}

}  // namespace resources
