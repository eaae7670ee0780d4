// Text laid out, measured and drawn by Pango on cairo (internal to the
// interface kit).
//
// Pango shapes the text with HarfBuzz, orders right-to-left and mixed runs
// for display and picks, through fontconfig, a font for each character the
// face lacks (see FontFaces.h for the private font configuration). The
// cairo font options are fixed (grey antialiasing, slight hinting, hinted
// metrics) and kerning and Latin ligatures are off, so each glyph advances
// by its face's whole-pixel advance and text the face covers keeps the
// widths and pixels of drawing its glyphs one after the other.
//
// Every text is one line: line breaks are drawn as glyphs, never followed.
// Offsets are byte offsets into the UTF-8 text, which must be well formed.
//
// Locking: Pango's font map, context and layouts are not thread-safe, and
// windows draw on their own threads. One mutex, private to TextLayout.cpp,
// guards all of them and the caches; every Pango call is made with it held,
// drawing included, and nothing of the toolkit is called while it is held
// (so it is always the innermost lock). The widths of printable ASCII
// characters are kept per font in tables that are never changed once made,
// so measuring ASCII text takes the mutex only to find its font's table.
#ifndef PLATFORM_INTERFACE_TEXT_LAYOUT_H
#define PLATFORM_INTERFACE_TEXT_LAYOUT_H

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/interface/Font.h"

namespace interface_private {

// Where the caret may stop in a text and where its words are.
struct TextStops {
  // Byte offsets between user-perceived characters (a letter with its
  // marks, an emoji with its modifiers, a flag, a ligature such as lām-alif
  // are one each), ascending, from 0 to the length.
  std::vector<int32> cursor;
  // Byte offsets that split the text into words and what lies between
  // them (runs of spaces, signs), ascending, from 0 to the length.
  std::vector<int32> segments;
  // Byte offsets where words (letters and digits) start, ascending; a
  // segment is a word when one starts inside it.
  std::vector<int32> wordStarts;
  // The cursor positions after which Backspace takes one character (code
  // point) rather than the whole user-perceived character: after an Indic
  // vowel sign, an Arabic haraka and the like, ascending.
  std::vector<int32> backspaceOne;
};

// A stretch of a drawn line from left to right, in pixels from its start.
struct TextSpan {
  float left;
  float right;
};

// Glyphs drawn with one font in one direction, as HarfBuzz shaped them.
struct GlyphRun {
  std::string family;          // of the font that has the glyphs
  bool rightToLeft;            // the run's characters are laid right to left
  std::vector<uint32> glyphs;  // glyph indices of that font, left to right
  int32 start, end;            // the run's bytes in the text
};

class TextLayout {
 public:
  // How far the pen advances when `utf8` is drawn in `font`.
  static float Width(const BFont &font, const std::string &utf8);
  // The same, summed glyph by glyph in 64 bits: Pango's own coordinates, a
  // 32-bit count of 1/1024 pixels, overflow past about two million pixels,
  // where Width() and drawing go wrong.
  static double LineWidth(const BFont &font, const std::string &utf8);
  // Draws `utf8` with its baseline's left end at the context's current
  // point, in the context's source.
  static void Draw(cairo_t *context, const BFont &font, const std::string &utf8);
  // The face's ascent, descent and line height, in whole pixels.
  static font_height Height(const BFont &font);

  // A character no font has is the glyph kMissingGlyph + its code point,
  // drawn as a box that shows the code.
  static constexpr uint32 kMissingGlyph = 0x10000000;
  // The runs of the drawn line, left to right.
  static std::vector<GlyphRun> Runs(const BFont &font, const std::string &utf8);

  static TextStops Stops(const BFont &font, const std::string &utf8);
  // Where the caret at `offset` is drawn, from the line's left end.
  static float CaretX(const BFont &font, const std::string &utf8, int32 offset);
  // The cursor position among `cursorStops` (the text's TextStops::cursor
  // in this font) next to `offset` on the screen, to the right (`toRight`)
  // or the left, as Pango moves a cursor visually through mixed-direction
  // text; `offset` itself at the line's end in that direction.
  static int32 VisuallyNext(const BFont &font, const std::string &utf8,
                            const std::vector<int32> &cursorStops, int32 offset, bool toRight);
  // Of `cursorStops` (the text's TextStops::cursor in this font), the one
  // whose caret (as CaretX() places it) is nearest to `x`; of stops whose
  // carets lie equally near, the first. One pass over the line's glyphs
  // and the stops, so a click costs time linear in the text.
  static int32 OffsetAt(const BFont &font, const std::string &utf8,
                        const std::vector<int32> &cursorStops, float x);
  // Where the bytes [start, end) are drawn: one span per piece of one
  // direction, left to right.
  static std::vector<TextSpan> Spans(const BFont &font, const std::string &utf8, int32 start,
                                     int32 end);
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_TEXT_LAYOUT_H
