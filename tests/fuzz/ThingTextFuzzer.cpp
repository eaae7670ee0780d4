// Text to thing and back, for all five types, on arbitrary text.
//
// Every text is converted to a thing of each type and checked against the
// C library's reading of it (strtoll clamped to the type, strtof, strtod, or
// a copy); the thing is then printed into heap buffers of exactly every size
// from 0 up, each checked: refused and untouched below the type's minimum,
// otherwise the C library's text (strings whole, or cut to size - 4
// characters and "..."), never a byte past the buffer (AddressSanitizer sees
// that). A printed number converts back to the same thing (integers) or to
// one that prints the same text again (floating types, whose "%g" keeps six
// digits). Raw bytes as numeric and inline-string things, copies of string
// arrays with an allocation failure at a byte-chosen element, releases, and
// an unsupported type code are checked as the library's header says.
#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeTesting.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/library/TreeLayout.h"

namespace {

constexpr type_code kTypes[] = {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE,
                                B_STRING_TYPE};
constexpr unsigned char kCanary = 0xA5;

bool IsSupported(type_code Type) {
  for (type_code Known : kTypes) {
    if (Known == Type) return true;
  }
  return false;
}

// The smallest buffer the library prints a thing of this type into.
int MinimumBuffer(type_code Type) {
  switch (Type) {
    case B_INT32_TYPE:
      return 12;
    case B_STRING_TYPE:
      return 4;
    default:
      return 24;
  }
}

// How many of the thing's bytes a conversion from text writes.
size_t BytesWritten(type_code Type) {
  switch (Type) {
    case B_INT32_TYPE:
    case B_FLOAT_TYPE:
      return 4;
    case B_INT64_TYPE:
    case B_DOUBLE_TYPE:
      return 8;
    default:
      return sizeof(AVLDupThingUnion);
  }
}

AVLDupThingUnion CanaryThing() {
  AVLDupThingUnion Thing;
  std::memset(&Thing, kCanary, sizeof(Thing));
  return Thing;
}

bool AllBytes(const void *Bytes, size_t Length, unsigned char Value) {
  const auto *Cursor = static_cast<const unsigned char *>(Bytes);
  for (size_t i = 0; i < Length; ++i) {
    if (Cursor[i] != Value) return false;
  }
  return true;
}

bool SameBits(const void *A, const void *B, size_t Length) {
  return std::memcmp(A, B, Length) == 0;
}

// The value of a numeric thing as the C library reads the text.
AVLDupThingUnion ReferenceNumber(const char *Text, type_code Type) {
  AVLDupThingUnion Expected = CanaryThing();
  switch (Type) {
    case B_INT32_TYPE: {
      long long Number = std::strtoll(Text, nullptr, 10);
      if (Number < INT32_MIN) Number = INT32_MIN;
      if (Number > INT32_MAX) Number = INT32_MAX;
      Expected.int32Thing = static_cast<int32>(Number);
      break;
    }
    case B_INT64_TYPE:
      Expected.int64Thing = std::strtoll(Text, nullptr, 10);
      break;
    case B_FLOAT_TYPE:
      Expected.floatThing = std::strtof(Text, nullptr);
      break;
    default:
      Expected.doubleThing = std::strtod(Text, nullptr);
  }
  return Expected;
}

// The text the library prints for a numeric thing.
std::string ReferenceText(const AVLDupThingUnion &Thing, type_code Type) {
  char Text[64];
  switch (Type) {
    case B_INT32_TYPE:
      std::snprintf(Text, sizeof Text, "%" PRId32, Thing.int32Thing);
      break;
    case B_INT64_TYPE:
      std::snprintf(Text, sizeof Text, "%" PRId64, Thing.int64Thing);
      break;
    case B_FLOAT_TYPE:
      std::snprintf(Text, sizeof Text, "%g", static_cast<double>(Thing.floatThing));
      break;
    default:
      std::snprintf(Text, sizeof Text, "%g", Thing.doubleThing);
  }
  return Text;
}

bool SameNumber(const AVLDupThingUnion &A, const AVLDupThingUnion &B, type_code Type) {
  if (Type == B_FLOAT_TYPE && std::isnan(A.floatThing)) return std::isnan(B.floatThing);
  if (Type == B_DOUBLE_TYPE && std::isnan(A.doubleThing)) return std::isnan(B.doubleThing);
  return SameBits(&A, &B, BytesWritten(Type));
}

// What printing a string of this text into Size bytes must give.
std::string ExpectedStringPrint(const std::string &Text, int Size) {
  if (Text.size() < static_cast<size_t>(Size)) return Text;
  return Text.substr(0, static_cast<size_t>(Size) - 4) + "...";
}

// Prints Thing into a heap buffer of exactly Size bytes. Returns whether the
// library reported success; *Printed gets the text when it did.
bool PrintInto(const AVLDupThingUnion &Thing, type_code Type, int Size, std::string *Printed) {
  // At least one byte so that the canary check has a defined buffer; the
  // library is told the true size and AddressSanitizer guards the rest.
  auto *Buffer = static_cast<char *>(std::malloc(Size > 0 ? static_cast<size_t>(Size) : 1));
  std::memset(Buffer, kCanary, Size > 0 ? static_cast<size_t>(Size) : 1);
  const bool Done = AVLDupConvertThingToString(&Thing, Type, Buffer, Size);
  if (Size < MinimumBuffer(Type) || !IsSupported(Type)) {
    FUZZ_CHECK(!Done);
    FUZZ_CHECK(AllBytes(Buffer, Size > 0 ? static_cast<size_t>(Size) : 1, kCanary));
  } else {
    FUZZ_CHECK(Done);
    FUZZ_CHECK(std::memchr(Buffer, '\0', static_cast<size_t>(Size)) != nullptr);
    *Printed = Buffer;
  }
  std::free(Buffer);
  return Done;
}

// The buffer sizes a thing is printed into: every size from 0 up to a few
// past the text, and for very long texts the sizes around their length.
std::vector<int> BufferSizes(size_t TextLength) {
  std::vector<int> Sizes;
  const int Every = static_cast<int>(TextLength < 256 ? TextLength + 8 : 72);
  for (int Size = -1; Size <= Every; ++Size) Sizes.push_back(Size);
  if (TextLength >= 256) {
    for (int Size = static_cast<int>(TextLength) - 4; Size <= static_cast<int>(TextLength) + 4;
         ++Size) {
      Sizes.push_back(Size);
    }
  }
  return Sizes;
}

// A printed number read back: integers give the same thing, floating types
// one that prints the same text.
void CheckNumberRoundTrip(const AVLDupThingUnion &Thing, type_code Type, const std::string &Text) {
  AVLDupThingUnion Again = CanaryThing();
  FUZZ_CHECK(AVLDupConvertStringToThing(Text.c_str(), &Again, Type));
  if (Type == B_INT32_TYPE || Type == B_INT64_TYPE) {
    FUZZ_CHECK(SameBits(&Again, &Thing, BytesWritten(Type)));
  } else {
    FUZZ_CHECK(ReferenceText(Again, Type) == Text);
  }
}

void CheckNumericPrints(const AVLDupThingUnion &Thing, type_code Type) {
  const std::string Expected = ReferenceText(Thing, Type);
  for (int Size : BufferSizes(Expected.size())) {
    std::string Printed;
    if (!PrintInto(Thing, Type, Size, &Printed)) continue;
    FUZZ_CHECK(Printed == Expected);
    CheckNumberRoundTrip(Thing, Type, Printed);
  }
}

void CheckStringPrints(const AVLDupThingUnion &Thing, const std::string &Text) {
  for (int Size : BufferSizes(Text.size())) {
    std::string Printed;
    if (!PrintInto(Thing, B_STRING_TYPE, Size, &Printed)) continue;
    FUZZ_CHECK(Printed == ExpectedStringPrint(Text, Size));
    if (Text.size() >= static_cast<size_t>(Size)) {
      FUZZ_CHECK(Printed.size() == static_cast<size_t>(Size) - 1);
    }
  }
}

// The form of a string thing the library made for Text.
void CheckStringForm(const AVLDupThingUnion &Thing, const std::string &Text) {
  const auto *Bytes = reinterpret_cast<const unsigned char *>(&Thing);
  const char *Stored = inspection::TextOf(Thing);
  FUZZ_CHECK(Stored != nullptr && Text == Stored);
  if (Text.size() <= AVLDUP_MAX_INLINE_STRING_LENGTH) {
    FUZZ_CHECK(AllBytes(Bytes + Text.size(), sizeof(Thing) - Text.size(), 0));
  } else {
    FUZZ_CHECK(Bytes[sizeof(Thing) - 1] != 0);
    FUZZ_CHECK(AllBytes(Bytes + sizeof(char *), sizeof(Thing) - sizeof(char *) - 1, 0));
  }
}

void CheckTextToNumber(const char *Text, type_code Type) {
  AVLDupThingUnion Thing = CanaryThing();
  FUZZ_CHECK(AVLDupConvertStringToThing(Text, &Thing, Type));
  const AVLDupThingUnion Expected = ReferenceNumber(Text, Type);
  FUZZ_CHECK(SameNumber(Thing, Expected, Type));
  const auto *Bytes = reinterpret_cast<const unsigned char *>(&Thing);
  FUZZ_CHECK(AllBytes(Bytes + BytesWritten(Type), sizeof(Thing) - BytesWritten(Type), kCanary));
  CheckNumericPrints(Thing, Type);
}

// A string conversion with the Countdown-th allocation failing (0: none).
void CheckTextToString(const char *Text, int Countdown) {
  AVLDupThingUnion Thing = CanaryThing();
  AVLDupTestSetAllocationCountdown(Countdown);
  const long Before = AVLDupTestGetAllocationCount();
  const bool Done = AVLDupConvertStringToThing(Text, &Thing, B_STRING_TYPE);
  const long Allocations = AVLDupTestGetAllocationCount() - Before;
  AVLDupTestSetAllocationCountdown(0);
  const bool Long = std::strlen(Text) > AVLDUP_MAX_INLINE_STRING_LENGTH;
  FUZZ_CHECK(Allocations == (Long ? 1 : 0));
  if (Countdown == 1 && Long) {
    FUZZ_CHECK(!Done);
    FUZZ_CHECK(AllBytes(&Thing, sizeof(Thing), 0));
    return;
  }
  FUZZ_CHECK(Done);
  CheckStringForm(Thing, Text);
  CheckStringPrints(Thing, Text);
  AVLDupFreeThingArray(&Thing, B_STRING_TYPE, 1);
  FUZZ_CHECK(AllBytes(&Thing, sizeof(Thing), 0));
}

// Copies an array of strings (the texts) with the Countdown-th allocation
// failing: either every element is an independent copy, or the elements up
// to the failing one are all zero, the later ones untouched, nothing leaks.
void CheckStringArrayCopy(const std::vector<std::string> &Texts, int Countdown) {
  const int Count = static_cast<int>(Texts.size());
  std::vector<AVLDupThingUnion> Source(Texts.size()), Copy(Texts.size(), CanaryThing());
  for (size_t i = 0; i < Texts.size(); ++i) {
    FUZZ_CHECK(AVLDupConvertStringToThing(Texts[i].c_str(), &Source[i], B_STRING_TYPE));
  }
  int Failing = -1;  // the element whose copy is the Countdown-th allocation
  for (int i = 0, Seen = 0; i < Count && Countdown > 0; ++i) {
    if (Texts[i].size() > AVLDUP_MAX_INLINE_STRING_LENGTH && ++Seen == Countdown) Failing = i;
  }
  AVLDupTestSetAllocationCountdown(Countdown);
  const bool Done = AVLDupCopyThingArray(Copy.data(), Source.data(), B_STRING_TYPE, Count);
  AVLDupTestSetAllocationCountdown(0);
  FUZZ_CHECK(Done == (Failing < 0));
  for (int i = 0; i < Count; ++i) {
    if (Failing < 0) {
      CheckStringForm(Copy[i], Texts[i]);
      FUZZ_CHECK(Texts[i].size() <= AVLDUP_MAX_INLINE_STRING_LENGTH ||
                 Copy[i].longStringThing.stringPntr != Source[i].longStringThing.stringPntr);
    } else if (i <= Failing) {
      FUZZ_CHECK(AllBytes(&Copy[i], sizeof(AVLDupThingUnion), 0));
    } else {
      FUZZ_CHECK(AllBytes(&Copy[i], sizeof(AVLDupThingUnion), kCanary));
    }
  }
  if (Failing < 0) AVLDupFreeThingArray(Copy.data(), B_STRING_TYPE, Count);
  AVLDupFreeThingArray(Source.data(), B_STRING_TYPE, Count);
  for (const AVLDupThingUnion &Thing : Source) FUZZ_CHECK(AllBytes(&Thing, sizeof(Thing), 0));
}

// Raw bytes as a thing of every numeric type, and as an inline string (its
// bytes up to the first zero, zero bytes after them).
void CheckRawThing(const AVLDupThingUnion &Raw) {
  for (type_code Type : {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE}) {
    CheckNumericPrints(Raw, Type);
  }
  AVLDupThingUnion Inline;
  std::memset(&Inline, 0, sizeof(Inline));
  std::strncpy(Inline.shortStringThing, Raw.shortStringThing, AVLDUP_MAX_INLINE_STRING_LENGTH);
  CheckStringPrints(Inline, Inline.shortStringThing);
  AVLDupThingUnion Copy = CanaryThing();
  FUZZ_CHECK(AVLDupCopyThingArray(&Copy, &Inline, B_STRING_TYPE, 1));
  CheckStringForm(Copy, Inline.shortStringThing);
}

// An unsupported type code: both conversions refuse and touch nothing, copy
// and release treat the things as raw bytes.
void CheckUnsupportedType(type_code Type, const char *Text, const AVLDupThingUnion &Raw) {
  if (IsSupported(Type)) return;
  AVLDupThingUnion Thing = CanaryThing();
  FUZZ_CHECK(!AVLDupConvertStringToThing(Text, &Thing, Type));
  FUZZ_CHECK(AllBytes(&Thing, sizeof(Thing), kCanary));
  std::string Unused;
  PrintInto(Raw, Type, 64, &Unused);
  FUZZ_CHECK(AVLDupCopyThingArray(&Thing, &Raw, Type, 1));
  FUZZ_CHECK(SameBits(&Thing, &Raw, sizeof(Thing)));
  AVLDupFreeThingArray(&Thing, Type, 1);
  FUZZ_CHECK(AllBytes(&Thing, sizeof(Thing), 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  FuzzedDataProvider Input(Data, Size);
  const int Countdown = Input.ConsumeIntegralInRange<int>(0, 4);
  const type_code OtherType = Input.ConsumeIntegral<type_code>();
  AVLDupThingUnion Raw;
  std::memset(&Raw, 0, sizeof(Raw));
  const std::vector<uint8_t> RawBytes = Input.ConsumeBytes<uint8_t>(sizeof(Raw));
  if (!RawBytes.empty()) std::memcpy(&Raw, RawBytes.data(), RawBytes.size());
  // The rest is the text, read the way a C caller passes it: up to a zero.
  const std::string Whole = Input.ConsumeRemainingBytesAsString();
  const std::string Text(Whole.c_str());

  for (type_code Type : {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE}) {
    CheckTextToNumber(Text.c_str(), Type);
  }
  CheckTextToString(Text.c_str(), Countdown);
  CheckRawThing(Raw);
  CheckUnsupportedType(OtherType, Text.c_str(), Raw);

  // The text's zero-separated pieces as an array of strings.
  std::vector<std::string> Pieces;
  for (size_t Start = 0; Start <= Whole.size() && Pieces.size() < 8;) {
    const size_t End = Whole.find('\0', Start);
    Pieces.push_back(Whole.substr(Start, End == std::string::npos ? End : End - Start));
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  CheckStringArrayCopy(Pieces, Countdown);
  return 0;
}
