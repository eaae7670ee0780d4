#include "platform/resources/tool/PrintableText.h"

#include <cstddef>
#include <cstdint>

namespace resources {

namespace {

// The length of the well-formed UTF-8 sequence at `at` (1 to 4), or 0 when
// the bytes there are not one.
size_t SequenceLength(const std::string &bytes, size_t at, uint32_t *codePoint) {
  const auto byte = [&](size_t index) { return static_cast<uint8_t>(bytes[index]); };
  const uint8_t lead = byte(at);
  if (lead < 0x80) {
    *codePoint = lead;
    return 1;
  }
  size_t length = 0;
  uint8_t low = 0x80, high = 0xbf;  // the allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;   // no overlong forms
    if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  uint32_t value = lead & (0x7f >> length);
  for (size_t index = at + 1; index < at + length; ++index) {
    if ((byte(index) & 0xc0) != 0x80) return 0;
    value = (value << 6) | (byte(index) & 0x3f);
  }
  *codePoint = value;
  return length;
}

bool IsControl(uint32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f);
}

void AppendHexEscape(std::string *out, uint8_t byte) {
  static const char kDigits[] = "0123456789abcdef";
  *out += "\\x";
  *out += kDigits[byte >> 4];
  *out += kDigits[byte & 0xf];
}

}  // namespace

std::string PrintableText(const std::string &bytes) {
  std::string shown;
  size_t at = 0;
  while (at < bytes.size()) {
    const char c = bytes[at];
    uint32_t codePoint = 0;
    const size_t length = SequenceLength(bytes, at, &codePoint);
    if (c == '\\' || c == '"') {
      shown += '\\';
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (length > 0 && !IsControl(codePoint)) {
      shown.append(bytes, at, length);
    } else {
      // One byte at a time: what follows a bad byte may be a good character.
      AppendHexEscape(&shown, static_cast<uint8_t>(c));
      ++at;
      continue;
    }
    at += length > 0 ? length : 1;
  }
  return shown;
}

}  // namespace resources
