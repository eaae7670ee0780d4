// The system colour map and the conversion of colour-mapped icons.
#include "platform/resources/SystemColourMap.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using resources::SystemColour;

// Checks the table from 8-bit colour indexes to ARGB values, the search back from a colour to its
// cube index, and the icon conversion built on such indexes. The indexes fall into a grey ramp (0
// to 31), a colour cube (32 to 247), seven desktop colours and the transparent 255.
TEST(SystemColourMapTest, IndexesGiveTheirColours) {
  struct Case {
    uint8_t index;
    uint32_t argb;
  } cases[] = {
      {0, 0xFF000000},          {31, 0xFFFFFFFF},          {16, 0xFF848484},  // grey ramp
      {32, 0xFF000000},         {32 + 36 * 5, 0xFFFF0000},                    // cube: black, red
      {32 + 6 * 5, 0xFF00FF00}, {32 + 5, 0xFF0000FF},      {247, 0xFFFFFFFF},
      {248, 0xFFD8D8D8},  // panel grey
      {255, 0x00000000},  // transparent
  };
  for (const Case &c : cases) EXPECT_EQ(SystemColour(c.index), c.argb) << int(c.index);
}

TEST(SystemColourMapTest, AllButTransparentAreOpaqueAndGreysAndDesktopColoursDistinct) {
  // Sets drop duplicates, so their sizes count distinct colours: 32 greys, 6 x 6 x 6 = 216 in the
  // cube, and 7 for 248 to 254.
  std::set<uint32_t> greys, cube, desktop;
  for (int index = 0; index < 255; ++index) {
    const uint32_t colour = SystemColour(static_cast<uint8_t>(index));
    EXPECT_EQ(colour >> 24, 0xFFu) << index;
    (index < 32 ? greys : index < 248 ? cube : desktop).insert(colour);
  }
  EXPECT_EQ(greys.size(), 32u);
  EXPECT_EQ(cube.size(), 216u);
  EXPECT_EQ(desktop.size(), 7u);
}

TEST(SystemColourMapTest, NearestCubeIndexFindsTheCubeColour) {
  for (int index = 32; index < 248; ++index) {
    const uint32_t colour = SystemColour(static_cast<uint8_t>(index));
    EXPECT_EQ(resources::NearestCubeIndex(static_cast<uint8_t>(colour >> 16),
                                          static_cast<uint8_t>(colour >> 8),
                                          static_cast<uint8_t>(colour)),
              index);
  }
  // A colour between cube entries: red step 1, green step 5 and blue step 2 give index 100.
  EXPECT_EQ(resources::NearestCubeIndex(30, 230, 120), 32 + 36 * 1 + 6 * 5 + 2);
}

TEST(SystemColourMapTest, ConvertsAnIconPixelForPixel) {
  // Two rows of three pixels; the last index, 212, is the cube's pure red.
  const uint8_t icon[2 * 3] = {0, 255, 31, 248, 255, 32 + 36 * 5};
  uint32_t argb[6] = {};
  resources::ConvertIndexedIcon(icon, 3, 2, argb);
  const uint32_t expected[6] = {0xFF000000, 0, 0xFFFFFFFF, 0xFFD8D8D8, 0, 0xFFFF0000};
  for (int pixel = 0; pixel < 6; ++pixel) EXPECT_EQ(argb[pixel], expected[pixel]) << pixel;
}

}  // namespace
