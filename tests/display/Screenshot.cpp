/*
 * Photographs the X root window by running ImageMagick's tools in a shell, then answers questions
 * about single pixels. Take() has `import` write the PNG and reads it back through a `convert`
 * pipe as raw bytes; Pixel() and CountOtherThan() work on the bytes of the last successful Take().
 */
#include "tests/display/Screenshot.h"

#include <cstdio>

#include "tests/display/ShellCommand.h"

namespace display_test {

std::string Describe(const Rgb &colour) {
  std::string text = "(";
  text += std::to_string(colour.red);
  text += ", ";
  text += std::to_string(colour.green);
  text += ", ";
  text += std::to_string(colour.blue);
  text += ")";
  return text;
}

bool Screenshot::Take(const std::string &pngPath, int width, int height) {
  if (RunCommand("import -window root '" + pngPath + "' 2>/dev/null").exitStatus != 0) {
    return false;
  }
  FILE *pipe = popen(("convert '" + pngPath + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  const size_t count = fread(bytes.data(), 1, bytes.size(), pipe);
  pclose(pipe);
  if (count != bytes.size()) return false;
  // The members change only after a full read, so a failed attempt leaves the former picture in
  // place.
  width_ = width;
  height_ = height;
  rgb_ = std::move(bytes);
  return true;
}

Rgb Screenshot::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgb();
  // Rows are packed: at width 200, (5, 2) starts at byte (2 * 200 + 5) * 3 = 1215.
  const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(width_) + x) * 3;
  return Rgb{rgb_[offset], rgb_[offset + 1], rgb_[offset + 2]};
}

int Screenshot::CountOtherThan(const Rgb &background, int left, int top, int right,
                               int bottom) const {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!(Pixel(x, y) == background)) ++count;
    }
  }
  return count;
}

}  // namespace display_test
