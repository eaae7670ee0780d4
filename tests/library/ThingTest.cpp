// Things: text conversions both ways, copies, release, and the order of each
// type as a tree sees it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/TreeStructure.h"

namespace {

using inspection::TextOf;

constexpr int kThingSize = static_cast<int>(sizeof(AVLDupThingUnion));
// Any nonzero filler shows both kinds of mistake: bytes written that should be left alone, and
// bytes left alone that should have been zeroed.
constexpr unsigned char kGarbage = 0xEE;

AVLDupThingUnion Garbage() {
  AVLDupThingUnion Thing;
  std::memset(&Thing, kGarbage, sizeof(Thing));
  return Thing;
}

// The whole storage is compared, not one member, so a stray byte behind a number or behind the end
// of a text also counts as nonzero.
bool IsAllZero(const AVLDupThingUnion &Thing) {
  static const AVLDupThingUnion Zero = {};
  return std::memcmp(&Thing, &Zero, sizeof(Thing)) == 0;
}

// This byte has two roles. In a long string it is the flag; in an inline string of the greatest
// length it is the terminating NUL, which at the same time reads as a flag of 0.
unsigned char LastByte(const AVLDupThingUnion &Thing) {
  return reinterpret_cast<const unsigned char *>(&Thing)[kThingSize - 1];
}

// Number of bytes from the end of the thing that still hold kGarbage.
int UntouchedTail(const AVLDupThingUnion &Thing) {
  const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(&Thing);
  // Counting runs backwards and stops at the first changed byte, so a 4-byte write at the front of
  // a 16-byte thing gives 12. A written byte equal to kGarbage would count as untouched, so
  // expected values must not end in one.
  int Count = 0;
  while (Count < kThingSize && Bytes[kThingSize - 1 - Count] == kGarbage) Count++;
  return Count;
}

// A long string without a block, which is distinct from the empty string: that one is inline and
// all zero, while this one has its flag set.
AVLDupThingUnion NullStringThing() {
  AVLDupThingUnion Thing = {};
  Thing.longStringThing.stringPntr = nullptr;
  Thing.longStringThing.isLongString = 1;
  return Thing;
}

// The byte-level checks below rest on this layout. With 8-byte pointers the thing has 16 bytes,
// the flag is byte 15, and 15 characters fit inline with their NUL on the flag byte.
TEST(ThingLayout, IsTwoPointersWideWithTheFlagLast) {
  EXPECT_EQ(sizeof(AVLDupThingUnion), 2 * sizeof(void *));
  EXPECT_EQ(offsetof(LongStringStruct, isLongString), sizeof(AVLDupThingUnion) - 1);
  EXPECT_EQ(AVLDUP_MAX_INLINE_STRING_LENGTH, kThingSize - 1);
}

// --- Text to numbers -------------------------------------------------------

struct Int64Case {
  type_code type;
  const char *text;
  int64 expected;
};

TEST(ConvertStringToThing, ReadsIntegersAndSaturatesOutOfRange) {
  // Reading skips leading blanks, takes an optional sign and decimal digits, and stops at the
  // first other character, so "0x1F" gives 0. Text without digits still succeeds with 0.
  // 4294967296 is 2 to the 32nd, which would become 0 if the value were cut to 32 bits.
  const Int64Case Cases[] = {
      {B_INT32_TYPE, "12abc", 12},
      {B_INT32_TYPE, "abc", 0},
      {B_INT32_TYPE, "", 0},
      {B_INT32_TYPE, "  \t-7 8", -7},
      {B_INT32_TYPE, "+15", 15},
      {B_INT32_TYPE, "0x1F", 0},
      {B_INT32_TYPE, "2147483647", INT32_MAX},
      {B_INT32_TYPE, "-2147483648", INT32_MIN},
      {B_INT32_TYPE, "2147483648", INT32_MAX},
      {B_INT32_TYPE, "-2147483649", INT32_MIN},
      {B_INT32_TYPE, "99999999999999999999999", INT32_MAX},
      {B_INT32_TYPE, "-99999999999999999999999", INT32_MIN},
      {B_INT64_TYPE, "9223372036854775807", INT64_MAX},
      {B_INT64_TYPE, "-9223372036854775808", INT64_MIN},
      {B_INT64_TYPE, "9223372036854775808", INT64_MAX},
      {B_INT64_TYPE, "-99999999999999999999999", INT64_MIN},
      {B_INT64_TYPE, "4294967296x", 4294967296LL},
      {B_INT64_TYPE, "-", 0},
  };
  for (const Int64Case &Case : Cases) {
    SCOPED_TRACE(Case.text);
    AVLDupThingUnion Thing = Garbage();
    ASSERT_TRUE(AVLDupConvertStringToThing(Case.text, &Thing, Case.type));
    if (Case.type == B_INT32_TYPE) {
      EXPECT_EQ(Thing.int32Thing, Case.expected);
      EXPECT_EQ(UntouchedTail(Thing), kThingSize - 4);  // only the first 4 bytes are written
    } else {
      EXPECT_EQ(Thing.int64Thing, Case.expected);
      EXPECT_EQ(UntouchedTail(Thing), kThingSize - 8);
    }
  }
}

struct FloatingCase {
  type_code type;
  const char *text;
  double expected;  // NaN: expect a NaN
};

TEST(ConvertStringToThing, ReadsFloatingNumbersWithInfinityBeyondRange) {
  const double Inf = std::numeric_limits<double>::infinity();
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // Each type overflows at its own limit: 1e39 is beyond float but well within double, while 1e309
  // is beyond double. The float 0.1 is expected as 0.1f widened, because that differs from the
  // double 0.1.
  const FloatingCase Cases[] = {
      {B_FLOAT_TYPE, "1.5e3xyz", 1500.0},   {B_FLOAT_TYPE, "0.1", static_cast<double>(0.1f)},
      {B_FLOAT_TYPE, "abc", 0.0},           {B_FLOAT_TYPE, "1e39", Inf},
      {B_FLOAT_TYPE, "-1e39", -Inf},        {B_FLOAT_TYPE, "nan", NaN},
      {B_DOUBLE_TYPE, " -2.25e-1", -0.225}, {B_DOUBLE_TYPE, "1e309", Inf},
      {B_DOUBLE_TYPE, "-inf", -Inf},        {B_DOUBLE_TYPE, ".", 0.0},
  };
  for (const FloatingCase &Case : Cases) {
    SCOPED_TRACE(Case.text);
    AVLDupThingUnion Thing = Garbage();
    ASSERT_TRUE(AVLDupConvertStringToThing(Case.text, &Thing, Case.type));
    double Got = Case.type == B_FLOAT_TYPE ? Thing.floatThing : Thing.doubleThing;
    // A NaN is unequal even to itself, so EXPECT_EQ could not confirm one.
    if (std::isnan(Case.expected)) {
      EXPECT_TRUE(std::isnan(Got));
    } else {
      EXPECT_EQ(Got, Case.expected);
    }
    EXPECT_EQ(UntouchedTail(Thing), kThingSize - (Case.type == B_FLOAT_TYPE ? 4 : 8));
  }
  AVLDupThingUnion Thing = Garbage();
  ASSERT_TRUE(AVLDupConvertStringToThing("-0", &Thing, B_DOUBLE_TYPE));
  // Negative zero compares equal to 0.0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(Thing.doubleThing == 0.0 && std::signbit(Thing.doubleThing));
}

TEST(ConvertStringToThing, FailsWithoutWritingOnBadArguments) {
  AVLDupThingUnion Thing = Garbage();
  EXPECT_FALSE(AVLDupConvertStringToThing("12", nullptr, B_INT32_TYPE));
  EXPECT_FALSE(AVLDupConvertStringToThing("12", &Thing, B_INT16_TYPE));
  EXPECT_FALSE(AVLDupConvertStringToThing("12", &Thing, 0));
  // Null text is an error for the number types only; for the string type it gives the empty
  // string, as a later test expects.
  for (type_code Type : {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE}) {
    EXPECT_FALSE(AVLDupConvertStringToThing(nullptr, &Thing, Type));
  }
  // The same thing went through all the failing calls, so this one check covers each call that was
  // given a destination.
  EXPECT_EQ(UntouchedTail(Thing), kThingSize);
}

// --- Text to strings -------------------------------------------------------

TEST(ConvertStringToThing, StoresShortStringsInlineAndLongOnesOnTheHeap) {
  // These two lengths lie on either side of the limit. With a 16-byte thing, 15 characters and the
  // NUL fill it exactly, and 16 characters need a heap block.
  const std::string Longest(kThingSize - 1, 'i');
  const std::string Shortest(kThingSize, 'h');
  const struct {
    const char *text;
    bool expectLong;
  } Cases[] = {{"", false},
               {"a", false},
               {Longest.c_str(), false},
               {Shortest.c_str(), true},
               {"a much longer text that needs its own block", true}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.text);
    AVLDupThingUnion Thing = Garbage();
    ASSERT_TRUE(AVLDupConvertStringToThing(Case.text, &Thing, B_STRING_TYPE));
    EXPECT_EQ(LastByte(Thing), Case.expectLong ? 1 : 0);
    EXPECT_STREQ(TextOf(Thing), Case.text);
    // This compares addresses, whereas the line above compares characters.
    EXPECT_NE(TextOf(Thing), Case.text);  // a copy, never the caller's text
    if (Case.expectLong) {
      // These are the bytes between the pointer and the flag, 8 to 14 in a 16-byte thing. They
      // must be cleared, or the garbage put there beforehand would remain.
      for (int i = static_cast<int>(sizeof(char *)); i < kThingSize - 1; i++) {
        EXPECT_EQ(reinterpret_cast<unsigned char *>(&Thing)[i], 0) << "filler " << i;
      }
    } else {
      // The NUL and every byte behind it are zero.
      for (int i = static_cast<int>(std::strlen(Case.text)); i < kThingSize; i++) {
        EXPECT_EQ(Thing.shortStringThing[i], 0) << "byte " << i;
      }
    }
    AVLDupFreeThingArray(&Thing, B_STRING_TYPE, 1);
  }
}

TEST(ConvertStringToThing, NullTextGivesTheEmptyStringWhichIsAllZero) {
  AVLDupThingUnion Thing = Garbage();
  EXPECT_TRUE(AVLDupConvertStringToThing(nullptr, &Thing, B_STRING_TYPE));
  EXPECT_TRUE(IsAllZero(Thing));
}

TEST(ConvertStringToThing, AcceptsTheThingsOwnInlineTextAsSource) {
  AVLDupThingUnion Thing = {};
  // Source and destination are the same memory here. A conversion that cleared the thing before
  // reading the text would find an empty string.
  std::strcpy(Thing.shortStringThing, "abc");
  ASSERT_TRUE(AVLDupConvertStringToThing(Thing.shortStringThing, &Thing, B_STRING_TYPE));
  EXPECT_STREQ(TextOf(Thing), "abc");
}

// --- Things to text --------------------------------------------------------

struct ToTextCase {
  const char *name;
  AVLDupThingUnion thing;
  type_code type;
  int size;
  const char *expected;  // nullptr: the call fails and writes nothing
};

// The result owns a heap block when the text is longer than the inline limit, so the caller must
// pass it to AVLDupFreeThingArray. Shorter texts need no release.
AVLDupThingUnion StringThing(const char *Text) {
  AVLDupThingUnion Thing = {};
  EXPECT_TRUE(AVLDupConvertStringToThing(Text, &Thing, B_STRING_TYPE));
  return Thing;
}

TEST(ConvertThingToString, WritesEachTypeWithinItsMinimumBuffer) {
  AVLDupThingUnion Int32Min = {}, Int64Min = {}, Int64Max = {}, Float = {}, Double = {},
                   DoubleNaN = {}, DoubleInf = {};
  Int32Min.int32Thing = INT32_MIN;
  Int64Min.int64Thing = INT64_MIN;
  Int64Max.int64Thing = INT64_MAX;
  Float.floatThing = 1.5f;
  Double.doubleThing = -1.25e-300;
  DoubleNaN.doubleThing = std::numeric_limits<double>::quiet_NaN();
  DoubleInf.doubleThing = std::numeric_limits<double>::infinity();
  const AVLDupThingUnion Letters = StringThing("abcdefghij");
  const AVLDupThingUnion Inline = StringThing("xyz");
  const std::string LongestText(kThingSize - 1, 'q');
  const AVLDupThingUnion Longest = StringThing(LongestText.c_str());
  // The buffer in this case is one byte smaller than the thing. For 16 bytes that is a buffer of
  // 15: 11 letters, three dots and the NUL, so the cut comes at 16 - 1 - 4 = 11.
  const std::string LongestCut = LongestText.substr(0, kThingSize - 1 - 4) + "...";
  // The number types have a fixed minimum size, whatever the value: "1.5" is refused 23 bytes. For
  // int32 the 12 bytes are exactly the 11 characters of the smallest value and a NUL. Strings need
  // only 4 bytes and are cut to fit: size 10 leaves six letters, three dots and the NUL.
  const ToTextCase Cases[] = {
      {"int32 min fits 12", Int32Min, B_INT32_TYPE, 12, "-2147483648"},
      {"int32 needs 12", Int32Min, B_INT32_TYPE, 11, nullptr},
      {"int64 min", Int64Min, B_INT64_TYPE, 24, "-9223372036854775808"},
      {"int64 max", Int64Max, B_INT64_TYPE, 24, "9223372036854775807"},
      {"int64 needs 24", Int64Max, B_INT64_TYPE, 23, nullptr},
      {"float", Float, B_FLOAT_TYPE, 24, "1.5"},
      {"float needs 24", Float, B_FLOAT_TYPE, 23, nullptr},
      {"double", Double, B_DOUBLE_TYPE, 24, "-1.25e-300"},
      {"double infinity", DoubleInf, B_DOUBLE_TYPE, 24, "inf"},
      {"double needs 24", Double, B_DOUBLE_TYPE, 0, nullptr},
      {"string whole", Letters, B_STRING_TYPE, 11, "abcdefghij"},
      {"string cut", Letters, B_STRING_TYPE, 10, "abcdef..."},
      {"string only dots", Letters, B_STRING_TYPE, 4, "..."},
      {"string needs 4", Letters, B_STRING_TYPE, 3, nullptr},
      {"string negative size", Letters, B_STRING_TYPE, -5, nullptr},
      {"inline string", Inline, B_STRING_TYPE, 4, "xyz"},
      {"longest inline cut", Longest, B_STRING_TYPE, kThingSize - 1, LongestCut.c_str()},
      {"null string", NullStringThing(), B_STRING_TYPE, 4, ""},
      {"unsupported type", Int32Min, B_INT16_TYPE, 100, nullptr},
  };
  for (const ToTextCase &Case : Cases) {
    SCOPED_TRACE(Case.name);
    char Buffer[64];
    // The filler serves both outcomes: a failing call must leave the first byte alone, and a
    // successful one must leave the byte just behind the stated size alone.
    std::memset(Buffer, 'X', sizeof(Buffer));
    bool Result = AVLDupConvertThingToString(&Case.thing, Case.type, Buffer, Case.size);
    if (Case.expected == nullptr) {
      EXPECT_FALSE(Result);
      EXPECT_EQ(Buffer[0], 'X');
    } else {
      EXPECT_TRUE(Result);
      EXPECT_STREQ(Buffer, Case.expected);
      EXPECT_EQ(Buffer[Case.size], 'X') << "wrote past the buffer";
    }
  }
  // The sign of a printed NaN differs between C libraries, so this case accepts two spellings and
  // stays out of the table.
  char NaNText[24];
  ASSERT_TRUE(AVLDupConvertThingToString(&DoubleNaN, B_DOUBLE_TYPE, NaNText, 24));
  EXPECT_TRUE(std::string(NaNText) == "nan" || std::string(NaNText) == "-nan") << NaNText;
  // The table entries are plain copies that share any block with these originals, so each block is
  // released once, here. The array is needed because the release overwrites its argument and the
  // originals are const. "xyz" fits inline and owns nothing.
  AVLDupThingUnion Owned[2] = {Letters, Longest};
  AVLDupFreeThingArray(Owned, B_STRING_TYPE, 2);
}

TEST(ConvertThingToString, FailsOnNullPointers) {
  AVLDupThingUnion Thing = {};
  char Buffer[32];
  EXPECT_FALSE(AVLDupConvertThingToString(nullptr, B_INT32_TYPE, Buffer, sizeof(Buffer)));
  EXPECT_FALSE(AVLDupConvertThingToString(&Thing, B_INT32_TYPE, nullptr, sizeof(Buffer)));
}

// --- Copy and release ------------------------------------------------------

TEST(CopyThingArray, NullPointersAndEmptyCountsCopyNothing) {
  AVLDupThingUnion Source = StringThing("long enough to live on the heap");
  // One destination serves all the calls. Each must report success, and the single check at the
  // end shows that none of them wrote to it.
  AVLDupThingUnion Dest = Garbage();
  EXPECT_TRUE(AVLDupCopyThingArray(&Dest, &Source, B_STRING_TYPE, 0));
  EXPECT_TRUE(AVLDupCopyThingArray(&Dest, &Source, B_STRING_TYPE, -3));
  EXPECT_TRUE(AVLDupCopyThingArray(&Dest, nullptr, B_STRING_TYPE, 1));
  EXPECT_TRUE(AVLDupCopyThingArray(nullptr, &Source, B_STRING_TYPE, 1));
  EXPECT_EQ(UntouchedTail(Dest), kThingSize);
  AVLDupFreeThingArray(&Source, B_STRING_TYPE, 1);
}

TEST(CopyThingArray, CopiesNonStringTypesAsRawBytes) {
  AVLDupThingUnion Source[3];
  for (int i = 0; i < 3; i++) {
    for (int b = 0; b < kThingSize; b++) {
      // Each byte differs from its neighbours and from the same byte of the other elements: with
      // 16-byte things the elements start at 0, 31 and 62. Swapped, shifted or repeated elements
      // therefore show up.
      reinterpret_cast<unsigned char *>(&Source[i])[b] = static_cast<unsigned char>(i * 31 + b);
    }
  }
  // All bytes of the thing are copied, not just those the type uses. B_INT16_TYPE, which the text
  // conversions refuse, is copied in the same way.
  for (type_code Type : {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE, B_INT16_TYPE}) {
    AVLDupThingUnion Dest[3];
    std::memset(Dest, 0, sizeof(Dest));
    EXPECT_TRUE(AVLDupCopyThingArray(Dest, Source, Type, 3));
    EXPECT_EQ(std::memcmp(Dest, Source, sizeof(Dest)), 0);
  }
}

TEST(CopyThingArray, MakesIndependentStringCopies) {
  const std::string LongText(40, 'L');
  // One source of each kind: inline, on the heap, flagged long with no block, and empty.
  AVLDupThingUnion Source[4] = {StringThing("short"), StringThing(LongText.c_str()),
                                NullStringThing(), StringThing("")};
  AVLDupThingUnion Dest[4];
  // The destination's old content is garbage, so the copy must neither release it nor follow a
  // pointer found in it.
  std::memset(Dest, kGarbage, sizeof(Dest));
  ASSERT_TRUE(AVLDupCopyThingArray(Dest, Source, B_STRING_TYPE, 4));
  EXPECT_STREQ(TextOf(Dest[0]), "short");
  EXPECT_EQ(LastByte(Dest[0]), 0);
  EXPECT_STREQ(TextOf(Dest[1]), LongText.c_str());
  EXPECT_NE(Dest[1].longStringThing.stringPntr, Source[1].longStringThing.stringPntr);
  EXPECT_TRUE(IsAllZero(Dest[2])) << "a NULL string copies as the empty inline string";
  EXPECT_TRUE(IsAllZero(Dest[3]));
  // The sources are released before the last comparison, so a copy that shared the long string's
  // block would then be reading freed memory.
  AVLDupFreeThingArray(Source, B_STRING_TYPE, 4);
  EXPECT_STREQ(TextOf(Dest[1]), LongText.c_str()) << "the copy outlives its source";
  AVLDupFreeThingArray(Dest, B_STRING_TYPE, 4);
}

TEST(FreeThingArray, LeavesEveryElementAllZero) {
  for (type_code Type :
       {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE, B_STRING_TYPE, B_INT16_TYPE}) {
    AVLDupThingUnion Things[3] = {Garbage(), Garbage(), Garbage()};
    // Garbage will do for the other types, whose bytes hold no pointer to follow. As a string it
    // would be read as a pointer and a flag, so valid strings of three kinds take its place.
    if (Type == B_STRING_TYPE) {
      Things[0] = StringThing("a string long enough for the heap");
      Things[1] = NullStringThing();
      Things[2] = StringThing("tiny");
    }
    AVLDupFreeThingArray(Things, Type, 3);
    for (const AVLDupThingUnion &Thing : Things) EXPECT_TRUE(IsAllZero(Thing));
  }
  AVLDupThingUnion Untouched = Garbage();
  // A count of zero leaves the element as it is, and a null array is accepted even with a positive
  // count.
  AVLDupFreeThingArray(&Untouched, B_INT32_TYPE, 0);
  AVLDupFreeThingArray(nullptr, B_STRING_TYPE, 3);
  EXPECT_EQ(UntouchedTail(Untouched), kThingSize);
}

// --- Order of each type, as a tree keeps it ---------------------------------

// Adds every key (value 0) in reverse order and expects the walk to give
// them back in the listed order; keys listed as equal to their predecessor
// collapse into one pair.
struct OrderCase {
  const char *name;
  type_code type;
  std::vector<AVLDupThingUnion> ascending;
  // Runs parallel to ascending, so both need the same length, and the first entry must be false
  // because it has no predecessor.
  std::vector<bool> equalToPrevious;
};

AVLDupThingUnion Int64Thing(int64 N) {
  AVLDupThingUnion T = {};
  T.int64Thing = N;
  return T;
}
AVLDupThingUnion FloatThing(float F) {
  AVLDupThingUnion T = {};
  T.floatThing = F;
  return T;
}
AVLDupThingUnion DoubleThing(double D) {
  AVLDupThingUnion T = {};
  T.doubleThing = D;
  return T;
}

struct ThingList {
  std::vector<AVLDupThingUnion> things;
  static bool Collect(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer, void *ExtraData) {
    // The copy is shallow: a long string's pointer still refers to the reported key's text. Read
    // the collected strings before the tree is freed.
    static_cast<ThingList *>(ExtraData)->things.push_back(*KeyPntr);
    return true;
  }
};

TEST(ThingOrder, EachTypeSortsAsDocumented) {
  using inspection::Int32Thing;
  const double Inf = std::numeric_limits<double>::infinity();
  const float FInf = std::numeric_limits<float>::infinity();
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const float FNaN = std::numeric_limits<float>::quiet_NaN();
  const std::string LongA(30, 'a');
  // Both zeros count as one key, and so do NaNs of either sign, which come after infinity. 1e-40f
  // and 5e-324 are subnormal and must stay apart from zero. Strings compare as unsigned bytes:
  // thirty 'a's precede "ab" because the second byte is smaller, and "\xff" comes last instead of
  // being taken as negative.
  std::vector<OrderCase> Cases = {
      {"int32",
       B_INT32_TYPE,
       {Int32Thing(INT32_MIN), Int32Thing(-1), Int32Thing(0), Int32Thing(1), Int32Thing(INT32_MAX)},
       {false, false, false, false, false}},
      {"int64",
       B_INT64_TYPE,
       {Int64Thing(INT64_MIN), Int64Thing(-1), Int64Thing(1), Int64Thing(INT64_MAX)},
       {false, false, false, false}},
      {"float",
       B_FLOAT_TYPE,
       {FloatThing(-FInf), FloatThing(-1.0f), FloatThing(-0.0f), FloatThing(0.0f),
        FloatThing(1e-40f), FloatThing(FInf), FloatThing(FNaN), FloatThing(-FNaN)},
       {false, false, false, true, false, false, false, true}},
      {"double",
       B_DOUBLE_TYPE,
       {DoubleThing(-Inf), DoubleThing(-1e308), DoubleThing(0.0), DoubleThing(-0.0),
        DoubleThing(5e-324), DoubleThing(Inf), DoubleThing(NaN), DoubleThing(-NaN)},
       {false, false, false, true, false, false, false, true}},
      {"string",
       B_STRING_TYPE,
       {StringThing(""), StringThing("A"), StringThing("B"), StringThing("a"),
        StringThing(LongA.c_str()), StringThing("ab"), StringThing("\xff")},
       {false, false, false, false, false, false, false}},
  };
  for (OrderCase &Case : Cases) {
    SCOPED_TRACE(Case.name);
    AVLDupTreePointer Tree = AVLDupAllocTree(Case.type, B_INT32_TYPE, nullptr, 0);
    ASSERT_NE(Tree, nullptr);
    const AVLDupThingUnion Zero = inspection::Int32Thing(0);
    // The test reads the index before decrementing it, so the unsigned counter visits 0 and then
    // stops without wrapping into the body. Adds of a key equal to a stored one must succeed too.
    for (size_t i = Case.ascending.size(); i-- > 0;) {
      ASSERT_TRUE(AVLDupAdd(Tree, &Case.ascending[i], &Zero));
    }
    ThingList Walk;
    ASSERT_TRUE(AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                              ThingList::Collect, &Walk));
    // In the float case, entries 3 and 7 are marked equal to their predecessors, so this becomes
    // {0, 1, 2, 4, 5, 6} and the walk must report six keys out of eight adds.
    std::vector<size_t> Expected;  // index of the first of each equal run
    for (size_t i = 0; i < Case.ascending.size(); i++) {
      if (Case.equalToPrevious[i]) continue;
      Expected.push_back(i);
    }
    ASSERT_EQ(Walk.things.size(), Expected.size());
    EXPECT_EQ(AVLDupGetTreeCount(Tree), Expected.size());
    for (size_t i = 0; i < Expected.size(); i++) {
      const AVLDupThingUnion &Want = Case.ascending[Expected[i]];
      const AVLDupThingUnion &Got = Walk.things[i];
      switch (Case.type) {
        case B_INT32_TYPE:
          EXPECT_EQ(Got.int32Thing, Want.int32Thing);
          break;
        case B_INT64_TYPE:
          EXPECT_EQ(Got.int64Thing, Want.int64Thing);
          break;
        case B_FLOAT_TYPE:
        case B_DOUBLE_TYPE: {
          double G = Case.type == B_FLOAT_TYPE ? Got.floatThing : Got.doubleThing;
          double W = Case.type == B_FLOAT_TYPE ? Want.floatThing : Want.doubleThing;
          // Either zero may be the one that was kept, as they compare equal. NaNs need their own
          // test because == is false for them.
          EXPECT_TRUE(G == W || (std::isnan(G) && std::isnan(W))) << G << " vs " << W;
          break;
        }
        default:
          EXPECT_STREQ(TextOf(Got), TextOf(Want));
      }
    }
    // The tree goes only after the comparisons, because the collected things may point at its
    // strings. The case's own strings are separate and are released next; inline ones may go
    // through the same call.
    AVLDupFreeTree(Tree);
    if (Case.type == B_STRING_TYPE) {
      AVLDupFreeThingArray(Case.ascending.data(), B_STRING_TYPE,
                           static_cast<int>(Case.ascending.size()));
    }
  }
}

bool Count(AVLDupThingConstPointer, AVLDupThingConstPointer, void *ExtraData) {
  ++*static_cast<int *>(ExtraData);
  return true;
}

TEST(ThingOrder, TheNullStringSortsBeforeTheEmptyString) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, nullptr, 0);
  ASSERT_NE(Tree, nullptr);
  const AVLDupThingUnion Empty = {};
  const AVLDupThingUnion Null = NullStringThing();
  ASSERT_TRUE(AVLDupAdd(Tree, &Empty, &Empty));
  // Ends given as a key alone include equal keys. If NULL and empty were equal, the first walk
  // would therefore find the stored pair and BeforeNull would be 1.
  int BeforeNull = 0, FromNull = 0, AtNull = 0;
  // No pair lies at or before the NULL key; the empty key lies after it.
  EXPECT_TRUE(
      AVLDupIterate(Tree, nullptr, nullptr, false, &Null, nullptr, false, Count, &BeforeNull));
  EXPECT_TRUE(
      AVLDupIterate(Tree, &Null, nullptr, false, nullptr, nullptr, false, Count, &FromNull));
  // Here the key matches and the values decide: the stored empty value sorts after the NULL value
  // that ends the range, so nothing is reported.
  EXPECT_TRUE(AVLDupIterate(Tree, &Empty, &Null, false, &Empty, &Null, true, Count, &AtNull));
  EXPECT_EQ(BeforeNull, 0);
  EXPECT_EQ(FromNull, 1);
  EXPECT_EQ(AtNull, 0);
  AVLDupFreeTree(Tree);
}

TEST(ThingOrder, NaNKeysAmongNumbersStayFindableAndDeletable) {
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  // Three of these are NaN and two are zero, leaving seven distinct keys. The index is stored as
  // the value, so all ten pairs differ and each has to be told apart by its value within an equal
  // run.
  const double Keys[] = {1.0, NaN, -2.0, std::numeric_limits<double>::infinity(), -0.0, -NaN,
                         3.5, 0.0, NaN,  -std::numeric_limits<double>::infinity()};
  AVLDupTreePointer Tree = AVLDupAllocTree(B_DOUBLE_TYPE, B_INT32_TYPE, nullptr, 0);
  ASSERT_NE(Tree, nullptr);
  for (int i = 0; i < 10; i++) {
    AVLDupThingUnion Key = DoubleThing(Keys[i]), Value = inspection::Int32Thing(i);
    ASSERT_TRUE(AVLDupAdd(Tree, &Key, &Value));
  }
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 10u);
  inspection::CheckStructure(Tree);
  for (int i = 0; i < 10; i++) {
    AVLDupThingUnion Key = DoubleThing(Keys[i]), Value = inspection::Int32Thing(i);
    int Found = 0;
    // Start and end are the same pair, both inclusive, which turns the range walk into an exact
    // lookup. It finds the pair only if NaN has a fixed place in the order; were NaN to compare
    // equal to every number, the search could take the wrong branch.
    EXPECT_TRUE(AVLDupIterate(Tree, &Key, &Value, true, &Key, &Value, true, Count, &Found));
    EXPECT_EQ(Found, 1) << "key " << Keys[i];
  }
  for (int i = 0; i < 10; i++) {
    AVLDupThingUnion Key = DoubleThing(Keys[i]), Value = inspection::Int32Thing(i);
    EXPECT_TRUE(AVLDupDelete(Tree, &Key, &Value)) << "key " << Keys[i];
    // The structure is checked after each delete, since removing a pair can rearrange nodes around
    // the NaN keys that remain, and later deletes depend on that order.
    inspection::CheckStructure(Tree);
  }
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  AVLDupFreeTree(Tree);
}

}  // namespace
