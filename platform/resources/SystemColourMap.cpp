/*
 * Computes the grey ramp and the colour cube by formula and takes the desktop colours from a
 * table; icons are converted by looking up one pixel after another.
 */
#include "platform/resources/SystemColourMap.h"

namespace resources {

namespace {

constexpr uint32_t Opaque(uint32_t red, uint32_t green, uint32_t blue) {
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

constexpr uint8_t kGreyCount = 32;
constexpr uint8_t kCubeStart = 32;
constexpr uint8_t kDesktopStart = 248;

constexpr uint32_t kDesktopColours[] = {
    Opaque(216, 216, 216),  // 248 panel grey
    Opaque(152, 152, 152),  // 249 panel shadow
    Opaque(240, 240, 240),  // 250 panel highlight
    Opaque(51, 102, 204),   // 251 selection blue
    Opaque(0, 80, 220),     // 252 keyboard focus blue
    Opaque(255, 204, 0),    // 253 warning yellow
    Opaque(255, 248, 220),  // 254 document cream
};
// Index 255 is answered before the table is reached, so the table needs exactly the seven colours
// 248 to 254.
static_assert(sizeof kDesktopColours / sizeof kDesktopColours[0] == 255 - kDesktopStart);

}  // namespace

uint32_t SystemColour(uint8_t index) {
  if (index == kTransparentIndex) return 0;
  if (index < kGreyCount) {
    // Adding half the divisor rounds to the nearest level: index 16 gives 4095 / 31 = 132, where
    // plain division would give 131.
    const uint32_t level = (index * 255u + (kGreyCount - 1) / 2) / (kGreyCount - 1);
    return Opaque(level, level, level);
  }
  if (index < kDesktopStart) {
    // Index 100 is cube entry 68 = 36 * 1 + 6 * 5 + 2, which is red 51, green 255, blue 102.
    const uint32_t cube = index - kCubeStart;
    return Opaque(cube / 36 * 51, cube / 6 % 6 * 51, cube % 6 * 51);
  }
  return kDesktopColours[index - kDesktopStart];
}

uint8_t NearestCubeIndex(uint8_t red, uint8_t green, uint8_t blue) {
  // Levels lie 51 apart, so adding 25 rounds to the nearer one: 25 goes to step 0, 26 to step 1
  // and 255 to step 5.
  auto step = [](uint8_t level) { return (level + 25) / 51; };
  return static_cast<uint8_t>(kCubeStart + 36 * step(red) + 6 * step(green) + step(blue));
}

void ConvertIndexedIcon(const uint8_t *indexes, size_t width, size_t height, uint32_t *argb) {
  for (size_t pixel = 0; pixel < width * height; ++pixel)
    argb[pixel] = SystemColour(indexes[pixel]);
}

}  // namespace resources
