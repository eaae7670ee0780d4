// Reads a PNG file back as straight (not premultiplied) 0xAARRGGBB pixels,
// the form ConvertIndexedIcon() gives, so a written icon can be compared
// with its resource.
#ifndef TESTS_RESOURCES_PNGPIXELS_H
#define TESTS_RESOURCES_PNGPIXELS_H

#include <cstdint>
#include <string>
#include <vector>

namespace resources_test {

struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // width * height, rows top to bottom
};

// False when the file is missing or not a PNG that cairo reads.
bool ReadPng(const std::string &path, PngPixels *pixels);

}  // namespace resources_test

#endif  // TESTS_RESOURCES_PNGPIXELS_H
