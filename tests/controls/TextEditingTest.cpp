// The text field's editing rules on their own: boundaries of UTF-8 code
// points, word selection and what a one-line field accepts.

#include <gtest/gtest.h>

#include "platform/interface/TextEditing.h"

namespace controls_test {
namespace {

using interface_private::TextEditing;

TEST(TextEditingTest, OffsetsNeverFallInsideACharacter) {
  TextEditing editing;
  editing.SetText("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");  // a é € 😀 z
  // Every byte offset is moved back to the start of its character.
  const int32 expected[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11};
  for (int32 offset = 0; offset <= 11; ++offset) {
    EXPECT_EQ(editing.Boundary(offset), expected[offset]) << offset;
  }
  EXPECT_EQ(editing.Boundary(-5), 0);
  EXPECT_EQ(editing.Boundary(99), 11);
  EXPECT_EQ(editing.NextBoundary(1), 3);
  EXPECT_EQ(editing.NextBoundary(2), 3);  // from inside é: the end of é
  EXPECT_EQ(editing.PreviousBoundary(10), 6);
  editing.Select(2, 8);
  EXPECT_EQ(editing.SelectionStart(), 1);
  EXPECT_EQ(editing.SelectionEnd(), 6);
  EXPECT_EQ(editing.SelectedText(), "\xC3\xA9\xE2\x82\xAC");
}

struct WordCase {
  int32 offset;
  int32 start, end;
};

TEST(TextEditingTest, SelectsTheWordSpaceRunOrSignAtAnOffset) {
  TextEditing editing;
  editing.SetText("key_1  grüße, x");
  const WordCase cases[] = {
      {0, 0, 5},                // "key_1"
      {4, 0, 5},    {5, 5, 7},  // the two spaces
      {9, 7, 14},               // "grüße" (7 bytes with ü and ß)
      {14, 14, 15},             // ","
      {17, 16, 17},             // "x", also at the very end
      {16, 16, 17},
  };
  for (const WordCase &test : cases) {
    editing.SelectWordAt(test.offset);
    EXPECT_EQ(editing.SelectionStart(), test.start) << test.offset;
    EXPECT_EQ(editing.SelectionEnd(), test.end) << test.offset;
  }
}

TEST(TextEditingTest, OneLineFieldsTakeValidTextOnOneLine) {
  EXPECT_EQ(TextEditing::SingleLine("two\r\nlines\nand\ta tab"), "two lines and a tab");
  EXPECT_EQ(TextEditing::SingleLine(std::string("bell\x07 nul\0end", 13)), "bell nulend");
  // An invalid byte becomes the replacement character, whole.
  EXPECT_EQ(TextEditing::SingleLine("a\xFF"
                                    "b"),
            "a\xEF\xBF\xBD"
            "b");
  // The control characters beyond ASCII too: NEL (U+0085) breaks a line,
  // CSI (U+009B) is dropped; the letters around them stay.
  EXPECT_EQ(TextEditing::SingleLine("a\xC2\x85"
                                    "b\xC2\x9B"
                                    "c\xC2\xA0"
                                    "d"),
            "a b"
            "c\xC2\xA0"
            "d");
  TextEditing editing;
  editing.Insert("caf\xC3");  // a sequence cut short
  EXPECT_EQ(editing.Text(), "caf\xEF\xBF\xBD");
  EXPECT_EQ(editing.Caret(), editing.Length());
}

}  // namespace
}  // namespace controls_test
