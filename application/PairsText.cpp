/*
 * Turns single tree things and whole key/value lines into text and back again without losing a
 * bit. Writers append to a string the caller supplies; readers take a string_view, fill a thing
 * and, when they fail, record a byte offset and a message in a Fault. The line functions split or
 * join at one tab and leave each field to the thing functions, which pick a reader or writer by
 * type code. Utf8SequenceLength serves both directions, so the bytes the writer copies as they
 * stand are ones the reader takes unescaped. No state is kept between calls.
 */
#include "application/PairsText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "application/ExactThingText.h"

namespace pairs_text {

namespace {

// The bits of a floating type's mantissa, and those of the quiet NaN that
// arithmetic makes (written plain "nan").
template <typename Number>
struct FloatBits;
template <>
struct FloatBits<float> {
  using Word = uint32_t;
  static constexpr Word kMantissa = 0x7FFFFF;
  static constexpr Word kQuiet = 0x400000;
  static constexpr Word kSign = 0x80000000u;
  // With all exponent bits set, a zero mantissa means infinity and any other mantissa a NaN.
  // ReadNaN builds its words on this constant and therefore has to refuse a zero payload.
  static constexpr Word kExponent = 0x7F800000u;
};
template <>
struct FloatBits<double> {
  using Word = uint64_t;
  static constexpr Word kMantissa = 0xFFFFFFFFFFFFFull;
  static constexpr Word kQuiet = 0x8000000000000ull;
  static constexpr Word kSign = 0x8000000000000000ull;
  static constexpr Word kExponent = 0x7FF0000000000000ull;
};

// NaNs are taken apart by their bits, because to_chars would not keep the payload. The float word
// 0x7FC00000 has the mantissa 0x400000, equal to kQuiet, and gives "nan"; 0x7F800001 has the
// mantissa 1 and gives "nan(0x1)".
template <typename Number>
void AppendFloatText(Number Value, std::string *OutPntr) {
  using Bits = FloatBits<Number>;
  if (std::isnan(Value)) {
    // The bits are copied with memcpy because reading the number through a pointer to an integer
    // type would break the aliasing rules. Word must be as wide as Number.
    typename Bits::Word Word;
    std::memcpy(&Word, &Value, sizeof(Word));
    if (Word & Bits::kSign) OutPntr->push_back('-');
    OutPntr->append("nan");
    const typename Bits::Word Payload = Word & Bits::kMantissa;
    if (Payload != Bits::kQuiet) {
      char Buffer[32];
      std::snprintf(Buffer, sizeof(Buffer), "(0x%llx)", static_cast<unsigned long long>(Payload));
      OutPntr->append(Buffer);
    }
    return;
  }
  char Buffer[64];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // number. That is at most 24 characters for a double, as in "-2.2250738585072014e-308", so the
  // buffer cannot run out.
  const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
  OutPntr->append(Buffer, Result.ptr);
}

// The text ends at its first NUL, so no NUL is ever written. Each round consumes either one
// escaped byte or one whole UTF-8 sequence.
void AppendStringText(const char *TextPntr, std::string *OutPntr) {
  std::string_view Text(TextPntr);
  while (!Text.empty()) {
    const unsigned char Byte = static_cast<unsigned char>(Text.front());
    size_t Length = Utf8SequenceLength(Text);
    // These four tests must come before the copying branch: Utf8SequenceLength returns 1 for a
    // backslash or a tab too, and a raw tab or line feed would break the line format.
    if (Byte == '\\') {
      OutPntr->append("\\\\");
    } else if (Byte == '\t') {
      OutPntr->append("\\t");
    } else if (Byte == '\n') {
      OutPntr->append("\\n");
    } else if (Byte == '\r') {
      OutPntr->append("\\r");
    } else if (Byte < 0x20 || Byte == 0x7F || Length == 0) {
      char Buffer[8];
      std::snprintf(Buffer, sizeof(Buffer), "\\x%02X", Byte);
      OutPntr->append(Buffer);
    } else {
      OutPntr->append(Text.substr(0, Length));
      Text.remove_prefix(Length);
      continue;
    }
    Text.remove_prefix(1);
  }
}

// Returns false so that a reader can record its fault and leave in one return statement. Offset
// counts from the start of the text that reader was given, not from the start of the line.
bool Fail(Fault *FaultPntr, size_t Offset, std::string Message) {
  FaultPntr->offset = Offset;
  FaultPntr->message = std::move(Message);
  return false;
}

const char *TypeWord(type_code Type) {
  switch (Type) {
    case B_INT32_TYPE:
      return "a 32-bit integer";
    case B_INT64_TYPE:
      return "a 64-bit integer";
    case B_FLOAT_TYPE:
      return "a float";
    case B_DOUBLE_TYPE:
      return "a double";
    default:
      return "a string";
  }
}

// from_chars skips no spaces and takes no '+', which keeps the accepted form strict. It may stop
// early, so the end pointer is compared as well: "12x" parses as 12 and is refused at offset 2,
// where the first wrong character stands.
template <typename Integer>
bool ReadInteger(std::string_view Text, type_code Type, Integer *ValuePntr, Fault *FaultPntr) {
  const char *First = Text.data();
  const char *Last = First + Text.size();
  const std::from_chars_result Result = std::from_chars(First, Last, *ValuePntr);
  // Tested before the general failure, which would otherwise report "2147483648" as not being
  // digits when it is merely too large for 32 bits.
  if (Result.ec == std::errc::result_out_of_range) {
    return Fail(FaultPntr, 0, std::string("the number is out of range for ") + TypeWord(Type));
  }
  if (Result.ec != std::errc() || Result.ptr != Last) {
    const size_t At = Result.ec != std::errc() ? 0 : static_cast<size_t>(Result.ptr - First);
    return Fail(FaultPntr, At, std::string("expected ") + TypeWord(Type) + " (decimal digits)");
  }
  return true;
}

// "nan", "-nan", "nan(0xHEX)" with a payload that makes a NaN. False when
// the text is no NaN at all; a malformed payload is a fault.
template <typename Number>
bool ReadNaN(std::string_view Text, Number *ValuePntr, bool *IsNaNPntr, Fault *FaultPntr) {
  using Bits = FloatBits<Number>;
  *IsNaNPntr = false;
  const bool Negative = !Text.empty() && Text.front() == '-';
  std::string_view Rest = Negative ? Text.substr(1) : Text;
  // Returning true with *IsNaNPntr false means "not a NaN, no fault", and ReadFloat then parses
  // the text as a number. substr cuts a short text down without throwing, since its start is 0.
  if (Rest.substr(0, 3) != "nan") return true;
  *IsNaNPntr = true;
  Rest.remove_prefix(3);
  typename Bits::Word Payload = Bits::kQuiet;
  if (!Rest.empty()) {
    const size_t PayloadAt = Text.size() - Rest.size();
    // The shortest payload is "(0x1)", five characters. The digits are then what remains without
    // the three leading characters and the closing parenthesis, hence the size minus 4.
    if (Rest.size() < 5 || Rest.substr(0, 3) != "(0x" || Rest.back() != ')') {
      return Fail(FaultPntr, PayloadAt, "a NaN's payload is written (0xHEX)");
    }
    const std::string_view Digits = Rest.substr(3, Rest.size() - 4);
    const std::from_chars_result Result =
        std::from_chars(Digits.data(), Digits.data() + Digits.size(), Payload, 16);
    // Refused are stray characters, a value too large for Word, zero (which would make an
    // infinity) and bits outside the mantissa (which would spill into the exponent or sign).
    if (Result.ec != std::errc() || Result.ptr != Digits.data() + Digits.size() || Payload == 0 ||
        (Payload & ~Bits::kMantissa) != 0) {
      return Fail(FaultPntr, PayloadAt + 3, "the NaN's payload is not a NaN of this type");
    }
  }
  // For a float, "nan(0x1)" gives 0x7F800000 | 1 = 0x7F800001, and "-nan" gives 0xFFC00000 with
  // the quiet payload set by default.
  typename Bits::Word Word = Bits::kExponent | Payload | (Negative ? Bits::kSign : 0);
  std::memcpy(ValuePntr, &Word, sizeof(Word));
  return true;
}

template <typename Number>
bool ReadFloat(std::string_view Text, type_code Type, Number *ValuePntr, Fault *FaultPntr) {
  bool IsNaN = false;
  // NaNs are handled first because from_chars does not promise which bits a NaN text yields. A
  // false return here is a malformed payload, already described in the fault.
  if (!ReadNaN(Text, ValuePntr, &IsNaN, FaultPntr)) return false;
  if (IsNaN) return true;
  const char *First = Text.data();
  const char *Last = First + Text.size();
  const std::from_chars_result Result =
      std::from_chars(First, Last, *ValuePntr, std::chars_format::general);
  if (Result.ec == std::errc::result_out_of_range) {
    return Fail(FaultPntr, 0, std::string("the number is out of range for ") + TypeWord(Type));
  }
  if (Result.ec != std::errc() || Result.ptr != Last) {
    const size_t At = Result.ec != std::errc() ? 0 : static_cast<size_t>(Result.ptr - First);
    return Fail(FaultPntr, At, std::string("expected ") + TypeWord(Type));
  }
  return true;
}

// Returns -1 for a character that is no hexadecimal digit; ReadString also uses -1 for a digit
// missing at the end of the text.
int HexDigit(char Character) {
  if (Character >= '0' && Character <= '9') return Character - '0';
  if (Character >= 'a' && Character <= 'f') return Character - 'a' + 10;
  if (Character >= 'A' && Character <= 'F') return Character - 'A' + 10;
  return -1;
}

// Undoes AppendStringText. Faults in an escape are placed at its backslash rather than at the
// character that is wrong.
bool ReadString(std::string_view Text, std::string *OutPntr, Fault *FaultPntr) {
  // An escape is never shorter than the byte it stands for, so the result cannot outgrow the text
  // and one reservation is enough.
  OutPntr->reserve(Text.size());
  for (size_t At = 0; At < Text.size();) {
    const unsigned char Byte = static_cast<unsigned char>(Text[At]);
    if (Byte == '\\') {
      if (At + 1 >= Text.size()) return Fail(FaultPntr, At, "a backslash ends the text");
      const char Escaped = Text[At + 1];
      if (Escaped == '\\' || Escaped == 't' || Escaped == 'n' || Escaped == 'r') {
        OutPntr->push_back(Escaped == '\\'  ? '\\'
                           : Escaped == 't' ? '\t'
                           : Escaped == 'n' ? '\n'
                                            : '\r');
        At += 2;
        continue;
      }
      if (Escaped != 'x') return Fail(FaultPntr, At, "unknown escape: only \\\\ \\t \\n \\r \\xHH");
      const int High = At + 2 < Text.size() ? HexDigit(Text[At + 2]) : -1;
      const int Low = At + 3 < Text.size() ? HexDigit(Text[At + 3]) : -1;
      if (High < 0 || Low < 0) return Fail(FaultPntr, At, "\\x takes two hexadecimal digits");
      // The result is handed on as a NUL-terminated string, so a NUL would silently cut off the
      // rest of the text.
      if (High == 0 && Low == 0) return Fail(FaultPntr, At, "a text cannot hold a NUL byte");
      // The byte is stored as it is, without a UTF-8 check, so that bytes escaped for being
      // invalid come back unchanged: "\xFF" gives 15 * 16 + 15 = 255.
      OutPntr->push_back(static_cast<char>(High * 16 + Low));
      At += 4;
      continue;
    }
    if (Byte == '\t') return Fail(FaultPntr, At, "a second tab: a tab in a text is written \\t");
    if (Byte < 0x20 || Byte == 0x7F) {
      return Fail(FaultPntr, At, "a control character in a text must be written \\xHH");
    }
    const size_t Length = Utf8SequenceLength(Text.substr(At));
    if (Length == 0) return Fail(FaultPntr, At, "not UTF-8 text");
    OutPntr->append(Text.substr(At, Length));
    At += Length;
  }
  return true;
}

}  // namespace

size_t Utf8SequenceLength(std::string_view Text) {
  if (Text.empty()) return 0;
  const unsigned char Lead = static_cast<unsigned char>(Text[0]);
  if (Lead == 0) return 0;
  if (Lead < 0x80) return 1;
  size_t Length;
  uint32_t CodePoint;
  // Leads C0 and C1 could only begin overlong two-byte forms, and leads above F4 only code points
  // past U+10FFFF, so they fall through to 0.
  if (Lead >= 0xC2 && Lead <= 0xDF) {
    Length = 2;
    CodePoint = Lead & 0x1F;
  } else if (Lead >= 0xE0 && Lead <= 0xEF) {
    Length = 3;
    CodePoint = Lead & 0x0F;
  } else if (Lead >= 0xF0 && Lead <= 0xF4) {
    Length = 4;
    CodePoint = Lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed, and this test also keeps the
  // loop below within the text.
  if (Text.size() < Length) return 0;
  for (size_t i = 1; i < Length; ++i) {
    const unsigned char Next = static_cast<unsigned char>(Text[i]);
    if ((Next & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives
    // 0xE9.
    CodePoint = (CodePoint << 6) | (Next & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  if ((Length == 3 && CodePoint < 0x800) || (Length == 4 && CodePoint < 0x10000) ||
      (CodePoint >= 0xD800 && CodePoint <= 0xDFFF) || CodePoint > 0x10FFFF) {
    return 0;
  }
  return Length;
}

int ColumnOf(std::string_view Line, size_t Offset) {
  int Column = 1;
  for (size_t i = 0; i < Offset && i < Line.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted, so the two bytes C3 A9 advance the column by
    // one. An offset past the end gives the column after the last character.
    if ((static_cast<unsigned char>(Line[i]) & 0xC0) != 0x80) ++Column;
  }
  return Column;
}

bool AppendThingText(AVLDupThingConstPointer ThingPntr, type_code Type, std::string *OutPntr) {
  char Buffer[32];
  switch (Type) {
    case B_INT32_TYPE:
    case B_INT64_TYPE: {
      const std::to_chars_result Result =
          Type == B_INT32_TYPE
              ? std::to_chars(Buffer, Buffer + sizeof(Buffer), ThingPntr->int32Thing)
              : std::to_chars(Buffer, Buffer + sizeof(Buffer), ThingPntr->int64Thing);
      OutPntr->append(Buffer, Result.ptr);
      return true;
    }
    case B_FLOAT_TYPE:
      AppendFloatText(ThingPntr->floatThing, OutPntr);
      return true;
    case B_DOUBLE_TYPE:
      AppendFloatText(ThingPntr->doubleThing, OutPntr);
      return true;
    case B_STRING_TYPE:
      AppendStringText(StringOfThing(ThingPntr), OutPntr);
      return true;
    default:
      return false;
  }
}

bool ReadThingText(std::string_view Text, type_code Type, AVLDupThingPointer ThingPntr,
                   Fault *FaultPntr) {
  // Clears the thing first, so a string that fails to read leaves no stray pointer for the caller
  // to free.
  std::memset(static_cast<void *>(ThingPntr), 0, sizeof(*ThingPntr));
  switch (Type) {
    case B_INT32_TYPE:
      return ReadInteger(Text, Type, &ThingPntr->int32Thing, FaultPntr);
    case B_INT64_TYPE:
      return ReadInteger(Text, Type, &ThingPntr->int64Thing, FaultPntr);
    case B_FLOAT_TYPE:
      return ReadFloat(Text, Type, &ThingPntr->floatThing, FaultPntr);
    case B_DOUBLE_TYPE:
      return ReadFloat(Text, Type, &ThingPntr->doubleThing, FaultPntr);
    case B_STRING_TYPE: {
      std::string Characters;
      if (!ReadString(Text, &Characters, FaultPntr)) return false;
      // c_str() passes the whole text because ReadString lets no NUL through.
      if (!AVLDupConvertStringToThing(Characters.c_str(), ThingPntr, B_STRING_TYPE)) {
        return Fail(FaultPntr, 0, "out of memory for the text");
      }
      return true;
    }
    default:
      return Fail(FaultPntr, 0, "not a type of the tree");
  }
}

bool AppendPairLine(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                    type_code KeyType, type_code ValueType, std::string *OutPntr) {
  if (!AppendThingText(KeyPntr, KeyType, OutPntr)) return false;
  OutPntr->push_back('\t');
  // When this fails, the key and the tab are already in *OutPntr.
  if (!AppendThingText(ValuePntr, ValueType, OutPntr)) return false;
  OutPntr->push_back('\n');
  return true;
}

bool ReadPairLine(std::string_view Line, type_code KeyType, type_code ValueType,
                  AVLDupThingPointer KeyPntr, AVLDupThingPointer ValuePntr, Fault *FaultPntr) {
  // The value is cleared before anything can fail, since a fault in the key returns before
  // ReadThingText gets to clear it.
  std::memset(static_cast<void *>(ValuePntr), 0, sizeof(*ValuePntr));
  // A tab inside a key is written as an escape, so the first raw tab is the separator. Any later
  // one lands in the value, whose reader refuses it.
  const size_t Tab = Line.find('\t');
  if (Tab == std::string_view::npos) {
    std::memset(static_cast<void *>(KeyPntr), 0, sizeof(*KeyPntr));
    return Fail(FaultPntr, Line.size(), "no tab between the key and the value");
  }
  if (!ReadThingText(Line.substr(0, Tab), KeyType, KeyPntr, FaultPntr)) return false;
  if (!ReadThingText(Line.substr(Tab + 1), ValueType, ValuePntr, FaultPntr)) {
    // The value's reader counts from the value's start. In the line "12<TAB>x" the tab is at 2, so
    // its offset 0 becomes 3 within the line.
    FaultPntr->offset += Tab + 1;
    // The key was read successfully and may own a string, which the caller will not release after
    // a failure.
    AVLDupFreeThingArray(KeyPntr, KeyType, 1);
    return false;
  }
  return true;
}

}  // namespace pairs_text
