// BFont: a typeface at a size, and the three system fonts.
//
// The platform knows three faces, loaded from their files into a private
// font configuration on first use: DejaVu Sans ("DejaVu Sans", "Book"), its
// bold ("DejaVu Sans", "Bold") and DejaVu Sans Mono ("DejaVu Sans Mono",
// "Book"). Sizes are in pixels per em; the system fonts are 12 on a screen
// of 96 dots per inch, and as much larger as the screen's text scale says
// (display::Display::TextScale(), rounded to whole pixels). Text is
// rendered antialiased in grey with slight hinting and hinted (whole-pixel)
// metrics, so the same text gives the same width and pixels on every machine:
// at 12 the plain font has ascent 12, descent 3 and a line height of 14.
//
// Text is shaped by Pango and HarfBuzz: scripts that join, reorder or stack
// their letters (Arabic, Hebrew, Devanagari...) are drawn as they are
// written, right-to-left runs right to left, emoji in colour. Characters a
// face lacks (e.g. CJK ones) are measured and drawn with an installed font
// that has them; text the face covers keeps exactly its own metrics and
// pixels (no kerning, no Latin ligatures), whatever else is installed. Each
// character no font has shows as one box.
//
// StringWidth() is exactly how far BView::DrawString() advances the pen.
//
// A BFont is a small value: copy it freely. Every member may be called from
// any thread. If the font files are missing the program stops on first use,
// after saying which file it could not find.
#ifndef PLATFORM_INTERFACE_FONT_H
#define PLATFORM_INTERFACE_FONT_H

#include "platform/kernel/KernelKit.h"

namespace interface_private {
class FontFaces;
}

typedef char font_family[64];
typedef char font_style[64];

// Which properties BView::SetFont() takes from the font.
enum : uint32 {
  B_FONT_FAMILY_AND_STYLE = 0x00000001,
  B_FONT_SIZE = 0x00000002,
  B_FONT_ALL = 0x000000ff,
};

struct font_height {
  float ascent;
  float descent;
  float leading;  // extra space between lines: height - ascent - descent, never negative
};

class BFont {
 public:
  // The plain font: DejaVu Sans Book at the system size.
  BFont() : fSize(kPlain.fSize) {}
  // A copy of *font, or the plain font for NULL.
  explicit BFont(const BFont *font) {
    if (font != nullptr) *this = *font;
  }

  // Chooses one of the faces listed above by its family and style names.
  // Returns B_OK, or B_NAME_NOT_FOUND (and keeps the face) for another.
  status_t SetFamilyAndStyle(const char *family, const char *style);
  void GetFamilyAndStyle(font_family *family, font_style *style) const;

  // Sizes below 1 are raised to 1, above 10000 lowered to 10000.
  void SetSize(float size);
  float Size() const { return fSize; }

  // Width of the UTF-8 text (NULL counts as empty). Invalid UTF-8 bytes are
  // measured as the replacement character, as they are drawn.
  float StringWidth(const char *string) const;
  // The same for the first `length` bytes (a negative length: none).
  float StringWidth(const char *string, int32 length) const;

  void GetHeight(font_height *height) const;

  // The width of an average character of running text: the width of a
  // sentence that holds every letter, over its characters. What a text
  // field "ten characters wide" means.
  float AverageCharWidth() const;

  bool operator==(const BFont &other) const = default;

 private:
  friend class interface_private::FontFaces;
  enum Face : uint8 { kPlainFace, kBoldFace, kFixedFace };
  constexpr BFont(Face face, float size) : fFace(face), fSize(size) {}

  Face fFace = kPlainFace;
  float fSize = 12.0f;

 public:
  // The system fonts. Only their size changes, with the current display's
  // text scale, which is set while no window is open; read them freely.
  static BFont kPlain;
  static BFont kBold;
  static BFont kFixed;
};

// Point at BFont::kPlain, kBold and kFixed; valid from program start.
extern const BFont *const be_plain_font;
extern const BFont *const be_bold_font;
extern const BFont *const be_fixed_font;

#endif  // PLATFORM_INTERFACE_FONT_H
