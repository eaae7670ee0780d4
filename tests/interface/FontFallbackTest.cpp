// Characters the three faces lack, drawn and measured with an installed font
// that has them, while the text the faces cover stays as it is; boxes for
// characters no font has.

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <string>
#include <vector>

#include "InterfaceTestSupport.h"
#include "platform/interface/FontFaces.h"
#include "platform/interface/TextLayout.h"

namespace interface_test {
namespace {

using interface_private::FontFaces;
using interface_private::GlyphRun;
using interface_private::TextLayout;

constexpr const char *kHan = "\xE6\xBC\xA2";        // U+6F22, the first of "漢字"
constexpr const char *kCharacter = "\xE5\xAD\x97";  // U+5B57, the second
constexpr const char *kUnassigned = "\xCD\xB8";     // U+0378: no font has it

// Whether the system's font configuration lists a font holding `code`.
bool SomeFontHas(FcChar32 code) {
  // A configuration loaded just for this query, owned here and released below on the one path that
  // gets past the null check.
  FcConfig *config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return false;
  FcPattern *pattern = FcPatternCreate();
  FcCharSet *characters = FcCharSetCreate();
  // FcFontList returns the fonts whose character set includes the whole set in the pattern, so a
  // set of one character asks exactly for fonts holding it. The pattern keeps its own reference to
  // the set, which is why the set is still destroyed separately.
  FcCharSetAddChar(characters, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, characters);
  FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet *fonts = FcFontList(config, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(characters);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

// This has to be a macro and stand directly in the test body: GTEST_SKIP() returns from the
// function it is expanded in, so inside a helper it would leave only the helper and the test would
// go on.
#define SKIP_WITHOUT_A_CJK_FONT()                                                        \
  if (!SomeFontHas(0x6F22) || !SomeFontHas(0x5B57))                                      \
  GTEST_SKIP() << "no installed font has U+6F22 and U+5B57 (Debian: fonts-wqy-zenhei); " \
                  "nothing to fall back to"

struct FaceCase {
  const char *name;
  const BFont *font;
};

const FaceCase kFaces[] = {
    {"plain", be_plain_font}, {"bold", be_bold_font}, {"fixed", be_fixed_font}};

TEST(FontTest, TextTheFacesCoverIsDrawnWithTheFaceAlone) {
  // Latin, Greek, Cyrillic, signs: all in the DejaVu faces.
  const std::string covered =
      "Hello, World! 0123 \xC3\xA4\xC3\xB6\xC3\xBC \xCE\xB1\xCE\xB2 "
      "\xD0\x96 \xE2\x82\xAC \xEF\xBF\xBD";
  for (const FaceCase &face : kFaces) {
    SCOPED_TRACE(face.name);
    const std::vector<GlyphRun> runs = TextLayout::Runs(*face.font, covered);
    ASSERT_FALSE(runs.empty());
    // The runs must span the text from its first byte to its last. Offsets are in bytes, not
    // characters, hence the comparison with size().
    EXPECT_EQ(runs.front().start, 0);
    EXPECT_EQ(runs.back().end, static_cast<int32>(covered.size()));
    for (const GlyphRun &run : runs) {
      EXPECT_EQ(run.family, FontFaces::FamilyName(*face.font));
      // Values below kMissingGlyph are real glyphs of the run's font; values from it upwards stand
      // for boxes.
      for (uint32 glyph : run.glyphs) EXPECT_LT(glyph, TextLayout::kMissingGlyph);
    }
    EXPECT_TRUE(TextLayout::Runs(*face.font, "").empty());
  }
}

TEST(FontTest, AMissingCharacterIsARunOfAnotherFontBetweenTheCoveredOnes) {
  SKIP_WITHOUT_A_CJK_FONT();
  // The bytes are laid out as "ab" at 0 to 1, the two three-byte characters at 2 to 7, and "c" at
  // 8. That gives the first run its end of 2 and the last its start of 8.
  const std::string text = std::string("ab") + kHan + kCharacter + "c";
  for (const FaceCase &face : kFaces) {
    SCOPED_TRACE(face.name);
    const std::string own = FontFaces::FamilyName(*face.font);
    const std::vector<GlyphRun> runs = TextLayout::Runs(*face.font, text);
    // An assertion that stops the test, since the lines below index the runs directly.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].family, own);
    EXPECT_EQ(runs[0].end, 2);
    EXPECT_NE(runs[1].family, own);
    // Both characters must share one run, so neighbours that the same fallback font covers are not
    // split.
    EXPECT_EQ(runs[1].glyphs.size(), 2u);
    EXPECT_EQ(runs[2].family, own);
    EXPECT_EQ(runs[2].start, 8);
  }
}

TEST(FontTest, EachCharacterNoFontHasIsOneBoxShowingItsCode) {
  // U+0378 and U+0379 are unassigned: no font has them.
  const std::string text = std::string("a") + kUnassigned +
                           "\xCD\xB9"
                           "b";
  for (const FaceCase &face : kFaces) {
    SCOPED_TRACE(face.name);
    std::vector<uint32> glyphs;
    // Glyphs are gathered across the runs because the test leaves open how boxes are grouped into
    // runs; only their order and number matter.
    for (const GlyphRun &run : TextLayout::Runs(*face.font, text)) {
      glyphs.insert(glyphs.end(), run.glyphs.begin(), run.glyphs.end());
    }
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_LT(glyphs[0], TextLayout::kMissingGlyph);
    // A box's glyph value carries the code point it shows: kMissingGlyph plus 0x378 here, and plus
    // 0x379 for its neighbour. Two different missing characters therefore stay distinguishable.
    EXPECT_EQ(glyphs[1], TextLayout::kMissingGlyph + 0x378);
    EXPECT_EQ(glyphs[2], TextLayout::kMissingGlyph + 0x379);
    EXPECT_LT(glyphs[3], TextLayout::kMissingGlyph);
    EXPECT_GT(face.font->StringWidth(kUnassigned), 0);
  }
}

TEST(FontTest, WidthsOfMixedTextAddUp) {
  SKIP_WITHOUT_A_CJK_FONT();
  for (const FaceCase &face : kFaces) {
    SCOPED_TRACE(face.name);
    const BFont &font = *face.font;
    // In bytes this is 2 + 3 + 2, so the length of 5 passed below ends just after the Han
    // character and leaves out "cd".
    const std::string mixed = std::string("Ab") + kHan + "cd";
    EXPECT_EQ(font.StringWidth(mixed.c_str()),
              font.StringWidth("Ab") + font.StringWidth(kHan) + font.StringWidth("cd"));
    // Only the given bytes count, also past a fallback character.
    EXPECT_EQ(font.StringWidth(mixed.c_str(), 5), font.StringWidth("Ab") + font.StringWidth(kHan));
    // Hinted metrics: whole pixels, as for the faces' own characters.
    const float han = font.StringWidth(kHan);
    EXPECT_GT(han, 0);
    // Whole-pixel widths are also what lets the sums above be compared exactly, as small whole
    // numbers add without rounding in a float.
    EXPECT_EQ(han, std::round(han));
  }
}

class FontFallbackDrawingTest : public InterfaceTest {
 protected:
  static constexpr int32 kWidth = 200, kHeight = 60;
  static constexpr float kBaseline = 40;

  // The frame of a window showing `text` drawn with `font` from (x, kBaseline).
  std::vector<uint32_t> Picture(const BFont &font, const std::string &text, float x = 10) {
    // Each picture gets its own window title, numbered from 1 within a test, because a test takes
    // several pictures in a row.
    const std::string title = "Picture " + std::to_string(++fPictures);
    // BRect edges are inclusive, so the right edge is 100 + 200 - 1 = 299 for a window 200 pixels
    // wide.
    auto *window =
        new TestWindow(BRect(100, 100, 100 + kWidth - 1, 100 + kHeight - 1), title.c_str());
    // The lambda holds references to this function's parameters. That works because the window is
    // quit before Picture() returns, so no Draw() can run after they are gone.
    window->AddChild(new PaintView(BRect(0, 0, kWidth - 1, kHeight - 1), [&](BView *view) {
      view->SetFont(&font);
      view->DrawString(text.c_str(), BPoint(x, kBaseline));
    }));
    const display::WindowId id = ShowAndWait(window);
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void and this
    // one returns the pixels.
    EXPECT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    QuitWindow(window);
    return pixels;
  }

  // The columns [from, to) of a picture.
  static std::vector<uint32_t> Columns(const std::vector<uint32_t> &picture, int32 from, int32 to) {
    std::vector<uint32_t> part;
    for (int32 y = 0; y < kHeight; ++y) {
      // Pixels are stored row by row, so (x, y) is at y * kWidth + x. at() throws if the frame was
      // smaller than expected, instead of reading past its end.
      for (int32 x = from; x < to; ++x) part.push_back(picture.at(size_t(y) * kWidth + x));
    }
    return part;
  }

  static int64_t Ink(const std::vector<uint32_t> &picture) {
    int64_t dark = 0;
    // One colour channel is enough for black text on white. The threshold counts pixels darker
    // than the middle, leaving out the faint edges of smoothed glyphs.
    for (uint32_t pixel : picture) dark += (pixel & 0xff) < 128;
    return dark;
  }

 private:
  int fPictures = 0;
};

TEST_F(FontFallbackDrawingTest, CharactersTheFacesLackAreDrawnWithAFontThatHasThem) {
  SKIP_WITHOUT_A_CJK_FONT();
  for (const FaceCase &face : kFaces) {
    SCOPED_TRACE(face.name);
    // All three are drawn at the same position in the same size of window, so any difference comes
    // from the glyphs. Were there no fallback, both characters would come out as boxes and match
    // the third picture.
    const std::vector<uint32_t> han = Picture(*face.font, kHan);
    const std::vector<uint32_t> character = Picture(*face.font, kCharacter);
    const std::vector<uint32_t> box = Picture(*face.font, kUnassigned);
    // Boxes all look alike; the two characters do not, nor like a box.
    EXPECT_GT(Ink(han), 0);
    EXPECT_NE(han, character);
    EXPECT_NE(han, box);
    EXPECT_NE(character, box);
  }
}

TEST_F(FontFallbackDrawingTest, CoveredTextBesideAFallbackCharacterKeepsItsPixels) {
  SKIP_WITHOUT_A_CJK_FONT();
  for (const FaceCase &face : kFaces) {
    SCOPED_TRACE(face.name);
    const BFont &font = *face.font;
    const std::vector<uint32_t> mixed = Picture(font, std::string("Ab") + kHan + "cd");
    // Text starts at x = 10, so the fallback character's columns begin at 10 plus the width of
    // "Ab". If that width were 20, columns 0 to 29 would belong to the covered text and 30 would
    // be the first of the fallback.
    const auto before = static_cast<int32>(10 + font.StringWidth("Ab"));
    const auto after =
        static_cast<int32>(10 + font.StringWidth((std::string("Ab") + kHan).c_str()));
    EXPECT_EQ(Columns(mixed, 0, before), Columns(Picture(font, "Ab"), 0, before));
    // The reference draws "cd" alone, starting where the mixed text should reach it. A fallback
    // character advancing the pen by a different amount than it measures would shift these pixels
    // and fail here.
    EXPECT_EQ(Columns(mixed, after, kWidth), Columns(Picture(font, "cd", after), after, kWidth));
    // The picture of an empty string is plain background. Without this check the two above would
    // also pass if the character left only a gap of the right width.
    EXPECT_NE(Columns(mixed, before, after), Columns(Picture(font, ""), before, after))
        << "the fallback character drew nothing";
  }
}

}  // namespace
}  // namespace interface_test
