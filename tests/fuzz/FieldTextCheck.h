// What a one-line text field may hold, checked independently of the
// editor's own decoder: valid UTF-8 (Unicode's table of well-formed byte
// sequences) without control characters, and offsets on character
// boundaries.
#ifndef TESTS_FUZZ_FIELD_TEXT_CHECK_H
#define TESTS_FUZZ_FIELD_TEXT_CHECK_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace field_text {

// The length of the well-formed UTF-8 sequence at Text[At], or 0 when
// there is none.
inline size_t WellFormedLength(const std::string &Text, size_t At) {
  auto Byte = [&](size_t I) -> unsigned {
    return At + I < Text.size() ? static_cast<unsigned char>(Text[At + I]) : 0x100;
  };
  auto In = [](unsigned Value, unsigned Low, unsigned High) {
    return Value >= Low && Value <= High;
  };
  const unsigned B0 = Byte(0), B1 = Byte(1), B2 = Byte(2), B3 = Byte(3);
  if (B0 <= 0x7F) return 1;
  if (In(B0, 0xC2, 0xDF)) return In(B1, 0x80, 0xBF) ? 2 : 0;
  if (B0 == 0xE0) return In(B1, 0xA0, 0xBF) && In(B2, 0x80, 0xBF) ? 3 : 0;
  if (In(B0, 0xE1, 0xEC) || In(B0, 0xEE, 0xEF)) {
    return In(B1, 0x80, 0xBF) && In(B2, 0x80, 0xBF) ? 3 : 0;
  }
  if (B0 == 0xED) return In(B1, 0x80, 0x9F) && In(B2, 0x80, 0xBF) ? 3 : 0;
  if (B0 == 0xF0) return In(B1, 0x90, 0xBF) && In(B2, 0x80, 0xBF) && In(B3, 0x80, 0xBF) ? 4 : 0;
  if (In(B0, 0xF1, 0xF3)) {
    return In(B1, 0x80, 0xBF) && In(B2, 0x80, 0xBF) && In(B3, 0x80, 0xBF) ? 4 : 0;
  }
  if (B0 == 0xF4) return In(B1, 0x80, 0x8F) && In(B2, 0x80, 0xBF) && In(B3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

// C0 controls, DEL and C1 controls.
inline bool IsControl(const std::string &Text, size_t At, size_t Length) {
  const auto B0 = static_cast<unsigned char>(Text[At]);
  if (Length == 1) return B0 < 0x20 || B0 == 0x7F;
  return Length == 2 && B0 == 0xC2 && static_cast<unsigned char>(Text[At + 1]) <= 0x9F;
}

// Valid UTF-8 without control characters.
inline bool IsFieldText(const std::string &Text) {
  for (size_t At = 0; At < Text.size();) {
    const size_t Length = WellFormedLength(Text, At);
    if (Length == 0 || IsControl(Text, At, Length)) return false;
    At += Length;
  }
  return true;
}

inline bool IsBoundary(const std::string &Text, int32_t Offset) {
  if (Offset < 0 || Offset > static_cast<int32_t>(Text.size())) return false;
  if (Offset == 0 || Offset == static_cast<int32_t>(Text.size())) return true;
  return (static_cast<unsigned char>(Text[Offset]) & 0xC0) != 0x80;
}

// True when Text[From, To) is one or more whole characters.
inline bool WholeCharacters(const std::string &Text, int32_t From, int32_t To) {
  return From < To && IsBoundary(Text, From) && IsBoundary(Text, To);
}

}  // namespace field_text

#endif  // TESTS_FUZZ_FIELD_TEXT_CHECK_H
