// The system colour map: the 256 colours that one-byte-per-pixel icons
// index, and the conversion of such icons to 32-bit ARGB.
//
// Layout of the map (our own):
//   0..31     a grey ramp from black (0) to white (31)
//   32..247   a 6 x 6 x 6 colour cube: index 32 + 36 r + 6 g + b, with each
//             of r, g, b in 0..5 standing for 0, 51, 102, 153, 204, 255
//   248..254  desktop colours: panel grey, dark panel shadow, light panel
//             highlight, selection blue, focus blue, warning yellow,
//             document cream
//   255       transparent
#ifndef PLATFORM_RESOURCES_SYSTEMCOLOURMAP_H
#define PLATFORM_RESOURCES_SYSTEMCOLOURMAP_H

#include <cstddef>
#include <cstdint>

namespace resources {

inline constexpr uint8_t kTransparentIndex = 255;

// The colour of an index as 0xAARRGGBB: opaque, except index 255 which is
// fully transparent (0x00000000).
uint32_t SystemColour(uint8_t index);

// The index of the colour cube entry nearest to an RGB colour.
uint8_t NearestCubeIndex(uint8_t red, uint8_t green, uint8_t blue);

// Converts width * height colour indexes (rows top to bottom, no padding)
// to ARGB pixels in the display's layout (the same 0xAARRGGBB words).
void ConvertIndexedIcon(const uint8_t *indexes, size_t width, size_t height, uint32_t *argb);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_SYSTEMCOLOURMAP_H
