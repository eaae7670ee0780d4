// The text field's editing rules on their own: cursor positions between
// user-perceived characters, word selection and what a one-line field
// accepts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/interface/TextEditing.h"
#include "platform/interface/TextLayout.h"

namespace controls_test {
namespace {

using interface_private::TextEditing;
using interface_private::TextLayout;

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

// A text typed piece by piece, the cursor positions it has, and whether
// its line runs right to left (where Left moves forward in the text).
struct ClusterCase {
  const char *name;
  std::vector<std::string> typed;
  std::vector<int32> stops;
  bool rightToLeft = false;
};

const ClusterCase kClusters[] = {
    // e, then U+0301 COMBINING ACUTE ACCENT: one é.
    {"e + acute", {"a", "e", "\xCC\x81"}, {0, 1, 4}},
    // U+1F44D THUMBS UP, then U+1F3FD its medium skin tone.
    {"thumbs up + skin tone", {"\xF0\x9F\x91\x8D", "\xF0\x9F\x8F\xBD"}, {0, 8}},
    // U+1F1E9 U+1F1EA: the flag of Germany.
    {"flag", {"\xF0\x9F\x87\xA9", "\xF0\x9F\x87\xAA", "x"}, {0, 8, 9}},
    // "سلام": sīn, lām, alif, mīm; lām and alif are drawn as one ligature.
    {"lam-alif", {"\xD8\xB3", "\xD9\x84", "\xD8\xA7", "\xD9\x85"}, {0, 2, 6, 8}, true},
};

TEST(TextEditingTest, TheCaretStepsOverUserPerceivedCharacters) {
  for (const ClusterCase &test : kClusters) {
    SCOPED_TRACE(test.name);
    TextEditing editing;
    for (const std::string &piece : test.typed) editing.Insert(piece);
    // Forward is the arrow that points the way the line runs; each press
    // moves one stop (a bounded number of presses: a caret that sticks
    // fails instead of hanging).
    auto forward = [&] { test.rightToLeft ? editing.Left(false) : editing.Right(false); };
    auto backward = [&] { test.rightToLeft ? editing.Right(false) : editing.Left(false); };
    std::vector<int32> ahead{0};
    editing.Home(false);
    for (size_t i = 1; i < test.stops.size(); ++i) {
      forward();
      ahead.push_back(editing.Caret());
    }
    EXPECT_EQ(ahead, test.stops);
    std::vector<int32> back{editing.Length()};
    for (size_t i = 1; i < test.stops.size(); ++i) {
      backward();
      back.insert(back.begin(), editing.Caret());
    }
    EXPECT_EQ(back, test.stops);
  }
}

// In mixed-direction text the arrows move the caret across the screen the
// way they point, one cursor position at a time, whatever the order of the
// characters in the text: each press to the right puts the caret further
// right (as it is drawn), each to the left further left. Home and End go
// to the ends of the line: the end it starts at and the other one.
TEST(TextEditingTest, TheArrowsMoveTheCaretAcrossTheScreenInMixedDirectionText) {
  const struct {
    const char *name;
    std::string text;
    bool rightToLeft;              // the line runs right to left
    std::vector<int32> rightward;  // the carets from the line's left end
  } kCases[] = {
      // "abc שלום": the Hebrew word is drawn reversed at the right.
      {"Latin, then Hebrew",
       "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
       false,
       {0, 1, 2, 3, 4, 10, 8, 6, 12}},
      {"Hebrew between Latin",
       "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def",
       false,
       {0, 1, 2, 3, 4, 10, 8, 6, 12, 13, 14, 15, 16}},
      // "שלום abc": a line that starts at the right.
      {"Hebrew, then Latin",
       "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc",
       true,
       {12, 10, 11, 9, 8, 6, 4, 2, 0}},
  };
  for (const auto &test : kCases) {
    SCOPED_TRACE(test.name);
    TextEditing editing;
    editing.SetText(test.text);
    const float width = TextLayout::Width(editing.Font(), test.text);
    auto caretX = [&] { return TextLayout::CaretX(editing.Font(), test.text, editing.Caret()); };
    // Home and End: the line's two ends on the screen.
    editing.Home(false);
    EXPECT_FLOAT_EQ(caretX(), test.rightToLeft ? width : 0) << "Home";
    editing.End(false);
    EXPECT_FLOAT_EQ(caretX(), test.rightToLeft ? 0 : width) << "End";
    // From the left end to the right end, and back.
    test.rightToLeft ? editing.End(false) : editing.Home(false);
    std::vector<int32> rightward{editing.Caret()};
    for (size_t i = 1; i < test.rightward.size(); ++i) {
      const float before = caretX();
      editing.Right(false);
      rightward.push_back(editing.Caret());
      EXPECT_GT(caretX(), before) << "press " << i << " did not move right";
    }
    EXPECT_EQ(rightward, test.rightward);
    editing.Right(false);
    EXPECT_EQ(editing.Caret(), test.rightward.back()) << "moved past the right end";
    std::vector<int32> leftward{editing.Caret()};
    for (size_t i = 1; i < test.rightward.size(); ++i) {
      editing.Left(false);
      leftward.insert(leftward.begin(), editing.Caret());
    }
    EXPECT_EQ(leftward, test.rightward);
    // With Shift the selection grows the way the caret goes.
    editing.Right(true);
    editing.Right(true);
    EXPECT_EQ(editing.SelectionStart(), std::min(test.rightward[0], test.rightward[2]));
    EXPECT_EQ(editing.SelectionEnd(), std::max(test.rightward[0], test.rightward[2]));
  }
}

// Backspace takes one character where Pango's rules say the user expects
// that (an Indic vowel sign or virama, an Arabic haraka: the letter it
// belongs to stays), and a whole user-perceived character elsewhere.
TEST(TextEditingTest, BackspaceTakesAVowelSignOrAHarakaAloneAndOtherCharactersWhole) {
  const struct {
    const char *name;
    std::string text;
    std::vector<std::string> after;  // the text after each Backspace
  } kCases[] = {
      // "नमस्ते": na, ma, sa + virama + ta + the vowel sign e.
      {"Devanagari",
       "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
       {"\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4",
        "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8",
        "\xE0\xA4\xA8\xE0\xA4\xAE"}},
      // "بَيْت": beh + fatha, yeh + sukun, teh.
      {"Arabic with harakat",
       "\xD8\xA8\xD9\x8E\xD9\x8A\xD9\x92\xD8\xAA",
       {"\xD8\xA8\xD9\x8E\xD9\x8A\xD9\x92", "\xD8\xA8\xD9\x8E\xD9\x8A", "\xD8\xA8\xD9\x8E",
        "\xD8\xA8", ""}},
      // A thumbs up with its skin tone, and a flag, go whole.
      {"emoji",
       "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
       {"a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "a", ""}},
      {"Latin", "ab", {"a", ""}},
  };
  for (const auto &test : kCases) {
    SCOPED_TRACE(test.name);
    TextEditing editing;
    editing.SetText(test.text);
    for (const std::string &expected : test.after) {
      ASSERT_TRUE(editing.Backspace());
      EXPECT_EQ(editing.Text(), expected);
      EXPECT_EQ(editing.Caret(), static_cast<int32>(expected.size()));
    }
  }
}

TEST(TextEditingTest, BackspaceAndDeleteEraseAWholeCharacter) {
  for (const ClusterCase &test : kClusters) {
    SCOPED_TRACE(test.name);
    TextEditing editing;
    for (const std::string &piece : test.typed) editing.Insert(piece);
    const std::string typed = editing.Text();
    const int32 last = test.stops[test.stops.size() - 2];
    ASSERT_TRUE(editing.Backspace());
    EXPECT_EQ(editing.Text(), typed.substr(0, last));
    EXPECT_EQ(editing.Caret(), last);
    editing.SetText(typed);
    editing.Home(false);
    ASSERT_TRUE(editing.Delete());
    EXPECT_EQ(editing.Text(), typed.substr(test.stops[1]));
    EXPECT_EQ(editing.Caret(), 0);
  }
}

TEST(TextEditingTest, ADoubleClickSelectsAWordOfAnyScript) {
  TextEditing editing;
  // "سلام عليكم" and "שלום": words of two right-to-left scripts.
  editing.SetText(
      "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85 "
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
  const WordCase cases[] = {{2, 0, 8}, {8, 8, 9}, {12, 9, 19}, {22, 20, 28}};
  for (const WordCase &test : cases) {
    editing.SelectWordAt(test.offset);
    EXPECT_EQ(editing.SelectionStart(), test.start) << test.offset;
    EXPECT_EQ(editing.SelectionEnd(), test.end) << test.offset;
  }
  editing.MoveCaretTo(0, false);
  editing.WordRight(false);
  EXPECT_EQ(editing.Caret(), 8);
  editing.WordRight(false);
  EXPECT_EQ(editing.Caret(), 19);
  editing.WordLeft(false);
  EXPECT_EQ(editing.Caret(), 9);
}

// The cursor position a click at `x` finds, worked out the slow way: every
// stop's caret asked of the layout on its own, the nearest kept (the first
// of equals).
int32 NearestOfEveryCaret(const TextEditing &editing, float x) {
  using interface_private::TextLayout;
  int32 best = 0;
  float bestDistance = INFINITY;
  for (int32 stop : TextLayout::Stops(editing.Font(), editing.Text()).cursor) {
    const float distance = std::fabs(TextLayout::CaretX(editing.Font(), editing.Text(), stop) - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = stop;
    }
  }
  return best;
}

// Clicks across the whole line and a little beyond its ends, on every
// caret and halfway between carets (where two stops are equally near).
void ExpectClicksFindTheNearestCaret(const std::string &text) {
  using interface_private::TextLayout;
  SCOPED_TRACE(text);
  TextEditing editing;
  editing.SetText(text);
  ASSERT_EQ(editing.Text(), text);
  std::vector<float> carets;
  for (int32 stop : TextLayout::Stops(editing.Font(), text).cursor) {
    carets.push_back(TextLayout::CaretX(editing.Font(), text, stop));
  }
  std::sort(carets.begin(), carets.end());
  std::vector<float> xs = carets;
  for (size_t i = 0; i + 1 < carets.size(); ++i) xs.push_back((carets[i] + carets[i + 1]) / 2);
  const float width = TextLayout::Width(editing.Font(), text);
  for (float x = -4; x <= width + 4; x += 0.75f) xs.push_back(x);
  for (float x : xs) {
    EXPECT_EQ(editing.OffsetAt(x), NearestOfEveryCaret(editing, x)) << "at x = " << x;
  }
}

TEST(TextEditingTest, AClickFindsTheStopWhoseCaretIsNearest) {
  const char *const texts[] = {
      "alpha beta",
      "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",                       // salaam, lam-alif one character
      "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def",               // a Hebrew word amid Latin ones
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc \xD7\xA2\xD7\x95",  // Latin amid Hebrew
      "\xD7\x90\xD7\x91 12 \xD7\x92\xD7\x93",                   // digits in Hebrew
      "\xD8\xB3\xD8\xB9\xD8\xB1 123 \xD8\xAF\xD9\x8A",          // digits in Arabic
      "e\xCC\x81)b\xD7\x90"
      "2(",  // a number after Hebrew, brackets
      "b\xD8\xB3"
      "1(\xD7\x91"
      "2 ( ",                                                 // numbers nested in both
      "\xF0\x9F\x98\x80\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 ok",  // an emoji and a flag
      "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0",  // conjuncts
      "a\xE2\x80\x8B"
      "b\xE2\x80\x8F"
      "c\xE2\x80\x8E",  // zero-width space, marks
  };
  for (const char *text : texts) ExpectClicksFindTheNearestCaret(text);
}

TEST(TextEditingTest, AClickFindsTheNearestCaretInRandomMixedText) {
  const char *const pieces[] = {
      "a",
      "b",
      " ",
      "1",
      "2",
      "(",
      ")",
      ",",
      "-",
      "\xD7\x90",
      "\xD7\x91",  // Hebrew letters
      "\xD8\xB3",
      "\xD9\x84",
      "\xD8\xA7",
      "\xD9\x85",                              // Arabic letters (lam-alif joins)
      "e\xCC\x81",                             // e and a combining acute
      "\xF0\x9F\x98\x80",                      // an emoji
      "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",      // a flag
      "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7",  // a Devanagari conjunct
      "\xE2\x80\x8F",
      "\xE2\x80\x8E",
      "\xE2\x80\x8B",  // RLM, LRM, zero-width space
  };
  std::mt19937 random(26);
  for (int round = 0; round < 120; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 10);
    for (int i = 0; i < count; ++i) text += pieces[random() % (sizeof pieces / sizeof *pieces)];
    ExpectClicksFindTheNearestCaret(text);
    if (HasFailure()) break;  // one text's report is enough
  }
}

// What a field holds: so many characters, in a line so wide. A text set
// is cut to the longest start that fits; one typed or pasted past it is
// refused and changes nothing.
TEST(TextEditingTest, AFieldHoldsSoManyCharactersInALineSoWide) {
  const int32 kMost = TextEditing::kMaxCharacters;
  const struct {
    const char *name;
    float size;            // of the font
    std::string text;      // set
    int32 keptCharacters;  // 0: as many 'm' as the width takes
  } cases[] = {
      {"at the limit", 12, std::string(kMost, 'm'), kMost},
      {"past it, cut", 12, std::string(kMost + 5, 'm'), kMost},
      {"multibyte characters", 12, std::string(2 * (kMost + 5), 'x').replace(0, 2, "\xC3\xA9"),
       kMost},
      {"a line too wide", 200, std::string(9000, 'm'), 0},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.name);
    TextEditing editing;
    BFont font;
    font.SetSize(test.size);
    editing.SetFont(font);
    editing.SetText(test.text);
    EXPECT_EQ(editing.Text(), test.text.substr(0, editing.Text().size()));
    int32 characters = 0;
    for (char byte : editing.Text())
      characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    const int32 wide = static_cast<int32>(std::floor(
        TextEditing::kMaxLineWidth / interface_private::TextLayout::LineWidth(font, "m")));
    EXPECT_EQ(characters, test.keptCharacters > 0 ? test.keptCharacters : wide);
    EXPECT_TRUE(editing.Holds(editing.Text()));
    // Full: one more character is refused; taking one away makes room.
    const std::string full = editing.Text();
    EXPECT_FALSE(editing.Insert("m"));
    EXPECT_EQ(editing.Text(), full);
    EXPECT_EQ(editing.Caret(), editing.Length());
    ASSERT_TRUE(editing.Backspace());
    EXPECT_TRUE(editing.Insert("m"));
  }
}

// Text that cleans to nothing (no text at all, or control characters only)
// changes nothing, however much is selected.
TEST(TextEditingTest, InsertingNothingKeepsTheSelection) {
  TextEditing editing;
  editing.SetText("keep me");
  editing.SelectAll();
  for (const std::string &nothing :
       {std::string(), std::string("\x01\x1b\x7f"), std::string(1, '\0')}) {
    EXPECT_TRUE(editing.Insert(nothing));
    EXPECT_EQ(editing.Text(), "keep me");
    EXPECT_EQ(editing.SelectionStart(), 0);
    EXPECT_EQ(editing.SelectionEnd(), 7);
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
