// Text as its scripts are written: Arabic joined and right to left, Hebrew
// right to left, Devanagari with its conjuncts, emoji sequences as one
// coloured glyph; and the pixels of a view's text are Pango's own
// rendering of it with the kit's font options.

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <string>
#include <utility>
#include <vector>

#include "InterfaceTestSupport.h"
#include "platform/interface/FontFaces.h"
#include "platform/interface/TextLayout.h"

namespace interface_test {
namespace {

using interface_private::FontFaces;
using interface_private::GlyphRun;
using interface_private::TextLayout;

constexpr const char *kArabic =  // "سلام عليكم"
    "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85";
constexpr const char *kHebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // "שלום"
constexpr const char *kDevanagari =                                  // "नमस्ते"
    "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87";
constexpr const char *kThumbsUp = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // 👍🏽

// The glyphs of the whole line, left to right.
std::vector<uint32> Glyphs(const std::string &text) {
  std::vector<uint32> glyphs;
  for (const GlyphRun &run : TextLayout::Runs(*be_plain_font, text)) {
    glyphs.insert(glyphs.end(), run.glyphs.begin(), run.glyphs.end());
  }
  return glyphs;
}

bool SomeFontHasFamily(const std::string &text, const char *family) {
  for (const GlyphRun &run : TextLayout::Runs(*be_plain_font, text)) {
    if (run.family == family) return true;
  }
  return false;
}

TEST(ShapingTest, ArabicIsJoinedAndLaidRightToLeft) {
  const std::vector<GlyphRun> runs = TextLayout::Runs(*be_plain_font, kArabic);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].rightToLeft);
  EXPECT_EQ(runs[0].family, "DejaVu Sans");
  // Ten characters, nine glyphs: lām and alif make one ligature.
  const std::vector<uint32> glyphs = runs[0].glyphs;
  ASSERT_EQ(glyphs.size(), 9u);
  // Each letter that joins its neighbours leaves its isolated form (mīm
  // after alif, which joins nothing that follows, keeps it).
  for (const char *letter :
       {"\xD8\xB3", "\xD9\x84", "\xD8\xA7", "\xD8\xB9", "\xD9\x8A", "\xD9\x83"}) {
    const uint32 isolated = Glyphs(letter).at(0);
    for (uint32 glyph : glyphs) EXPECT_NE(glyph, isolated) << letter;
  }
  // The first letter, sīn, in its initial form, is on the right; the last,
  // mīm, in its final form, on the left.
  EXPECT_EQ(glyphs.back(), Glyphs("\xD8\xB3\xD9\x84").back());
  EXPECT_EQ(glyphs.front(), Glyphs("\xD9\x84\xD9\x85").front());
}

TEST(ShapingTest, HebrewIsLaidRightToLeft) {
  const std::vector<GlyphRun> runs = TextLayout::Runs(*be_plain_font, kHebrew);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].rightToLeft);
  const char *letters[] = {"\xD7\xA9", "\xD7\x9C", "\xD7\x95", "\xD7\x9D"};
  std::vector<uint32> expected;
  for (const char *letter : letters) expected.insert(expected.begin(), Glyphs(letter).at(0));
  EXPECT_EQ(runs[0].glyphs, expected);
}

TEST(ShapingTest, DevanagariMakesItsConjunct) {
  if (!SomeFontHasFamily(kDevanagari, "Lohit Devanagari")) {
    GTEST_SKIP() << "no Devanagari font (Debian: fonts-lohit-deva)";
  }
  const std::vector<uint32> glyphs = Glyphs(kDevanagari);
  // Six characters; sa, virama and ta make the one conjunct "स्त".
  EXPECT_EQ(glyphs.size(), 5u);
  for (uint32 glyph : glyphs) EXPECT_LT(glyph, TextLayout::kMissingGlyph);
}

TEST(ShapingTest, AnEmojiWithItsModifierIsOneColourGlyph) {
  const std::vector<GlyphRun> runs = TextLayout::Runs(*be_plain_font, kThumbsUp);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].family, "Noto Color Emoji");
  EXPECT_EQ(runs[0].glyphs.size(), 1u);
  // Its bitmaps are scaled to the font's size.
  EXPECT_GT(be_plain_font->StringWidth(kThumbsUp), 6);
  EXPECT_LT(be_plain_font->StringWidth(kThumbsUp), 2 * be_plain_font->Size());
}

// A layout of Pango's own, on a context of its own made with the kit's
// configuration and font options, holding text in a font named as Pango
// names fonts.
class ReferenceLayout {
 public:
  explicit ReferenceLayout(const char *font = "DejaVu Sans 12px") {
    fMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fMap), FontFaces::Configuration());
    fContext = pango_font_map_create_context(fMap);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(fContext, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(fContext, 72);
    pango_context_set_language(fContext, pango_language_from_string("en"));
    fLayout = pango_layout_new(fContext);
    PangoFontDescription *description = pango_font_description_from_string(font);
    pango_layout_set_font_description(fLayout, description);
    pango_font_description_free(description);
    PangoAttrList *attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
    pango_layout_set_attributes(fLayout, attributes);
    pango_attr_list_unref(attributes);
  }
  ~ReferenceLayout() {
    g_object_unref(fLayout);
    g_object_unref(fContext);
    g_object_unref(fMap);
  }
  ReferenceLayout(const ReferenceLayout &) = delete;
  ReferenceLayout &operator=(const ReferenceLayout &) = delete;

  PangoLayout *Holding(const std::string &text) {
    pango_layout_set_text(fLayout, text.c_str(), static_cast<int>(text.size()));
    return fLayout;
  }
  float Width(const std::string &text) {
    PangoRectangle logical;
    pango_layout_get_extents(Holding(text), nullptr, &logical);
    return static_cast<float>(logical.width) / PANGO_SCALE;
  }

 private:
  PangoFontMap *fMap;
  PangoContext *fContext;
  PangoLayout *fLayout;
};

TEST(ShapingTest, ASCIIIsMeasuredAsPangoLaysItOut) {
  const std::pair<const BFont *, const char *> faces[] = {{be_plain_font, "DejaVu Sans 12px"},
                                                          {be_bold_font, "DejaVu Sans Bold 12px"},
                                                          {be_fixed_font, "DejaVu Sans Mono 12px"}};
  const std::string sentence = "MMValue: 123456789MM, AV To Wa ffi {x_y}";
  for (const auto &[font, name] : faces) {
    SCOPED_TRACE(name);
    ReferenceLayout reference(name);
    for (char first = ' '; first <= '~'; ++first) {
      for (char second = ' '; second <= '~'; ++second) {
        const std::string pair{first, second};
        ASSERT_EQ(font->StringWidth(pair.c_str()), reference.Width(pair)) << pair;
      }
    }
    EXPECT_EQ(font->StringWidth(sentence.c_str()), reference.Width(sentence));
  }
}

class ShapedDrawingTest : public InterfaceTest {
 protected:
  static constexpr int32 kWidth = 200, kHeight = 40;
  static constexpr float kLeft = 10, kBaseline = 25;

  // The frame of a window whose view draws `text` in black.
  std::vector<uint32_t> Drawn(const std::string &text) {
    const std::string title = "Shaped " + std::to_string(++fPictures);
    auto *window =
        new TestWindow(BRect(100, 100, 100 + kWidth - 1, 100 + kHeight - 1), title.c_str());
    window->AddChild(new PaintView(BRect(0, 0, kWidth - 1, kHeight - 1), [&](BView *view) {
      view->DrawString(text.c_str(), BPoint(kLeft, kBaseline));
    }));
    const display::WindowId id = ShowAndWait(window);
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
    QuitWindow(window);
    for (uint32_t &pixel : pixels) pixel &= 0xffffff;
    return pixels;
  }

  // Pango's own rendering of `text` in the plain font on white.
  static std::vector<uint32_t> Reference(const std::string &text) {
    ReferenceLayout reference;
    PangoLayout *layout = reference.Holding(text);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t *cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    // The baseline lies under pixel row kBaseline.
    cairo_move_to(cairo, kLeft, kBaseline + 1);
    pango_cairo_show_layout_line(cairo, pango_layout_get_line_readonly(layout, 0));
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    std::vector<uint32_t> pixels;
    const unsigned char *data = cairo_image_surface_get_data(surface);
    for (int32 y = 0; y < kHeight; ++y) {
      const auto *row =
          reinterpret_cast<const uint32_t *>(data + y * cairo_image_surface_get_stride(surface));
      for (int32 x = 0; x < kWidth; ++x) pixels.push_back(row[x] & 0xffffff);
    }
    cairo_surface_destroy(surface);
    return pixels;
  }

 private:
  int fPictures = 0;
};

TEST_F(ShapedDrawingTest, AViewDrawsPangosRenderingOfEachScript) {
  for (const char *text : {kArabic, kHebrew, kDevanagari, kThumbsUp, "Key: 1023"}) {
    SCOPED_TRACE(text);
    const std::vector<uint32_t> drawn = Drawn(text);
    ASSERT_EQ(drawn.size(), size_t(kWidth) * kHeight);
    EXPECT_TRUE(drawn == Reference(text));
    EXPECT_TRUE(drawn != Reference(""));
  }
}

TEST_F(ShapedDrawingTest, EmojiKeepTheirColoursWhateverTheTextColour) {
  int32 coloured = 0;
  for (uint32_t pixel : Drawn(kThumbsUp)) {
    const int red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
    coloured += std::max({red, green, blue}) - std::min({red, green, blue}) > 80;
  }
  EXPECT_GT(coloured, 20) << "the emoji is drawn in black and grey only";
}

}  // namespace
}  // namespace interface_test
