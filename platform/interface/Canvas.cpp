// The window's image surface.

#include "platform/interface/Canvas.h"

#include <algorithm>

namespace interface_private {

// Keeps one cairo surface and its context as a pair that is replaced and destroyed together.
// Resize builds the pair, drawing goes through Context, and Pixels exposes the surface's memory,
// whose rows lie StrideBytes apart. Until a Resize succeeds, Context and Pixels return null and
// the stride is 0.
Canvas::~Canvas() {
  Release();
}

void Canvas::Release() {
  if (fContext != nullptr) cairo_destroy(fContext);
  if (fSurface != nullptr) cairo_surface_destroy(fSurface);
  fContext = nullptr;
  fSurface = nullptr;
  fWidth = fHeight = 0;
}

bool Canvas::Resize(int32_t width, int32_t height) {
  width = std::max<int32_t>(1, width);
  height = std::max<int32_t>(1, height);
  // An unchanged size keeps the picture.
  if (fSurface != nullptr && width == fWidth && height == fHeight) return true;
  // The old pair is released only after this surface proves good, so a failed call leaves the old
  // picture usable.
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return false;
  }
  Release();
  fSurface = surface;
  fContext = cairo_create(fSurface);
  fWidth = width;
  fHeight = height;
  cairo_set_source_rgb(fContext, 1, 1, 1);
  cairo_paint(fContext);
  return true;
}

cairo_t *Canvas::Context() {
  if (fContext != nullptr && cairo_status(fContext) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(fContext);
    fContext = cairo_create(fSurface);
  }
  return fContext;
}

const uint32_t *Canvas::Pixels() {
  if (fSurface == nullptr) return nullptr;
  cairo_surface_flush(fSurface);
  return reinterpret_cast<const uint32_t *>(cairo_image_surface_get_data(fSurface));
}

int32_t Canvas::StrideBytes() const {
  return fSurface == nullptr ? 0 : cairo_image_surface_get_stride(fSurface);
}

}  // namespace interface_private
