/*
 * Turns a PNG file into an array of plain pixels with cairo. ReadPng() loads the file and paints
 * it onto a new ARGB32 surface, CopyPixels() walks that surface row by row, and Straight() divides
 * the alpha back out of each pixel. When loading or painting fails, the result is false and the
 * caller's PngPixels is left as it was.
 */
#include "tests/resources/PngPixels.h"

#include <cairo.h>

namespace resources_test {

namespace {

// Scales each colour channel by 255 / alpha, adding alpha / 2 to round to the nearest value: alpha
// 0x80 with channel 0x40 gives (64 * 255 + 64) / 128 = 128. A channel must not exceed alpha, or
// its result would spill into the next one.
uint32_t Straight(uint32_t premultiplied) {
  const uint32_t alpha = premultiplied >> 24;
  // A fully transparent pixel has no colour to recover, and the division below needs a nonzero
  // alpha.
  if (alpha == 0) return 0;
  uint32_t result = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t channel = (premultiplied >> shift) & 0xff;
    result |= ((channel * 255 + alpha / 2) / alpha) << shift;
  }
  return result;
}

// Copies an ARGB32 surface's pixels out, undoing the premultiplication.
void CopyPixels(cairo_surface_t *image, PngPixels *pixels) {
  // Cairo requires a flush before the pixel memory is read directly.
  cairo_surface_flush(image);
  pixels->width = cairo_image_surface_get_width(image);
  pixels->height = cairo_image_surface_get_height(image);
  pixels->argb.assign(static_cast<size_t>(pixels->width) * pixels->height, 0);
  const unsigned char *data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < pixels->height; ++y) {
    // Rows are found by the stride, in bytes, which may be more than width * 4.
    const auto *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < pixels->width; ++x) {
      pixels->argb[static_cast<size_t>(y) * pixels->width + x] = Straight(row[x]);
    }
  }
}

}  // namespace

bool ReadPng(const std::string &path, PngPixels *pixels) {
  cairo_surface_t *file = cairo_image_surface_create_from_png(path.c_str());
  bool ok = cairo_surface_status(file) == CAIRO_STATUS_SUCCESS;
  if (ok) {
    // Whatever the file's colour type, draw it into one ARGB32 surface.
    cairo_surface_t *image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(file),
                                   cairo_image_surface_get_height(file));
    cairo_t *cr = cairo_create(image);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, file, 0, 0);
    cairo_paint(cr);
    ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (ok) CopyPixels(image, pixels);
    cairo_surface_destroy(image);
  }
  // Needed on failure too, since cairo returns an error surface and not null.
  cairo_surface_destroy(file);
  return ok;
}

}  // namespace resources_test
