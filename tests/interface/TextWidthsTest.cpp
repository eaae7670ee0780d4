// The widths of the texts the program and the toolkit measure. Boxes,
// fields, buttons and menus are laid out from these figures, so they must
// not move when the way text is shaped changes: each is the sum of the
// hinted advances of the face's glyphs, without kerning or ligatures.

#include "InterfaceTestSupport.h"

namespace interface_test {
namespace {

// One expected measurement. The text is UTF-8 and the width is what StringWidth() must return for
// the whole string in that face.
struct WidthCase {
  // Only the pointer is copied, when the table is initialised, so the three global fonts must be
  // set before then.
  const BFont *font;
  const char *text;
  float width;
};

// Each text appears three times, for the plain, bold and fixed face in that order. The rows can be
// checked against one another because widths simply add up: plain "Functionality" is 78 and "M" is
// 10, so "MFunctionalityM" is 78 + 2 * 10 = 98. In the fixed face a character takes 7, so "Key:"
// is 4 * 7 = 28. The row with "fi fl ffi ff" has 27 characters and 27 * 7 = 189, which a ligature
// would shorten. The accented, Greek and Cyrillic row also has 27 characters and 189, although it
// holds more bytes than that.
const WidthCase kWidths[] = {
    {be_plain_font, "Key:", 26},
    {be_bold_font, "Key:", 30},
    {be_fixed_font, "Key:", 28},
    {be_plain_font, "Value:", 37},
    {be_bold_font, "Value:", 43},
    {be_fixed_font, "Value:", 42},
    {be_plain_font, "Count:", 40},
    {be_bold_font, "Count:", 46},
    {be_fixed_font, "Count:", 42},
    {be_plain_font, "Key: ", 30},
    {be_bold_font, "Key: ", 34},
    {be_fixed_font, "Key: ", 35},
    {be_plain_font, "Value: ", 41},
    {be_bold_font, "Value: ", 47},
    {be_fixed_font, "Value: ", 49},
    {be_plain_font, "Count: ", 44},
    {be_bold_font, "Count: ", 50},
    {be_fixed_font, "Count: ", 49},
    {be_plain_font, "MMValue: 123456789MM", 153},
    {be_bold_font, "MMValue: 123456789MM", 167},
    {be_fixed_font, "MMValue: 123456789MM", 140},
    {be_plain_font, "MCount: 999999M", 112},
    {be_bold_font, "MCount: 999999M", 122},
    {be_fixed_font, "MCount: 999999M", 105},
    {be_plain_font, "MFunctionalityM", 98},
    {be_bold_font, "MFunctionalityM", 114},
    {be_fixed_font, "MFunctionalityM", 105},
    {be_plain_font, "M", 10},
    {be_bold_font, "M", 12},
    {be_fixed_font, "M", 7},
    {be_plain_font, "Add", 24},
    {be_bold_font, "Add", 27},
    {be_fixed_font, "Add", 21},
    {be_plain_font, "Delete", 38},
    {be_bold_font, "Delete", 44},
    {be_fixed_font, "Delete", 42},
    {be_plain_font, "Add Lots", 53},
    {be_bold_font, "Add Lots", 60},
    {be_fixed_font, "Add Lots", 56},
    {be_plain_font, "Test Speed", 67},
    {be_bold_font, "Test Speed", 76},
    {be_fixed_font, "Test Speed", 70},
    {be_plain_font, "Functionality", 78},
    {be_bold_font, "Functionality", 90},
    {be_fixed_font, "Functionality", 91},
    {be_plain_font, "OK", 17},
    {be_bold_font, "OK", 19},
    {be_fixed_font, "OK", 14},
    {be_plain_font, "B_INT32_TYPE", 85},
    {be_bold_font, "B_INT32_TYPE", 93},
    {be_fixed_font, "B_INT32_TYPE", 84},
    {be_plain_font, "B_INT64_TYPE", 85},
    {be_bold_font, "B_INT64_TYPE", 93},
    {be_fixed_font, "B_INT64_TYPE", 84},
    {be_plain_font, "B_FLOAT_TYPE", 87},
    {be_bold_font, "B_FLOAT_TYPE", 98},
    {be_fixed_font, "B_FLOAT_TYPE", 84},
    {be_plain_font, "B_DOUBLE_TYPE", 99},
    {be_bold_font, "B_DOUBLE_TYPE", 110},
    {be_fixed_font, "B_DOUBLE_TYPE", 91},
    {be_plain_font, "B_STRING_TYPE", 94},
    {be_bold_font, "B_STRING_TYPE", 105},
    {be_fixed_font, "B_STRING_TYPE", 91},
    {be_plain_font, "Some Key", 60},
    {be_bold_font, "Some Key", 67},
    {be_fixed_font, "Some Key", 56},
    {be_plain_font, "Some Value", 71},
    {be_bold_font, "Some Value", 80},
    {be_fixed_font, "Some Value", 70},
    {be_plain_font, "123456", 48},
    {be_bold_font, "123456", 48},
    {be_fixed_font, "123456", 42},
    {be_plain_font, "No Tree", 46},
    {be_bold_font, "No Tree", 52},
    {be_fixed_font, "No Tree", 49},
    {be_plain_font, "Temp My Test", 84},
    {be_bold_font, "Temp My Test", 95},
    {be_fixed_font, "Temp My Test", 84},
    {be_plain_font, "Key: 1023", 62},
    {be_bold_font, "Key: 1023", 66},
    {be_fixed_font, "Key: 1023", 63},
    {be_plain_font, "Value: 65535", 81},
    {be_bold_font, "Value: 65535", 87},
    {be_fixed_font, "Value: 65535", 84},
    {be_plain_font, "Height: 17", 64},
    {be_bold_font, "Height: 17", 71},
    {be_fixed_font, "Height: 17", 70},
    {be_plain_font, "Key: 1.000000", 90},
    {be_bold_font, "Key: 1.000000", 95},
    {be_fixed_font, "Key: 1.000000", 91},
    {be_plain_font, "Value: 1023.000000", 125},
    {be_bold_font, "Value: 1023.000000", 132},
    {be_fixed_font, "Value: 1023.000000", 126},
    {be_plain_font,
     "InitializeContents() is unable to initialise the window contents (creating buttons etc).",
     512},
    {be_bold_font,
     "InitializeContents() is unable to initialise the window contents (creating buttons etc).",
     582},
    {be_fixed_font,
     "InitializeContents() is unable to initialise the window contents (creating buttons etc).",
     616},
    {be_plain_font, "AVLDupAdd failed!", 113},
    {be_bold_font, "AVLDupAdd failed!", 128},
    {be_fixed_font, "AVLDupAdd failed!", 119},
    {be_plain_font, "Unable to allocate the empty tree.", 207},
    {be_bold_font, "Unable to allocate the empty tree.", 235},
    {be_fixed_font, "Unable to allocate the empty tree.", 238},
    {be_plain_font, "The quick brown fox jumps over the lazy dog", 272},
    {be_bold_font, "The quick brown fox jumps over the lazy dog", 306},
    {be_fixed_font, "The quick brown fox jumps over the lazy dog", 301},
    {be_plain_font, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789", 400},
    {be_bold_font, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789", 433},
    {be_fixed_font, "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789", 378},
    {be_plain_font, "AV To Wa Ty LT fi fl ffi ff", 142},
    {be_bold_font, "AV To Wa Ty LT fi fl ffi ff", 161},
    {be_fixed_font, "AV To Wa Ty LT fi fl ffi ff", 189},
    {be_plain_font, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 216},
    {be_bold_font, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 227},
    {be_fixed_font, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 224},
    {be_plain_font, "äöü ß éèê ñ ç Ω αβγ Жизнь €", 180},
    {be_bold_font, "äöü ß éèê ñ ç Ω αβγ Жизнь €", 195},
    {be_fixed_font, "äöü ß éèê ñ ç Ω αβγ Жизнь €", 189},
};

// A new text needs no code here, only its three rows in the table. Widths are tested through the
// public StringWidth(), the call that layout code would use too.
TEST(FontTest, TheTextsOfTheProgramAndTheToolkitKeepTheirWidths) {
  for (const WidthCase &entry : kWidths) {
    // The family and style are fetched only for the failure message, where they name the face that
    // a bare pointer would not.
    font_family family;
    font_style style;
    entry.font->GetFamilyAndStyle(&family, &style);
    // Exact comparison of floats works here because the expected widths are whole numbers, which a
    // float of this size holds without rounding. A fractional advance would therefore show up as a
    // failure instead of being hidden by a tolerance. EXPECT lets the loop go on, so one run lists
    // every row that moved.
    EXPECT_EQ(entry.font->StringWidth(entry.text), entry.width)
        << family << " " << style << ": \"" << entry.text << "\"";
  }
}

// The three faces must agree on their line metrics, so a line keeps its height whichever of them
// it is set in: 12 above the baseline, 3 below and no extra gap, 15 in all.
TEST(FontTest, TheFacesKeepTheirLineMetrics) {
  for (const BFont *font : {be_plain_font, be_bold_font, be_fixed_font}) {
    font_height height;
    // GetHeight() fills the structure, and the fields are compared one by one so that a failure
    // tells which figure changed.
    font->GetHeight(&height);
    EXPECT_EQ(height.ascent, 12);
    EXPECT_EQ(height.descent, 3);
    EXPECT_EQ(height.leading, 0);
  }
}

}  // namespace
}  // namespace interface_test
