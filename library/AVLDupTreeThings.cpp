// Things and their text: copying and releasing arrays of things, converting
// text to things and back, and the lookup of each type's comparison (the
// comparisons themselves are inline in AVLDupTreeComparisons.h).  Nothing here
// touches a tree or takes a lock.

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeComparisons.h"
#include "library/AVLDupTreeMemory.h"
#include "library/AVLDupTreeThings.h"

// Makes *DestThingPntr an independent string thing holding TextPntr (NULL
// gives the empty string).  On failure (out of memory) the destination is all
// zero.  The text is read completely before the destination is written, so it
// may be the destination's own inline text.
static bool MakeStringThing(AVLDupThingPointer DestThingPntr, const char *TextPntr) {
  AVLDupThingUnion Result;
  memset(&Result, 0, sizeof(Result));
  bool Succeeded = true;
  if (TextPntr != NULL) {
    size_t Length = strlen(TextPntr);
    if (Length <= AVLDUP_MAX_INLINE_STRING_LENGTH) {
      memcpy(Result.shortStringThing, TextPntr, Length + 1);
    } else {
      char *BlockPntr = static_cast<char *>(AVLDupAllocateMemory(Length + 1));
      if (BlockPntr == NULL) {
        Succeeded = false;
      } else {
        memcpy(BlockPntr, TextPntr, Length + 1);
        Result.longStringThing.stringPntr = BlockPntr;
        Result.longStringThing.isLongString = 1;
      }
    }
  }
  *DestThingPntr = Result;
  return Succeeded;
}

extern "C" bool AVLDupCopyThingArray(AVLDupThingPointer DestThingPntr,
                                     AVLDupThingConstPointer SourceThingPntr, type_code ThingType,
                                     int NumberOfThings) {
  if (DestThingPntr == NULL || SourceThingPntr == NULL || NumberOfThings <= 0) return true;
  if (ThingType != B_STRING_TYPE) {
    memcpy(DestThingPntr, SourceThingPntr, sizeof(AVLDupThingUnion) * (size_t)NumberOfThings);
    return true;
  }
  for (int i = 0; i < NumberOfThings; i++) {
    if (!MakeStringThing(&DestThingPntr[i], TextOfStringThing(&SourceThingPntr[i]))) {
      // Element i is all zero already; undo the copies made before it.
      for (int j = i - 1; j >= 0; j--) {
        ReleaseStringBlock(&DestThingPntr[j]);
        memset(&DestThingPntr[j], 0, sizeof(AVLDupThingUnion));
      }
      return false;
    }
  }
  return true;
}

extern "C" void AVLDupFreeThingArray(AVLDupThingPointer ThingPntr, type_code ThingType,
                                     int NumberOfThings) {
  FreeThingArray(ThingPntr, ThingType, NumberOfThings);
}

// The decimal integer at the start of the text, saturated to [Minimum,
// Maximum]; 0 when the text does not begin with a number.
static long long ParseSaturatedInteger(const char *StringPntr, long long Minimum,
                                       long long Maximum) {
  long long Number = strtoll(StringPntr, NULL, 10);  // saturates to LLONG_MIN / LLONG_MAX
  if (Number < Minimum) return Minimum;
  if (Number > Maximum) return Maximum;
  return Number;
}

extern "C" bool AVLDupConvertStringToThing(const char *StringPntr, AVLDupThingPointer ThingPntr,
                                           type_code ThingType) {
  if (ThingPntr == NULL) return false;
  if (ThingType == B_STRING_TYPE) return MakeStringThing(ThingPntr, StringPntr);
  if (StringPntr == NULL) return false;
  switch (ThingType) {
    case B_INT32_TYPE:
      ThingPntr->int32Thing =
          static_cast<int32>(ParseSaturatedInteger(StringPntr, INT32_MIN, INT32_MAX));
      return true;
    case B_INT64_TYPE:
      ThingPntr->int64Thing =
          static_cast<int64>(ParseSaturatedInteger(StringPntr, INT64_MIN, INT64_MAX));
      return true;
    case B_FLOAT_TYPE:
      ThingPntr->floatThing = strtof(StringPntr, NULL);
      return true;
    case B_DOUBLE_TYPE:
      ThingPntr->doubleThing = strtod(StringPntr, NULL);
      return true;
    default:
      return false;
  }
}

// Writes the text of a string thing, shortened with "..." when it does not
// fit.  StringSize is at least 4.
static void WriteStringThingText(AVLDupThingConstPointer ThingPntr, char *StringPntr,
                                 int StringSize) {
  const char *TextPntr = TextOfStringThing(ThingPntr);
  if (TextPntr == NULL) TextPntr = "";
  size_t Length = strlen(TextPntr);
  if (Length < (size_t)StringSize) {
    memcpy(StringPntr, TextPntr, Length + 1);
  } else {
    size_t Kept = (size_t)StringSize - 4;
    memcpy(StringPntr, TextPntr, Kept);
    memcpy(StringPntr + Kept, "...", 4);
  }
}

extern "C" bool AVLDupConvertThingToString(AVLDupThingConstPointer ThingPntr, type_code ThingType,
                                           char *StringPntr, int StringSize) {
  if (ThingPntr == NULL || StringPntr == NULL) return false;
  switch (ThingType) {
    case B_INT32_TYPE:
      if (StringSize < 12) return false;
      snprintf(StringPntr, (size_t)StringSize, "%" PRId32, ThingPntr->int32Thing);
      return true;
    case B_INT64_TYPE:
      if (StringSize < 24) return false;
      snprintf(StringPntr, (size_t)StringSize, "%" PRId64, ThingPntr->int64Thing);
      return true;
    case B_FLOAT_TYPE:
      if (StringSize < 24) return false;
      snprintf(StringPntr, (size_t)StringSize, "%g", static_cast<double>(ThingPntr->floatThing));
      return true;
    case B_DOUBLE_TYPE:
      if (StringSize < 24) return false;
      snprintf(StringPntr, (size_t)StringSize, "%g", ThingPntr->doubleThing);
      return true;
    case B_STRING_TYPE:
      if (StringSize < 4) return false;
      WriteStringThingText(ThingPntr, StringPntr, StringSize);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// The comparison of each supported type.
// ---------------------------------------------------------------------------

AVLDupComparisonFunctionPointer GetComparisonFunctionForType(type_code KeyType) {
  switch (KeyType) {
    case B_INT32_TYPE:
      return CompareInt32;
    case B_INT64_TYPE:
      return CompareInt64;
    case B_FLOAT_TYPE:
      return CompareFloat;
    case B_DOUBLE_TYPE:
      return CompareDouble;
    case B_STRING_TYPE:
      return CompareString;
    default:
      return NULL;
  }
}
