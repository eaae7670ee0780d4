// The three faces behind BFont and the private font configuration that
// holds them (internal to the interface kit).
//
// On first use the three faces are found (through the system's font
// configuration by family, else in Debian's DejaVu folder) and added by
// file to a private fontconfig configuration; then the system's font
// folders are added to it, but none of the system's rules, so that what
// the cairo font options say about antialiasing and hinting holds on every
// machine. Pango lays text out with this configuration (TextLayout.h):
// the faces come first, and any installed font stands in for characters
// they lack. The configuration lives until the program ends; all members
// are thread-safe.
#ifndef PLATFORM_INTERFACE_FONT_FACES_H
#define PLATFORM_INTERFACE_FONT_FACES_H

#include <fontconfig/fontconfig.h>

#include <string>

#include "platform/interface/Font.h"

namespace interface_private {

class FontFaces {
 public:
  // The private configuration; owned by the kit, never changed after it
  // is made.
  static FcConfig *Configuration();
  // Which of the three faces `font` is: 0, 1 or 2.
  static int FaceIndex(const BFont &font);
  static bool IsBold(const BFont &font);
  static const char *FamilyName(const BFont &font);
  static const char *StyleName(const BFont &font);
  // Chooses the face for a family and style; false when there is none.
  static bool SetFace(BFont *font, const char *family, const char *style);
  // Well-formed UTF-8: each invalid byte becomes U+FFFD.
  static std::string SanitizedUtf8(const char *text, size_t length);
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_FONT_FACES_H
