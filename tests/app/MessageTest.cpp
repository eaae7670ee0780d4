// BMessage: typed fields added, found, replaced and removed; failed lookups
// leave their output alone; copies are deep.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/app/Message.h"

namespace {

// The accessors of one value type. `In` is what Add and Replace take,
// `Out` what Find fills in.
template <typename In, typename Out>
struct Accessors {
  // Member pointers let one function test every type. Add and Replace take the same `In`, and a
  // call is written (message.*a.add)(...).
  status_t (BMessage::*add)(const char *, In);
  status_t (BMessage::*find)(const char *, Out *) const;
  // Has the same name in BMessage as `find`; the signature declared here picks the overload that
  // takes an index.
  status_t (BMessage::*findAt)(const char *, int32, Out *) const;
  status_t (BMessage::*replaceAt)(const char *, int32, In);
  // A member pointer carries no default arguments, so the index must always be passed.
  bool (BMessage::*has)(const char *, int32) const;
};

// Runs every lookup and change on a field of one type. values[0] and
// values[1] are stored, values[2] replaces values[1] (each differs from its
// neighbour); `untouched` differs from all and fills an output before a
// lookup that must fail.
template <typename In, typename Out>
void CheckFieldType(type_code type, Accessors<In, Out> a, std::array<Out, 3> values,
                    Out untouched) {
  // Holds two fields throughout: "field" with the values under test, and "raw" as a field of the
  // wrong type.
  BMessage message(PLATFORM_FOUR_CHAR('t', 'y', 'p', 'e'));
  ASSERT_EQ((message.*a.add)("field", values[0]), B_OK);
  ASSERT_EQ((message.*a.add)("field", values[1]), B_OK);
  // Exists to provoke B_BAD_TYPE: its name is found, but its type matches none of the accessors.
  ASSERT_EQ(message.AddData("raw", B_RAW_TYPE, "x", 1), B_OK);

  type_code foundType = 0;
  int32 count = 0;
  EXPECT_EQ(message.GetInfo("field", &foundType, &count), B_OK);
  EXPECT_EQ(foundType, type);
  // Adding twice under one name makes one field with two values, not two fields.
  EXPECT_EQ(count, 2);

  // Starts from a value that differs from values[0], so a lookup that reports success without
  // writing is noticed.
  Out out = untouched;
  EXPECT_EQ((message.*a.find)("field", &out), B_OK);
  EXPECT_EQ(out, values[0]);
  EXPECT_EQ((message.*a.findAt)("field", 1, &out), B_OK);
  EXPECT_EQ(out, values[1]);

  // Failures, each leaving the output as it was.
  struct Failure {
    const char *name;
    int32 index;
    status_t expected;
  };
  // "field" holds indices 0 and 1, so 2 is the first one past the end. The other cases are a
  // negative index, an unknown name, a field of another type and no name at all.
  for (const Failure &failure :
       {Failure{"field", 2, B_BAD_INDEX}, Failure{"field", -1, B_BAD_INDEX},
        Failure{"missing", 0, B_NAME_NOT_FOUND}, Failure{"raw", 0, B_BAD_TYPE},
        Failure{NULL, 0, B_BAD_VALUE}}) {
    SCOPED_TRACE(failure.name != NULL ? failure.name : "NULL name");
    // Reset for each case, so that a stray write in one cannot hide or cause a failure in the
    // next.
    out = untouched;
    EXPECT_EQ((message.*a.findAt)(failure.name, failure.index, &out), failure.expected);
    EXPECT_EQ(out, untouched);
  }
  // Name and index are valid here, so the missing output alone is what gets refused.
  EXPECT_EQ((message.*a.findAt)("field", 0, NULL), B_BAD_VALUE);
  EXPECT_EQ((message.*a.find)("field", NULL), B_BAD_VALUE);

  // Adding under a name of another type, or without a name.
  EXPECT_EQ((message.*a.add)("raw", values[0]), B_BAD_TYPE);
  // A field has one type for all its values, and a refused add leaves it as it was: the later
  // checks still find "raw" with its old type.
  EXPECT_EQ((message.*a.add)(NULL, values[0]), B_BAD_VALUE);

  EXPECT_TRUE((message.*a.has)("field", 1));
  // Has answers for one index and one type. "field" has no third value, "raw" has another type,
  // and a NULL name is simply not there.
  EXPECT_FALSE((message.*a.has)("field", 2));
  EXPECT_FALSE((message.*a.has)("raw", 0));
  EXPECT_FALSE((message.*a.has)(NULL, 0));

  EXPECT_EQ((message.*a.replaceAt)("field", 1, values[2]), B_OK);
  EXPECT_EQ((message.*a.findAt)("field", 1, &out), B_OK);
  EXPECT_EQ(out, values[2]);
  // Replacing index 1 must leave its neighbour alone.
  EXPECT_EQ((message.*a.findAt)("field", 0, &out), B_OK);
  EXPECT_EQ(out, values[0]);
  // Index 2 equals the number of values, and Replace does not append there. Nor does it create a
  // missing field or change the type of an existing one.
  EXPECT_EQ((message.*a.replaceAt)("field", 2, values[2]), B_BAD_INDEX);
  EXPECT_EQ((message.*a.replaceAt)("missing", 0, values[2]), B_NAME_NOT_FOUND);
  EXPECT_EQ((message.*a.replaceAt)("raw", 0, values[2]), B_BAD_TYPE);
  EXPECT_EQ((message.*a.replaceAt)(NULL, 0, values[2]), B_BAD_VALUE);
}

TEST(Message, EveryValueTypeAddsFindsAndReplaces) {
  // Supplies distinct addresses for the pointer case; the ints themselves are never read.
  int anchor[3];
  {
    SCOPED_TRACE("int8");
    // The limits of the type are used here and for the other integers, so a value that passes
    // through a narrower or unsigned type comes back changed.
    CheckFieldType<int8, int8>(B_INT8_TYPE,
                               {&BMessage::AddInt8, &BMessage::FindInt8, &BMessage::FindInt8,
                                &BMessage::ReplaceInt8, &BMessage::HasInt8},
                               {-128, 127, 5}, 99);
  }
  {
    SCOPED_TRACE("int16");
    CheckFieldType<int16, int16>(B_INT16_TYPE,
                                 {&BMessage::AddInt16, &BMessage::FindInt16, &BMessage::FindInt16,
                                  &BMessage::ReplaceInt16, &BMessage::HasInt16},
                                 {-32768, 32767, 0}, 99);
  }
  {
    SCOPED_TRACE("int32");
    CheckFieldType<int32, int32>(B_INT32_TYPE,
                                 {&BMessage::AddInt32, &BMessage::FindInt32, &BMessage::FindInt32,
                                  &BMessage::ReplaceInt32, &BMessage::HasInt32},
                                 {INT32_MIN, INT32_MAX, 0}, 12345);
  }
  {
    SCOPED_TRACE("int64");
    // INT64_MIN and INT64_MAX do not survive a trip through 32 bits or through a double.
    CheckFieldType<int64, int64>(B_INT64_TYPE,
                                 {&BMessage::AddInt64, &BMessage::FindInt64, &BMessage::FindInt64,
                                  &BMessage::ReplaceInt64, &BMessage::HasInt64},
                                 {INT64_MIN, INT64_MAX, 1}, 12345);
  }
  {
    SCOPED_TRACE("float");
    // Exact comparison is right for float and double here: the values are stored and read back
    // without arithmetic.
    CheckFieldType<float, float>(B_FLOAT_TYPE,
                                 {&BMessage::AddFloat, &BMessage::FindFloat, &BMessage::FindFloat,
                                  &BMessage::ReplaceFloat, &BMessage::HasFloat},
                                 {-1.5f, 3.25e30f, 0.0f}, 42.0f);
  }
  {
    SCOPED_TRACE("double");
    CheckFieldType<double, double>(
        B_DOUBLE_TYPE,
        {&BMessage::AddDouble, &BMessage::FindDouble, &BMessage::FindDouble,
         &BMessage::ReplaceDouble, &BMessage::HasDouble},
        {-1e300, 2.5, 0.0}, 42.0);
  }
  {
    SCOPED_TRACE("bool");
    // With two possible values, `untouched` has to equal values[1]. It still differs from
    // values[0], so the first lookup and a stray write of the value at index 0 are noticed.
    CheckFieldType<bool, bool>(B_BOOL_TYPE,
                               {&BMessage::AddBool, &BMessage::FindBool, &BMessage::FindBool,
                                &BMessage::ReplaceBool, &BMessage::HasBool},
                               {true, false, true}, false);
  }
  {
    SCOPED_TRACE("pointer");
    // The one case where `In` and `Out` differ: pointers go in as const void * and come out as
    // void *. NULL is an ordinary value to store here, unlike a NULL name or output.
    CheckFieldType<const void *, void *>(
        B_POINTER_TYPE,
        {&BMessage::AddPointer, &BMessage::FindPointer, &BMessage::FindPointer,
         &BMessage::ReplacePointer, &BMessage::HasPointer},
        {&anchor[0], &anchor[1], NULL}, &anchor[2]);
  }
  {
    SCOPED_TRACE("point");
    CheckFieldType<BPoint, BPoint>(B_POINT_TYPE,
                                   {&BMessage::AddPoint, &BMessage::FindPoint, &BMessage::FindPoint,
                                    &BMessage::ReplacePoint, &BMessage::HasPoint},
                                   {BPoint(1, 2), BPoint(-3.5f, 4), BPoint()}, BPoint(9, 9));
  }
  {
    SCOPED_TRACE("rect");
    // Includes a default-constructed rect and one with negative coordinates, which have to come
    // back unchanged.
    CheckFieldType<BRect, BRect>(B_RECT_TYPE,
                                 {&BMessage::AddRect, &BMessage::FindRect, &BMessage::FindRect,
                                  &BMessage::ReplaceRect, &BMessage::HasRect},
                                 {BRect(0, 0, 99, 49), BRect(), BRect(-1, -2, 3, 4)},
                                 BRect(7, 7, 8, 8));
  }
}

TEST(Message, StringsAreCopiedAndStayValidWhileTheMessageLives) {
  BMessage message;
  std::string source = "first text, long enough to live on the heap";
  ASSERT_EQ(message.AddString("text", source.c_str()), B_OK);
  // Same length, so the characters are overwritten in place: a message that had kept the pointer
  // would now read a row of x.
  source.assign(source.size(), 'x');  // the message keeps its own copy

  const char *first = NULL;
  ASSERT_EQ(message.FindString("text", &first), B_OK);
  EXPECT_STREQ(first, "first text, long enough to live on the heap");
  // Short texts get their own check because a std::string may keep them inside the object, where
  // moving the object would move the characters too.
  const char *shortOne = NULL;
  ASSERT_EQ(message.AddString("text", "short"), B_OK);
  ASSERT_EQ(message.FindString("text", 1, &shortOne), B_OK);
  // Adds 100 more texts, the first of them empty, and 100 more fields, enough to make growing
  // containers reallocate.
  for (int i = 0; i < 100; ++i) {  // more values and fields do not move earlier ones
    message.AddString("text", std::string(i, 'y'));
    message.AddInt32(("field" + std::to_string(i)).c_str(), i);
  }
  EXPECT_STREQ(first, "first text, long enough to live on the heap");
  EXPECT_STREQ(shortOne, "short");

  // This overload copies the text into the caller's string, so the result does not depend on the
  // message staying alive.
  std::string copied = "unchanged";
  EXPECT_EQ(message.FindString("text", 1, &copied), B_OK);
  EXPECT_EQ(copied, "short");
  copied = "unchanged";
  // Neither a bad index nor a field of another type may clear the caller's string.
  EXPECT_EQ(message.FindString("text", 500, &copied), B_BAD_INDEX);
  EXPECT_EQ(message.FindString("field0", &copied), B_BAD_TYPE);
  EXPECT_EQ(copied, "unchanged");
  // The casts choose between the two output overloads, which a bare NULL would leave ambiguous.
  EXPECT_EQ(message.FindString("text", (std::string *)NULL), B_BAD_VALUE);
  EXPECT_EQ(message.FindString("text", (const char **)NULL), B_BAD_VALUE);

  EXPECT_EQ(message.AddString("text", (const char *)NULL), B_BAD_VALUE);
  EXPECT_EQ(message.AddString(NULL, "text"), B_BAD_VALUE);
  // An empty text is a value like the others; only a NULL text is refused.
  EXPECT_EQ(message.AddString("empty", ""), B_OK);
  const char *empty = NULL;
  EXPECT_EQ(message.FindString("empty", &empty), B_OK);
  EXPECT_STREQ(empty, "");

  // `shortOne` is not read after this point: its text is the one being replaced.
  EXPECT_EQ(message.ReplaceString("text", 1, "replaced"), B_OK);
  EXPECT_EQ(message.FindString("text", 1, &copied), B_OK);
  EXPECT_EQ(copied, "replaced");
  EXPECT_EQ(message.ReplaceString("text", (const char *)NULL), B_BAD_VALUE);
  EXPECT_EQ(message.ReplaceString("field0", "x"), B_BAD_TYPE);
  // Two texts plus the 100 from the loop make 102, so 101 is the last index. The replacement did
  // not add one.
  EXPECT_TRUE(message.HasString("text", 101));
  EXPECT_FALSE(message.HasString("text", 102));
}

TEST(Message, NestedMessagesAreCopiedInAndOut) {
  BMessage inner(PLATFORM_FOUR_CHAR('i', 'n', 'n', 'r'));
  inner.AddInt32("depth", 1);
  BMessage outer(PLATFORM_FOUR_CHAR('o', 'u', 't', 'r'));
  ASSERT_EQ(outer.AddMessage("inner", &inner), B_OK);
  inner.ReplaceInt32("depth", 2);  // after adding: the stored copy keeps 1

  // Begins with another `what`, so the lookup has to bring over the command as well as the fields.
  BMessage found(PLATFORM_FOUR_CHAR('o', 'l', 'd', ' '));
  ASSERT_EQ(outer.FindMessage("inner", &found), B_OK);
  EXPECT_EQ(found.what, inner.what);
  int32 depth = 0;
  EXPECT_EQ(found.FindInt32("depth", &depth), B_OK);
  EXPECT_EQ(depth, 1);

  // Out of the message as on the way in, the nested message is a copy, so the stored depth stays
  // 1.
  found.ReplaceInt32("depth", 3);  // changing what was found changes nothing stored
  BMessage again;
  ASSERT_EQ(outer.FindMessage("inner", &again), B_OK);
  EXPECT_EQ(again.FindInt32("depth", &depth), B_OK);
  EXPECT_EQ(depth, 1);

  // A failed lookup must leave both the command and the empty field list of its output alone.
  BMessage untouched(77);
  EXPECT_EQ(outer.FindMessage("inner", 1, &untouched), B_BAD_INDEX);
  EXPECT_EQ(outer.FindMessage("missing", &untouched), B_NAME_NOT_FOUND);
  EXPECT_EQ(untouched.what, 77u);
  EXPECT_TRUE(untouched.IsEmpty());
  EXPECT_EQ(outer.AddMessage("inner", NULL), B_BAD_VALUE);
  EXPECT_EQ(outer.FindMessage("inner", NULL), B_BAD_VALUE);
  EXPECT_EQ(outer.ReplaceMessage("inner", &inner), B_OK);
  // `again` still holds depth 1 from before. Reading 2 at index 0 shows that its old contents were
  // replaced, not added to.
  EXPECT_EQ(outer.FindMessage("inner", &again), B_OK);
  EXPECT_EQ(again.FindInt32("depth", &depth), B_OK);
  EXPECT_EQ(depth, 2);
  EXPECT_TRUE(outer.HasMessage("inner"));

  const void *data = NULL;
  ssize_t size = 0;
  // Nested messages go through AddMessage and FindMessage only: the raw calls refuse
  // B_MESSAGE_TYPE in both directions, even though the type named here is the stored one.
  EXPECT_EQ(outer.FindData("inner", B_MESSAGE_TYPE, &data, &size), B_BAD_TYPE);
  EXPECT_EQ(outer.AddData("raw message", B_MESSAGE_TYPE, "x", 1), B_BAD_TYPE);
}

TEST(Message, CopiesAreDeep) {
  BMessage original(PLATFORM_FOUR_CHAR('o', 'r', 'i', 'g'));
  original.AddInt32("number", 1);
  original.AddString("text", "one");
  original.AddRect("frame", BRect(0, 0, 9, 9));
  BMessage nested(5);
  nested.AddString("text", "nested");
  original.AddMessage("nested", &nested);

  BMessage copy(original);
  BMessage assigned(99);
  // Has no counterpart in `original`, so it must be gone after the assignment: assigning replaces
  // the fields and does not merge them.
  assigned.AddBool("old field", true);
  assigned = original;
  // Every kind of change is made to both copies, and then the original is checked for traces of
  // it. Shared storage would show up there as the number 2, the text "two" or a missing frame.
  for (BMessage *changed : {&copy, &assigned}) {
    EXPECT_EQ(changed->what, original.what);
    EXPECT_FALSE(changed->HasBool("old field"));
    changed->ReplaceInt32("number", 2);
    changed->ReplaceString("text", "two");
    changed->RemoveName("frame");
    // Gives the copies a second number, so their values are 2 and 3 while the original still has
    // one.
    changed->AddInt32("number", 3);
    BMessage other(6);
    changed->ReplaceMessage("nested", &other);
  }

  int32 number = 0;
  const char *text = NULL;
  type_code type = 0;
  int32 count = 0;
  EXPECT_EQ(original.FindInt32("number", &number), B_OK);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(original.GetInfo("number", &type, &count), B_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(original.FindString("text", &text), B_OK);
  EXPECT_STREQ(text, "one");
  EXPECT_TRUE(original.HasRect("frame"));
  BMessage foundNested;
  EXPECT_EQ(original.FindMessage("nested", &foundNested), B_OK);
  EXPECT_EQ(foundNested.what, 5u);

  // An assignment that emptied its target before copying would lose everything here. Index 1 holds
  // the 3 added in the loop.
  assigned = assigned;  // self-assignment keeps everything
  EXPECT_EQ(assigned.FindInt32("number", 1, &number), B_OK);
  EXPECT_EQ(number, 3);
}

TEST(Message, RemovesEmptiesAndDescribesItsFields) {
  BMessage message(PLATFORM_FOUR_CHAR('k', 'e', 'e', 'p'));
  EXPECT_TRUE(message.IsEmpty());
  message.AddInt32("a", 1);
  message.AddInt32("a", 2);
  message.AddString("b", "text");
  message.AddInt32("c", 3);
  EXPECT_FALSE(message.IsEmpty());
  EXPECT_EQ(message.CountNames(), 3);
  // Counts names, not values: "a" and "c" are the int32 fields, although "a" holds two numbers.
  EXPECT_EQ(message.CountNames(B_INT32_TYPE), 2);
  EXPECT_EQ(message.CountNames(B_FLOAT_TYPE), 0);

  // Fields by index, in the order their names were first added.
  const char *name = NULL;
  type_code type = 0;
  int32 count = 0;
  EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 1, &name, &type, &count), B_OK);
  EXPECT_STREQ(name, "b");
  EXPECT_EQ(type, (type_code)B_STRING_TYPE);
  EXPECT_EQ(count, 1);
  // The index runs over the fields of the requested type only. Among the int32 fields "a" is 0 and
  // "c" is 1, so "b" is passed over.
  EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 1, &name, &type, &count), B_OK);
  EXPECT_STREQ(name, "c");
  name = "unchanged";
  EXPECT_EQ(message.GetInfo(B_INT32_TYPE, 2, &name, &type, &count), B_BAD_INDEX);
  EXPECT_EQ(message.GetInfo(B_ANY_TYPE, -1, &name, &type, &count), B_BAD_INDEX);
  EXPECT_STREQ(name, "unchanged");
  // Unlike the type output in the next check, the name output is required when asking by index.
  EXPECT_EQ(message.GetInfo(B_ANY_TYPE, 0, NULL, &type, &count), B_BAD_VALUE);
  EXPECT_EQ(message.GetInfo("a", NULL, &count), B_OK);  // outputs are optional
  EXPECT_EQ(count, 2);
  // Cleared so that the check below can tell whether the failing calls wrote to it.
  type = 0;
  EXPECT_EQ(message.GetInfo("missing", &type, &count), B_NAME_NOT_FOUND);
  EXPECT_EQ(message.GetInfo(NULL, &type, &count), B_BAD_VALUE);
  EXPECT_EQ(type, 0u);

  // The values after the removed one move down: 2 goes from index 1 to index 0, which makes index
  // 1 invalid.
  EXPECT_EQ(message.RemoveData("a", 0), B_OK);
  int32 value = 0;
  EXPECT_EQ(message.FindInt32("a", &value), B_OK);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(message.RemoveData("a", 1), B_BAD_INDEX);
  EXPECT_EQ(message.RemoveData("a", 0), B_OK);  // the last value takes the field with it
  EXPECT_FALSE(message.HasData("a", B_ANY_TYPE));
  EXPECT_EQ(message.RemoveData("a"), B_NAME_NOT_FOUND);
  EXPECT_EQ(message.RemoveName("b"), B_OK);
  EXPECT_EQ(message.RemoveName("b"), B_NAME_NOT_FOUND);
  EXPECT_EQ(message.RemoveName(NULL), B_BAD_VALUE);
  // Only "c" is left.
  EXPECT_EQ(message.CountNames(), 1);

  EXPECT_EQ(message.MakeEmpty(), B_OK);
  EXPECT_TRUE(message.IsEmpty());
  // MakeEmpty removes the fields and keeps the command.
  EXPECT_EQ(message.what, PLATFORM_FOUR_CHAR('k', 'e', 'e', 'p'));
  message.AddInt32("a", 9);  // usable again, with any type for the old names
  // "b" held a string before; once emptied, the message remembers no type for it.
  EXPECT_EQ(message.AddFloat("b", 1.0f), B_OK);
}

TEST(Message, RawDataIsCheckedAndKeptByteForByte) {
  BMessage message;
  // The zeros inside would cut the data short if its length were taken as that of a C string.
  const char bytes[] = {'a', 0, 'b', 0, 'c'};
  ASSERT_EQ(message.AddData("raw", B_RAW_TYPE, bytes, sizeof bytes), B_OK);
  // NULL is accepted when the size is 0, and the empty value still takes an index of its own.
  ASSERT_EQ(message.AddData("raw", B_RAW_TYPE, NULL, 0), B_OK);
  const void *data = NULL;
  ssize_t size = 0;
  ASSERT_EQ(message.FindData("raw", B_RAW_TYPE, &data, &size), B_OK);
  ASSERT_EQ(size, (ssize_t)sizeof bytes);
  EXPECT_EQ(memcmp(data, bytes, sizeof bytes), 0);
  // B_ANY_TYPE skips the type check in a lookup; the refusals below show that it cannot be stored.
  EXPECT_EQ(message.FindData("raw", B_ANY_TYPE, 1, &data, &size), B_OK);
  EXPECT_EQ(size, 0);
  // The size output is required: without it the caller could not tell how far the data reaches.
  EXPECT_EQ(message.FindData("raw", B_RAW_TYPE, &data, NULL), B_BAD_VALUE);

  struct Refusal {
    type_code type;
    const void *data;
    ssize_t size;
    status_t expected;
  };
  const int32 number = 5;
  // An int32 needs exactly its 4 bytes, NULL goes with size 0 only, and a negative size is never
  // valid.
  for (const Refusal &refusal : {
           Refusal{B_INT32_TYPE, &number, 2, B_BAD_VALUE},  // wrong size for the type
           Refusal{B_INT32_TYPE, NULL, 4, B_BAD_VALUE},
           Refusal{B_RAW_TYPE, bytes, -1, B_BAD_VALUE},
           Refusal{B_MESSAGE_TYPE, bytes, 1, B_BAD_TYPE},
           Refusal{B_ANY_TYPE, bytes, 1, B_BAD_TYPE},
       }) {
    EXPECT_EQ(message.AddData("refused", refusal.type, refusal.data, refusal.size),
              refusal.expected);
  }
  // A refused add must not leave an empty field behind under the new name.
  EXPECT_FALSE(message.HasData("refused", B_ANY_TYPE));

  // A bool stored from an arbitrary byte reads as true, not as garbage.
  const uint8 seven = 7;
  // Copying the byte 7 straight into a bool would be undefined behaviour in C++, so it has to be
  // turned into a proper true on the way.
  ASSERT_EQ(message.AddData("flag", B_BOOL_TYPE, &seven, 1), B_OK);
  bool flag = false;
  EXPECT_EQ(message.FindBool("flag", &flag), B_OK);
  EXPECT_TRUE(flag);

  // A text stored without its terminator still reads as a terminated string.
  ASSERT_EQ(message.AddData("text", B_STRING_TYPE, "abc", 3), B_OK);
  // Three bytes were handed over, so the terminator read here has to come from the message.
  const char *text = NULL;
  EXPECT_EQ(message.FindString("text", &text), B_OK);
  EXPECT_STREQ(text, "abc");
}

TEST(Message, PrintsItsFields) {
  BMessage inner(PLATFORM_FOUR_CHAR('i', 'n', 'n', 'r'));
  // Placed in the inner message, so finding it in the output shows that printing goes down into
  // nested messages.
  inner.AddBool("flag", true);
  BMessage message(PLATFORM_FOUR_CHAR('_', 'Q', 'R', 'Q'));
  message.AddInt32("count", -7);
  message.AddString("label", "hello");
  message.AddPoint("where", BPoint(1, 2));
  message.AddMessage("inner", &inner);
  // Redirects stdout until GetCapturedStdout; a failure message in between would end up in the
  // captured text.
  testing::internal::CaptureStdout();
  message.PrintToStream();
  const std::string printed = testing::internal::GetCapturedStdout();
  // Looks for pieces, so indentation and line order may change freely. The pieces themselves are
  // fixed: the command in quotes, name[index], the type, and coordinates with two decimals, so
  // that 1 prints as 1.00.
  for (const char *expected : {"'_QRQ'", "count[0] = int32(-7)", "label[0] = string(\"hello\")",
                               "where[0] = BPoint(1.00, 2.00)", "'innr'", "flag[0] = bool(true)"})
    EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in\n" << printed;
}

}  // namespace
