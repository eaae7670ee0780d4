// Font metrics and text drawing.

#include <cstring>

#include <memory>

#include "InterfaceTestSupport.h"
#include "platform/display/memory/MemoryDisplay.h"

namespace interface_test {
namespace {

// Checks the three global fonts through their measurements, then draws a string and compares the
// inked pixels with what was measured. The first tests just call font objects and need no window.
// The drawing test shows a window on the memory display, waits for its first frame and reads the
// pixels back.
TEST(FontTest, PlainFontHasTheHintedMetricsOfATwelvePixelEm) {
  font_height height;
  be_plain_font->GetHeight(&height);
  EXPECT_EQ(height.ascent, 12);
  EXPECT_EQ(height.descent, 3);
  EXPECT_EQ(height.leading, 0);
  font_height again;
  be_plain_font->GetHeight(&again);
  EXPECT_EQ(again.ascent, height.ascent);
  EXPECT_EQ(again.descent, height.descent);
  EXPECT_EQ(be_plain_font->Size(), 12);
}

TEST(FontTest, StringWidthGrowsWithTheTextAndCountsOnlyTheGivenBytes) {
  const char *texts[] = {"", "M", "MM", "MMValue: 123456789MM"};
  // Starting below zero lets an empty string of width 0 pass the strict comparison; each later
  // text must be wider than the one before.
  float previous = -1;
  for (const char *text : texts) {
    float width = be_plain_font->StringWidth(text);
    EXPECT_GT(width, previous) << text;
    previous = width;
  }
  // The length counts bytes, so 2 takes just the "MM" of "MMxyz". A null text or a negative length
  // measures 0.
  EXPECT_EQ(be_plain_font->StringWidth("MMxyz", 2), be_plain_font->StringWidth("MM"));
  EXPECT_EQ(be_plain_font->StringWidth(nullptr), 0);
  EXPECT_EQ(be_plain_font->StringWidth("abc", -1), 0);
  // Invalid UTF-8 is measured, not refused.
  EXPECT_GT(be_plain_font->StringWidth("\xff\xfe"), 0);
}

// The average character lies between the narrowest and the widest letters
// and is the mean advance of running text: ten of them are as wide as ten
// letters of a pangram, and it grows with the size.
TEST(FontTest, TheAverageCharacterIsTheMeanAdvanceOfRunningText) {
  const float average = be_plain_font->AverageCharWidth();
  EXPECT_GT(average, be_plain_font->StringWidth("i"));
  EXPECT_LT(average, be_plain_font->StringWidth("M"));
  const char *text = "Sphinx of black quartz, judge my vow";
  const float mean = be_plain_font->StringWidth(text) / float(std::strlen(text));
  EXPECT_NEAR(average, mean, 0.1f * mean);
  BFont twice(be_plain_font);
  twice.SetSize(24);
  EXPECT_NEAR(twice.AverageCharWidth(), 2 * average, 0.1f * average);
}

// The system fonts, and a font made without one, are 12 at 96 dots per
// inch and follow the text scale of the display installed, or set on the
// current one; without a display they are 12 again.
TEST(FontTest, TheSystemFontsFollowTheCurrentDisplaysTextScale) {
  const struct {
    float scale;
    float size;
  } kCases[] = {{1, 12}, {2, 24}, {1.25f, 15}, {1.5f, 18}, {0, 12}, {-3, 12}};
  font_height standard;
  be_plain_font->GetHeight(&standard);
  for (const auto &test : kCases) {
    SCOPED_TRACE(test.scale);
    auto memory = std::make_unique<display::MemoryDisplay>();
    memory->SetTextScale(test.scale);
    display::Display::Install(std::move(memory));
    for (const BFont *font : {be_plain_font, be_bold_font, be_fixed_font}) {
      EXPECT_EQ(font->Size(), test.size);
    }
    EXPECT_EQ(BFont().Size(), test.size);
    font_height height;
    be_plain_font->GetHeight(&height);
    EXPECT_NEAR(height.ascent, standard.ascent * test.size / 12, 1);
  }
  display::Display::Current()->SetTextScale(2);
  EXPECT_EQ(be_plain_font->Size(), 24);
  display::Display::Reset();
  EXPECT_EQ(be_plain_font->Size(), 12);
  EXPECT_EQ(BFont().Size(), 12);
}

TEST(FontTest, FacesAreChosenByFamilyAndStyle) {
  BFont font;
  EXPECT_EQ(font, *be_plain_font);
  EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans Mono", "Book"), B_OK);
  EXPECT_EQ(font, *be_fixed_font);
  // Narrow and wide letters get the same advance in a fixed-width face.
  EXPECT_EQ(font.StringWidth("iiii"), font.StringWidth("MMMM"));
  EXPECT_EQ(font.SetFamilyAndStyle("No Such Family", "Book"), B_NAME_NOT_FOUND);
  font_family family;
  font_style style;
  be_bold_font->GetFamilyAndStyle(&family, &style);
  EXPECT_STREQ(family, "DejaVu Sans");
  EXPECT_STREQ(style, "Bold");
  font.SetSize(24);
  EXPECT_GT(font.StringWidth("MM"), be_fixed_font->StringWidth("MM"));
}

class TextDrawingTest : public InterfaceTest {};

TEST_F(TextDrawingTest, DrawStringPaintsWhatStringWidthMeasuresOnTheBaseline) {
  const char *text = "HHHHHHHH";
  BPoint penAfter;
  TestWindow *window = new TestWindow();
  auto *view = new PaintView(BRect(0, 0, 199, 99), [&](BView *target) {
    target->MovePenTo(20, 50);
    target->DrawString(text);
    // Set while the view draws, so the test may read it only after ShowAndWait() has returned.
    penAfter = target->PenLocation();
  });
  window->AddChild(view);
  display::WindowId id = ShowAndWait(window);
  float width = be_plain_font->StringWidth(text);
  EXPECT_EQ(penAfter, BPoint(20 + width, 50));
  // Ink: any pixel darker than mid grey.
  int32_t left = 1000, right = -1, top = 1000, bottom = -1;
  for (int32_t y = 0; y < 100; ++y) {
    for (int32_t x = 0; x < 200; ++x) {
      // The low byte of a 0xAARRGGBB pixel is blue, enough to tell dark from light in grey text.
      // Paler antialiased edges do not count as ink.
      if ((Display().Pixel(id, x, y) & 0xff) >= 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Without ink the starting values remain, right at -1 and left at 1000, and the test stops here.
  ASSERT_GE(right, left);
  // "H" has a small side bearing: ink starts just after the origin and ends
  // just before the advance.
  EXPECT_GE(left, 20);
  EXPECT_LE(left, 22);
  EXPECT_LE(right, 20 + width - 1);
  EXPECT_GE(right, 20 + width - 4);
  EXPECT_EQ(bottom, 50) << "ink sits on the baseline row";
  // The font's ascent is 12, so no ink may lie above row 38.
  EXPECT_GE(top, 50 - 12);
  QuitWindow(window);
}

}  // namespace
}  // namespace interface_test
