// Faces for the characters the three faces lack (internal to the interface
// kit).
//
// For each of the three faces the system's font configuration lists every
// installed font, best match for the face first (the face's family, weight
// and the configured substitutes, e.g. a CJK font for sans-serif). A
// character the face lacks is drawn with the first font of that list whose
// character set holds it; where none does, the face itself draws it (as the
// box of a missing glyph). Text the face covers is never touched, so its
// metrics and pixels do not depend on which other fonts are installed.
//
// The configuration is read on the first lookup for each face only, so
// programs that draw only covered text never pay for it. Faces are loaded
// once per font file and live until the program ends. Thread-safe: one
// mutex guards the lists and caches.
#ifndef PLATFORM_INTERFACE_FONT_FALLBACK_H
#define PLATFORM_INTERFACE_FONT_FALLBACK_H

#include <cairo.h>

#include <cstdint>

namespace interface_private {

class FontFallback {
 public:
  // The face that draws `code` in place of the face of `family` (bold or
  // not), or nullptr when no installed font has the character.
  static cairo_font_face_t *FaceFor(const char *family, bool bold, uint32_t code);
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_FONT_FALLBACK_H
