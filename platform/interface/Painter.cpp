// Shapes and text in a view's coordinates on the window's canvas.

#include "platform/interface/Painter.h"

#include <algorithm>
#include <cmath>

#include "platform/interface/TextLayout.h"

namespace interface_private {

namespace {

// Draws shapes and text through cairo for one view, limited to a clip region. The constructor
// saves the context and sets up clip and matrix, and the destructor restores it, so painters on
// one context must end in reverse order. Each pattern-based shape first calls UseSource(), which
// sets the colour or tile and returns false when nothing would show. Rectangles, ellipses and
// lines then turn their coordinates into canvas pixels and draw there, while polygons and text go
// through the view's matrix.
bool IsSolid(const pattern &shape, uint8 bits) {
  return std::all_of(std::begin(shape.data), std::end(shape.data),
                     [bits](uint8 row) { return row == bits; });
}

// A premultiplied ARGB32 pixel of the colour at the given opacity.
uint32_t PremultipliedPixel(rgb_color color, double alpha) {
  auto channel = [alpha](uint8 value) { return static_cast<uint32_t>(std::lround(value * alpha)); };
  return (static_cast<uint32_t>(std::lround(alpha * 255)) << 24) | (channel(color.red) << 16) |
         (channel(color.green) << 8) | channel(color.blue);
}

}  // namespace

// The region is in canvas pixels, so it is applied under the identity matrix, before the view's
// own transform. An empty region adds no rectangle, and clipping to an empty path hides all
// drawing.
Painter::Painter(cairo_t *context, const cairo_region_t *clip, ViewTransform toWindow,
                 const PaintStyle &style)
    : fContext(context), fToWindow(toWindow), fStyle(style) {
  cairo_save(fContext);
  cairo_identity_matrix(fContext);
  // A path left over on the context would otherwise become part of the clip.
  cairo_new_path(fContext);
  int count = cairo_region_num_rectangles(clip);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle_int_t area;
    cairo_region_get_rectangle(clip, i, &area);
    cairo_rectangle(fContext, area.x, area.y, area.width, area.height);
  }
  cairo_clip(fContext);
  // The view's (0, 0) is the centre of a pixel; text and polygons are drawn
  // through this matrix, so they follow the view's scale.
  cairo_translate(fContext, toWindow.offset.x + 0.5, toWindow.offset.y + 0.5);
  cairo_scale(fContext, toWindow.scale, toWindow.scale);
  cairo_set_operator(fContext, CAIRO_OPERATOR_OVER);
}

Painter::~Painter() {
  cairo_restore(fContext);
  if (fSource != nullptr) cairo_pattern_destroy(fSource);
}

// Never thinner than one canvas pixel, but may be fractional: a pen of 1 at scale 1.5 gives 1.5,
// and a pen of 0 gives 1.
double Painter::PenWidth() const {
  return std::max(1.0, static_cast<double>(fStyle.penSize) * fToWindow.scale);
}

// Rounded for outlines whose edges must fall on whole pixels: 1.5 becomes 2.
double Painter::WholePenWidth() const {
  return std::max(1.0, std::round(static_cast<double>(fStyle.penSize) * fToWindow.scale));
}

// A BRect includes its last row and column, so the edges are moved out by half a unit before they
// are mapped and rounded to pixel borders. Shapes that touch in view units share a border this
// way, without gap or overlap.
Painter::PixelBox Painter::Pixels(BRect rect) const {
  auto edge = [](double at) { return std::floor(at + 0.5); };
  PixelBox box{edge(CanvasX(rect.left - 0.5)), edge(CanvasY(rect.top - 0.5)),
               edge(CanvasX(rect.right + 0.5)), edge(CanvasY(rect.bottom + 0.5))};
  // A small scale can round both edges to the same border; if both give 10, right becomes 11, so a
  // valid rectangle still covers at least one pixel.
  box.right = std::max(box.right, box.left + 1);
  box.bottom = std::max(box.bottom, box.top + 1);
  return box;
}

// Places a line's centre so that a whole-numbered width covers full pixels. At 7.5, width 1 stays
// at 7.5 and covers pixel 7, while width 2 moves to 8 and covers pixels 7 and 8. Fractional widths
// are blurred anyway and keep their position.
double Painter::StrokeCentre(double at, double width) {
  double whole = std::round(width);
  if (std::fabs(width - whole) > 1e-6) return at;
  double pixel = std::floor(at);
  return std::fmod(whole, 2.0) == 1.0 ? pixel + 0.5 : pixel + 1.0;
}

// Must run before the switch to canvas space, because cairo ties a pattern to the matrix in force
// when it becomes the source. In modes other than B_OP_ALPHA and B_OP_OVER both colours are fully
// opaque, whatever their alpha.
bool Painter::UseSource(const pattern &shape) {
  double alpha = 1.0;
  double lowAlpha = 1.0;
  if (fStyle.mode == B_OP_ALPHA) {
    alpha = fStyle.high.alpha / 255.0;
    lowAlpha = fStyle.low.alpha / 255.0;
  } else if (fStyle.mode == B_OP_OVER) {
    lowAlpha = 0.0;  // clear bits of the pattern leave pixels alone
  }
  // A pattern with all bits alike needs one colour and no tile.
  if (IsSolid(shape, 0xff) || IsSolid(shape, 0x00)) {
    bool high = IsSolid(shape, 0xff);
    rgb_color color = high ? fStyle.high : fStyle.low;
    double opacity = high ? alpha : lowAlpha;
    // Covers an all-clear pattern in B_OP_OVER, and a fully transparent colour in B_OP_ALPHA.
    if (opacity <= 0.0) return false;
    cairo_set_source_rgba(fContext, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          opacity);
    return true;
  }
  cairo_surface_t *tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  unsigned char *data = cairo_image_surface_get_data(tile);
  int stride = cairo_image_surface_get_stride(tile);
  cairo_surface_flush(tile);
  for (int y = 0; y < 8; ++y) {
    auto *row = reinterpret_cast<uint32_t *>(data + y * stride);
    for (int x = 0; x < 8; ++x) {
      // The highest bit is the leftmost pixel: a row of 0x80 sets only x = 0.
      bool set = (shape.data[y] >> (7 - x)) & 1;
      row[x] =
          set ? PremultipliedPixel(fStyle.high, alpha) : PremultipliedPixel(fStyle.low, lowAlpha);
    }
  }
  // Cairo must be told that the pixels were written directly, or it may use stale contents.
  cairo_surface_mark_dirty(tile);
  if (fSource != nullptr) cairo_pattern_destroy(fSource);
  fSource = cairo_pattern_create_for_surface(tile);
  // The pattern holds its own reference, so the tile lives on until fSource is destroyed.
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(fSource, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(fSource, CAIRO_FILTER_NEAREST);
  // Tiles line up with the window's pixels, whatever the view's origin and
  // scale: the pattern's space is the canvas's.
  cairo_matrix_t toTile;
  // A pattern matrix maps from user space to the tile. Being equal to the view's own transform, it
  // yields canvas positions: with scale 2 and offset 10, view x = 3 gives 16.5, which repeats as
  // tile column 0.
  cairo_matrix_init(&toTile, fToWindow.scale, 0, 0, fToWindow.scale, fToWindow.offset.x + 0.5,
                    fToWindow.offset.y + 0.5);
  cairo_pattern_set_matrix(fSource, &toTile);
  cairo_set_source(fContext, fSource);
  return true;
}

void Painter::FillRect(BRect rect, const pattern &fill) {
  if (!rect.IsValid() || !UseSource(fill)) return;
  PixelBox box = Pixels(rect);
  InCanvasSpace([&] {
    cairo_rectangle(fContext, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(fContext);
  });
}

// Filled as a ring between two rectangles, so the pen lies wholly inside the box. With a width of
// 10 and a pen of 2 the hole is 6 wide.
void Painter::StrokeRect(BRect rect, const pattern &stroke) {
  if (!rect.IsValid() || !UseSource(stroke)) return;
  PixelBox box = Pixels(rect);
  double pen = WholePenWidth();
  double width = box.right - box.left, height = box.bottom - box.top;
  InCanvasSpace([&] {
    cairo_rectangle(fContext, box.left, box.top, width, height);
    if (width > 2 * pen && height > 2 * pen) {  // else the ring covers everything
      cairo_rectangle(fContext, box.left + pen, box.top + pen, width - 2 * pen, height - 2 * pen);
      // Both rectangles run in the same direction, so the default winding rule would fill the hole
      // too.
      cairo_set_fill_rule(fContext, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_fill(fContext);
  });
}

void Painter::EllipsePath(double left, double top, double right, double bottom) {
  double rx = (right - left) / 2, ry = (bottom - top) / 2;
  // A zero radius would give a matrix that cannot be inverted, which puts the cairo context into
  // an error state.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(fContext);
  cairo_translate(fContext, left + rx, top + ry);
  cairo_scale(fContext, rx, ry);
  cairo_new_sub_path(fContext);
  cairo_arc(fContext, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(fContext);
  // Restoring keeps the path but drops the scaling, so a later stroke has the same width all
  // round.
  cairo_restore(fContext);
}

void Painter::FillEllipse(BRect rect, const pattern &fill) {
  if (!rect.IsValid() || !UseSource(fill)) return;
  PixelBox box = Pixels(rect);
  InCanvasSpace([&] {
    EllipsePath(box.left, box.top, box.right, box.bottom);
    cairo_fill(fContext);
  });
}

// The path is moved in by half the pen, which keeps the outline's outer edge on the box. A box no
// larger than the pen is filled instead.
void Painter::StrokeEllipse(BRect rect, const pattern &stroke) {
  if (!rect.IsValid() || !UseSource(stroke)) return;
  PixelBox box = Pixels(rect);
  double pen = WholePenWidth(), half = pen / 2;
  InCanvasSpace([&] {
    double left = box.left + half, right = box.right - half;
    double top = box.top + half, bottom = box.bottom - half;
    if (right <= left || bottom <= top) {
      EllipsePath(box.left, box.top, box.right, box.bottom);
      cairo_fill(fContext);
      return;
    }
    EllipsePath(left, top, right, bottom);
    cairo_set_line_width(fContext, pen);
    cairo_stroke(fContext);
  });
}

// Needs right >= left and bottom >= top, as std::clamp requires ordered limits. A radius of 20 on
// a width of 30 becomes 15; a zero or negative one gives square corners.
void Painter::RoundRectPath(double left, double top, double right, double bottom, double rx,
                            double ry) {
  rx = std::clamp(rx, 0.0, (right - left) / 2);
  ry = std::clamp(ry, 0.0, (bottom - top) / 2);
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(fContext, left, top, right - left, bottom - top);
    return;
  }
  // Draws a quarter turn, clockwise as y grows downwards. Cairo joins each arc to the previous
  // point with a line, which forms the straight sides, so the corners must follow in order around
  // the shape.
  auto corner = [this, rx, ry](double cx, double cy, double from) {
    cairo_save(fContext);
    cairo_translate(fContext, cx, cy);
    cairo_scale(fContext, rx, ry);
    cairo_arc(fContext, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(fContext);
  };
  cairo_new_sub_path(fContext);
  corner(right - rx, top + ry, -M_PI / 2);
  corner(right - rx, bottom - ry, 0);
  corner(left + rx, bottom - ry, M_PI / 2);
  corner(left + rx, top + ry, M_PI);
  cairo_close_path(fContext);
}

void Painter::FillRoundRect(BRect rect, float xRadius, float yRadius, const pattern &fill) {
  if (!rect.IsValid() || !UseSource(fill)) return;
  PixelBox box = Pixels(rect);
  const double scale = fToWindow.scale;
  InCanvasSpace([&] {
    RoundRectPath(box.left, box.top, box.right, box.bottom, xRadius * scale, yRadius * scale);
    cairo_fill(fContext);
  });
}

void Painter::StrokeRoundRect(BRect rect, float xRadius, float yRadius, const pattern &stroke) {
  if (!rect.IsValid() || !UseSource(stroke)) return;
  PixelBox box = Pixels(rect);
  double pen = WholePenWidth(), half = pen / 2;
  const double scale = fToWindow.scale;
  InCanvasSpace([&] {
    if (box.right - box.left <= 2 * pen || box.bottom - box.top <= 2 * pen) {
      RoundRectPath(box.left, box.top, box.right, box.bottom, xRadius * scale, yRadius * scale);
      cairo_fill(fContext);
      return;
    }
    // The path runs along the middle of the pen, so the radii shrink by half too, keeping the
    // outer curve at the requested radius. A scaled radius of 1 with a pen of 4 gives -1 and so a
    // square corner.
    RoundRectPath(box.left + half, box.top + half, box.right - half, box.bottom - half,
                  xRadius * scale - half, yRadius * scale - half);
    cairo_set_line_width(fContext, pen);
    cairo_stroke(fContext);
  });
}

void Painter::StrokeLine(BPoint from, BPoint to, const pattern &stroke) {
  if (!UseSource(stroke)) return;
  const double pen = PenWidth();
  const double fromX = StrokeCentre(CanvasX(from.x), pen),
               fromY = StrokeCentre(CanvasY(from.y), pen);
  const double toX = StrokeCentre(CanvasX(to.x), pen), toY = StrokeCentre(CanvasY(to.y), pen);
  InCanvasSpace([&] {
    // The square is centred on the snapped point: at 7.5 with a pen of 1 it fills pixel 7.
    if (from == to) {  // a dot: one pen-sized square
      cairo_rectangle(fContext, fromX - pen / 2, fromY - pen / 2, pen, pen);
      cairo_fill(fContext);
      return;
    }
    cairo_move_to(fContext, fromX, fromY);
    cairo_line_to(fContext, toX, toY);
    cairo_set_line_width(fContext, pen);
    cairo_set_line_cap(fContext, CAIRO_LINE_CAP_SQUARE);  // both end pixels included
    cairo_stroke(fContext);
  });
}

// Uses the points as given, without snapping to pixels, so edges may be smoothed. Fewer than three
// points draw nothing.
void Painter::FillPolygon(const BPoint *points, int count, const pattern &fill) {
  if (points == nullptr || count < 3 || !UseSource(fill)) return;
  cairo_move_to(fContext, points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) cairo_line_to(fContext, points[i].x, points[i].y);
  cairo_close_path(fContext);
  cairo_fill(fContext);
}

void Painter::StrokePolygon(const BPoint *points, int count, bool closed, const pattern &stroke) {
  if (points == nullptr || count < 2 || !UseSource(stroke)) return;
  cairo_move_to(fContext, points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) cairo_line_to(fContext, points[i].x, points[i].y);
  if (closed) cairo_close_path(fContext);
  // The matrix scales the pen again, so it is divided out first. At scale 0.5 a pen of 1 is held
  // at 1 pixel, which is 2 view units here.
  cairo_set_line_width(fContext, PenWidth() / fToWindow.scale);  // in view units
  cairo_set_line_cap(fContext, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(fContext, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(fContext);
}

void Painter::DrawString(const BFont &font, const std::string &utf8, BPoint where) {
  if (utf8.empty()) return;
  // Text uses the high colour alone, and its alpha counts only in B_OP_ALPHA.
  double alpha = fStyle.mode == B_OP_ALPHA ? fStyle.high.alpha / 255.0 : 1.0;
  if (alpha <= 0.0) return;
  cairo_set_source_rgba(fContext, fStyle.high.red / 255.0, fStyle.high.green / 255.0,
                        fStyle.high.blue / 255.0, alpha);
  // The origin goes on the left edge of column where.x and the baseline
  // under row where.y, so ink sitting on the baseline ends on that row.
  cairo_move_to(fContext, where.x - 0.5, where.y + 0.5);
  TextLayout::Draw(fContext, font, utf8);
}

}  // namespace interface_private
