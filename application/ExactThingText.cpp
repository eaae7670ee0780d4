/*
 * Decides whether a text stands for a thing by converting it back with the library and comparing
 * the two things. TextNamesThing() is that round trip, and SameThing() is its comparison.
 * ExactTextOfThing() works the other way: float and double texts must pass the round trip before
 * they are returned, while integer and string texts are returned without it.
 */
#include "application/ExactThingText.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// Shortest digits that read back as the same value (std::to_chars without
// a format gives exactly those).
template <typename Number>
std::string ShortestDigits(Number Value) {
  // The longest shortest form of a double has 24 characters, so the conversion always fits.
  // std::to_chars writes no terminating zero, hence the string is built from the end pointer.
  char Buffer[64];
  const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
  return std::string(Buffer, Result.ptr);
}

// Candidates for a number, the shortest first; the first that the library
// reads back as the same thing is taken.
bool ExactNumberText(AVLDupThingConstPointer ThingPntr, type_code Type, std::string *TextPntr) {
  char Buffer[64];
  std::string Candidates[2];
  if (Type == B_DOUBLE_TYPE) {
    // For 0.1 the candidates are "0.1" and "0.10000000000000001". Seventeen significant digits
    // identify any finite double, and nine any finite float, so the longer text is the fallback if
    // the library does not read the short one back exactly.
    Candidates[0] = ShortestDigits(ThingPntr->doubleThing);
    std::snprintf(Buffer, sizeof(Buffer), "%.17g", ThingPntr->doubleThing);
  } else {
    Candidates[0] = ShortestDigits(ThingPntr->floatThing);
    std::snprintf(Buffer, sizeof(Buffer), "%.9g", static_cast<double>(ThingPntr->floatThing));
  }
  Candidates[1] = Buffer;
  for (const std::string &Candidate : Candidates) {
    if (TextNamesThing(Candidate.c_str(), ThingPntr, Type)) {
      *TextPntr = Candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

const char *StringOfThing(AVLDupThingConstPointer ThingPntr) {
  if (ThingPntr->longStringThing.isLongString == 0) return ThingPntr->shortStringThing;
  return ThingPntr->longStringThing.stringPntr != NULL ? ThingPntr->longStringThing.stringPntr : "";
}

bool SameThing(AVLDupThingConstPointer APntr, AVLDupThingConstPointer BPntr, type_code Type) {
  switch (Type) {
    case B_INT32_TYPE:
      return APntr->int32Thing == BPntr->int32Thing;
    case B_INT64_TYPE:
      return APntr->int64Thing == BPntr->int64Thing;
    case B_FLOAT_TYPE:
      // The bytes are compared because == would call 0 and -0 equal and a NaN different from
      // itself.
      return std::memcmp(&APntr->floatThing, &BPntr->floatThing, sizeof(float)) == 0;
    case B_DOUBLE_TYPE:
      return std::memcmp(&APntr->doubleThing, &BPntr->doubleThing, sizeof(double)) == 0;
    case B_STRING_TYPE:
      return std::strcmp(StringOfThing(APntr), StringOfThing(BPntr)) == 0;
    default:
      return false;
  }
}

bool TextNamesThing(const char *TextPntr, AVLDupThingConstPointer ThingPntr, type_code Type) {
  AVLDupThingUnion ReadBack = {};
  if (!AVLDupConvertStringToThing(TextPntr, &ReadBack, Type)) return false;
  const bool Same = SameThing(&ReadBack, ThingPntr, Type);
  // ReadBack may hold a string of its own, so it is released only after SameThing() has read it.
  AVLDupFreeThingArray(&ReadBack, Type, 1);
  return Same;
}

bool ExactTextOfThing(AVLDupThingConstPointer ThingPntr, type_code Type, std::string *TextPntr) {
  // Room for the longest 64-bit integer, 20 characters with its sign, and the terminating zero.
  char Buffer[32];
  switch (Type) {
    case B_INT32_TYPE:
    case B_INT64_TYPE:
      if (!AVLDupConvertThingToString(ThingPntr, Type, Buffer, sizeof(Buffer))) return false;
      *TextPntr = Buffer;
      return true;
    case B_FLOAT_TYPE:
    case B_DOUBLE_TYPE:
      return ExactNumberText(ThingPntr, Type, TextPntr);
    case B_STRING_TYPE:
      *TextPntr = StringOfThing(ThingPntr);
      return true;
    default:
      return false;
  }
}
