// Draws one view's shapes and text on a window's canvas (internal).
//
// A Painter lives for one drawing call. It saves the cairo context, clips it
// to the given window pixels and maps the view's coordinates onto the
// canvas (through the view's scale) so that pixel centres sit on whole
// coordinates; the destructor restores the context. The pixel rules are the
// ones BView documents: rectangles, ellipses and round rectangles have their
// edges moved to the nearest pixel edges of the window, and strokes of a
// whole number of pixels are centred so that they cover whole pixels.
#ifndef PLATFORM_INTERFACE_PAINTER_H
#define PLATFORM_INTERFACE_PAINTER_H

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/interface/Font.h"
#include "platform/interface/Patterns.h"
#include "platform/interface/ViewTransform.h"
#include "platform/support/GraphicsDefs.h"
#include "platform/support/Point.h"
#include "platform/support/Rect.h"

namespace interface_private {

struct PaintStyle {
  rgb_color high = {0, 0, 0, 255};
  rgb_color low = {255, 255, 255, 255};
  float penSize = 1.0f;
  drawing_mode mode = B_OP_COPY;
};

class Painter {
 public:
  // clip: window pixels that may change; toWindow: how the view's
  // coordinates map onto the window's.
  Painter(cairo_t *context, const cairo_region_t *clip, ViewTransform toWindow,
          const PaintStyle &style);
  ~Painter();
  Painter(const Painter &) = delete;
  Painter &operator=(const Painter &) = delete;

  void FillRect(BRect rect, const pattern &fill);
  void StrokeRect(BRect rect, const pattern &stroke);
  void FillEllipse(BRect rect, const pattern &fill);
  void StrokeEllipse(BRect rect, const pattern &stroke);
  void FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern &fill);
  void StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern &stroke);
  void StrokeLine(BPoint from, BPoint to, const pattern &stroke);
  void FillPolygon(const BPoint *points, int count, const pattern &fill);
  void StrokePolygon(const BPoint *points, int count, bool closed, const pattern &stroke);
  // Draws well-formed UTF-8 text from `where` (TextLayout.h); the
  // baseline is on pixel row where.y.
  void DrawString(const BFont &font, const std::string &utf8, BPoint where);

 private:
  // Sets the source for painting with the pattern; false when nothing
  // would be painted.
  bool UseSource(const pattern &shape);
  // The pen's width in window pixels: PenSize() times the scale, at least 1.
  double PenWidth() const;
  // The pen's width rounded to whole pixels (at least 1), for the rings of
  // rectangles and ellipses.
  double WholePenWidth() const;
  // Window pixel edges (canvas coordinates) of the pixels a view rectangle
  // covers: its edges rounded to the nearest pixel edge, halves down-right,
  // and at least one pixel each way.
  struct PixelBox {
    double left, top, right, bottom;
  };
  PixelBox Pixels(BRect rect) const;
  // A view point in canvas coordinates (pixel edges at whole numbers).
  double CanvasX(double x) const { return fToWindow.offset.x + fToWindow.scale * x + 0.5; }
  double CanvasY(double y) const { return fToWindow.offset.y + fToWindow.scale * y + 0.5; }
  // Where a stroke of `width` canvas pixels through the point `at` (canvas
  // coordinates) is centred: for a whole width, so that it covers whole
  // pixels (an odd width centred on the pixel holding the point, an even
  // one on that pixel's far edge); otherwise at the point itself.
  static double StrokeCentre(double at, double width);
  // Adds the path of an ellipse inscribed in the given canvas box.
  void EllipsePath(double left, double top, double right, double bottom);
  void RoundRectPath(double left, double top, double right, double bottom, double rx, double ry);
  // Runs `build` with canvas coordinates in effect (the current path and
  // source stay); a stroke made inside uses canvas pixels for its width.
  template <typename Build>
  void InCanvasSpace(Build build) {
    cairo_save(fContext);
    cairo_identity_matrix(fContext);
    build();
    cairo_restore(fContext);
  }

  cairo_t *fContext;
  ViewTransform fToWindow;
  PaintStyle fStyle;
  cairo_pattern_t *fSource = nullptr;  // a pattern's tile while in use
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_PAINTER_H
