// The loaded font faces behind BFont (internal to the interface kit).
//
// On first use the three faces are found (through the system's font
// configuration by family, else in Debian's DejaVu folder), added by file
// to a private fontconfig configuration and wrapped as cairo font faces.
// Scaled fonts are cached per face and size and live until the program
// ends. All members are thread-safe; the cache is guarded by a mutex and
// cairo's scaled fonts may be used from several threads at once.
//
// Characters a face lacks are drawn and measured with the installed font
// that FontFallback.h finds for them; text is split into runs of one
// scaled font each. Text the face covers is one run of the face's own
// scaled font.
#ifndef PLATFORM_INTERFACE_FONT_FACES_H
#define PLATFORM_INTERFACE_FONT_FACES_H

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/interface/Font.h"

namespace interface_private {

// A piece of text drawn with one scaled font (owned by the cache).
struct TextRun {
  cairo_scaled_font_t *font;
  std::string text;
};

class FontFaces {
 public:
  // The scaled font that measures and draws `font`; owned by the cache.
  static cairo_scaled_font_t *ScaledFont(const BFont &font);
  // Well-formed UTF-8 `utf8` as runs, in order: the characters of
  // `font`'s face with its scaled font, each other character with the
  // fallback font that has it (or the face's, which draws a box). Drawing
  // the runs one after the other, each from where the last one ended,
  // draws the text; their advances add up to its width.
  static std::vector<TextRun> Runs(const BFont &font, const std::string &utf8);
  static const char *FamilyName(const BFont &font);
  static const char *StyleName(const BFont &font);
  // Chooses the face for a family and style; false when there is none.
  static bool SetFace(BFont *font, const char *family, const char *style);
  // Well-formed UTF-8: each invalid byte becomes U+FFFD.
  static std::string SanitizedUtf8(const char *text, size_t length);
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_FONT_FACES_H
