/*
 * Colours of the drawing system.
 */
#ifndef PLATFORM_SUPPORT_GRAPHICS_DEFS_H
#define PLATFORM_SUPPORT_GRAPHICS_DEFS_H

#include "platform/kernel/SupportDefs.h"

// A colour: 8 bits per component; alpha 255 is opaque, 0 fully transparent.
struct rgb_color {
  uint8 red;
  uint8 green;
  uint8 blue;
  uint8 alpha;

  constexpr bool operator==(const rgb_color &Other) const {
    return red == Other.red && green == Other.green && blue == Other.blue && alpha == Other.alpha;
  }
  constexpr bool operator!=(const rgb_color &Other) const { return !(*this == Other); }
};

inline constexpr rgb_color make_color(uint8 Red, uint8 Green, uint8 Blue, uint8 Alpha = 255) {
  return rgb_color{Red, Green, Blue, Alpha};
}

// The colour that marks "paint nothing" (for example a view colour that
// leaves the parent's pixels showing).
inline constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};

#endif /* PLATFORM_SUPPORT_GRAPHICS_DEFS_H */
