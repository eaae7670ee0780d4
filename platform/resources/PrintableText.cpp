#include "platform/resources/PrintableText.h"

#include <cstdint>

namespace resources {

namespace {

// The length of the well-formed UTF-8 sequence at `at` (1 to 4), or 0 when
// the bytes there are not one.
size_t SequenceLength(std::string_view bytes, size_t at, uint32_t *codePoint) {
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

// Characters shown escaped although well-formed: see PrintableText().
bool IsHidden(uint32_t codePoint) {
  const bool control = codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f);
  const bool bidirectional = codePoint == 0x061c || codePoint == 0x200e || codePoint == 0x200f ||
                             (codePoint >= 0x202a && codePoint <= 0x202e) ||
                             (codePoint >= 0x2066 && codePoint <= 0x2069);
  const bool separator = codePoint == 0x2028 || codePoint == 0x2029 || codePoint == 0xfeff;
  return control || bidirectional || separator;
}

void AppendHexEscape(std::string *out, uint8_t byte) {
  static const char kDigits[] = "0123456789abcdef";
  *out += "\\x";
  *out += kDigits[byte >> 4];
  *out += kDigits[byte & 0xf];
}

}  // namespace

std::string PrintableText(std::string_view bytes, Quoting quoting) {
  std::string shown;
  size_t at = 0;
  while (at < bytes.size()) {
    const char c = bytes[at];
    uint32_t codePoint = 0;
    const size_t length = SequenceLength(bytes, at, &codePoint);
    if ((c == '\\' || c == '"') && quoting == Quoting::kDoubleQuoted) {
      shown += '\\';
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (length > 0 && !IsHidden(codePoint)) {
      shown.append(bytes, at, length);
    } else {
      // Every byte of a hidden character, so that it reads back whole; a
      // malformed sequence one byte at a time, as what follows a bad byte
      // may be a good character.
      const size_t escaped = length > 0 ? length : 1;
      for (size_t index = at; index < at + escaped; ++index) {
        AppendHexEscape(&shown, static_cast<uint8_t>(bytes[index]));
      }
      at += escaped;
      continue;
    }
    at += length > 0 ? length : 1;
  }
  return shown;
}

std::string Excerpt(std::string_view text) {
  size_t at = 0;
  for (size_t characters = 0; characters < kExcerptCharacters && at < text.size(); ++characters) {
    uint32_t codePoint = 0;
    const size_t length = SequenceLength(text, at, &codePoint);
    at += length > 0 ? length : 1;
  }
  if (at >= text.size()) return std::string(text);
  return std::string(text.substr(0, at)) + "\xe2\x80\xa6";  // "…"
}

void PrintMessage(std::FILE *stream, const char *tool, std::string_view message) {
  std::fprintf(stream, "%s: %s\n", tool, PrintableText(message).c_str());
}

}  // namespace resources
