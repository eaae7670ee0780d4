// Draws one view's shapes and text on a window's canvas (internal).
//
// A Painter lives for one drawing call. It saves the cairo context, clips it
// to the given window pixels and maps the view's coordinates onto the
// canvas so that pixel centres sit on whole coordinates; the destructor
// restores the context. The pixel rules are the ones BView documents.
#ifndef PLATFORM_INTERFACE_PAINTER_H
#define PLATFORM_INTERFACE_PAINTER_H

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/interface/Font.h"
#include "platform/interface/GraphicsDefs.h"
#include "platform/interface/Patterns.h"
#include "platform/interface/Point.h"
#include "platform/interface/Rect.h"

namespace interface_private {

struct PaintStyle {
  rgb_color high = {0, 0, 0, 255};
  rgb_color low = {255, 255, 255, 255};
  float penSize = 1.0f;
  drawing_mode mode = B_OP_COPY;
};

class Painter {
 public:
  // clip: window pixels that may change; origin: where the view's (0, 0)
  // lies in window coordinates.
  Painter(cairo_t *context, const cairo_region_t *clip, BPoint origin, const PaintStyle &style);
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
  double PenWidth() const;
  // Adds the path of an ellipse inscribed in the given user rectangle.
  void EllipsePath(double left, double top, double right, double bottom);
  void RoundRectPath(double left, double top, double right, double bottom, double rx, double ry);

  cairo_t *fContext;
  BPoint fOrigin;
  PaintStyle fStyle;
  cairo_pattern_t *fSource = nullptr;  // a pattern's tile while in use
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_PAINTER_H
