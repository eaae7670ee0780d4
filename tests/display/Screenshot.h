// A picture of the whole X screen, taken with ImageMagick's `import`, kept
// as a PNG file (a test artefact) and read back as RGB pixels.
#ifndef TESTS_DISPLAY_SCREENSHOT_H
#define TESTS_DISPLAY_SCREENSHOT_H

#include <cstdint>
#include <string>
#include <vector>

namespace display_test {

struct Rgb {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const Rgb &other) const = default;
};

std::string Describe(const Rgb &colour);

class Screenshot {
 public:
  // Photographs the screen of $DISPLAY into pngPath. False on failure.
  bool Take(const std::string &pngPath, int width, int height);

  // Black outside the picture.
  Rgb Pixel(int x, int y) const;

  // The number of pixels in the rectangle [left, right) x [top, bottom)
  // whose colour differs from `background`.
  int CountOtherThan(const Rgb &background, int left, int top, int right, int bottom) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgb_;  // width_ * height_ * 3 bytes
};

}  // namespace display_test

#endif  // TESTS_DISPLAY_SCREENSHOT_H
