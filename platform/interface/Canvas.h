// The image a window draws into (internal to the interface kit).
//
// One cairo ARGB32 image surface the size of the window's content area,
// plus a drawing context on it. Owned by its BWindow and used only with
// that window locked.
#ifndef PLATFORM_INTERFACE_CANVAS_H
#define PLATFORM_INTERFACE_CANVAS_H

#include <cairo.h>

#include <cstdint>

namespace interface_private {

class Canvas {
 public:
  Canvas() = default;
  ~Canvas();
  Canvas(const Canvas &) = delete;
  Canvas &operator=(const Canvas &) = delete;

  // Makes a new white image of the given size (at least 1 x 1); the old
  // picture is lost. False when the image cannot be made.
  bool Resize(int32_t width, int32_t height);

  // The drawing context. A cairo context that met an error (a shape with a
  // NaN or infinite size makes a singular matrix) stays in it and ignores
  // all later drawing; such a context is replaced here by a fresh one on
  // the same image, so one bad call spoils only itself.
  cairo_t *Context();
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  // The pixels, after every drawing operation has been flushed.
  const uint32_t *Pixels();
  int32_t StrideBytes() const;

 private:
  void Release();

  cairo_surface_t *fSurface = nullptr;
  cairo_t *fContext = nullptr;
  int32_t fWidth = 0, fHeight = 0;
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_CANVAS_H
