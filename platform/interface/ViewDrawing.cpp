// BView: drawing state and drawing calls.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/interface/FontFaces.h"
#include "platform/interface/Painter.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"

using interface_private::FontFaces;
using interface_private::Painter;
using interface_private::PaintStyle;

void BView::Paint(const std::function<void(Painter &)> &paint, const BRect *reach) {
  // The pen and colours a painter takes from the view's current state.
  auto StyleOf = [](const DrawingState &state) {
    PaintStyle style;
    style.high = state.high;
    style.low = state.low;
    style.penSize = state.penSize;
    style.mode = state.mode;
    return style;
  };
  // Two target pixels more around `reach`: a pen never draws thinner than
  // one pixel, however small the scale.
  if (fPictureTarget != NULL) {
    if (reach != NULL) {
      BRect onTarget = fPictureTarget->toTarget.ToWindow(*reach).InsetByCopy(-2, -2);
      if (!onTarget.Intersects(fPictureTarget->extent)) return;
    }
    Painter painter(fPictureTarget->context, fPictureTarget->clip, fPictureTarget->toTarget,
                    StyleOf(State()));
    paint(painter);
    return;
  }
  if (fWindow == NULL || IsHidden()) return;
  if (reach != NULL) {
    BRect inWindow = TransformToWindow().ToWindow(*reach).InsetByCopy(-2, -2);
    if (!inWindow.Intersects(VisibleRectInWindow())) return;
  }
  const PaintStyle style = StyleOf(State());
  fWindow->PaintView(this, [&](cairo_t *context, const cairo_region_t *clip) {
    Painter painter(context, clip, TransformToWindow(), style);
    paint(painter);
  });
}

// Drawing state ----------------------------------------------------------------

void BView::SetViewColor(rgb_color color) {
  // The view colour is not part of DrawingState, so PushState() and PopState() leave it alone. It
  // is the background, hence the redraw; the high and low colours affect only later drawing.
  if (color == fViewColor) return;
  fViewColor = color;
  Invalidate();
}

void BView::SetHighColor(rgb_color color) {
  State().high = color;
}
rgb_color BView::HighColor() const {
  return State().high;
}
void BView::SetLowColor(rgb_color color) {
  State().low = color;
}
rgb_color BView::LowColor() const {
  return State().low;
}

// Infinity and other huge sizes are held at 10000, which also keeps the reach computed from the
// pen finite.
void BView::SetPenSize(float size) {
  State().penSize = size >= 0.0f ? std::min(size, 10000.0f) : 0.0f;  // NaN becomes 0
}

float BView::PenSize() const {
  return State().penSize;
}
void BView::SetDrawingMode(drawing_mode mode) {
  State().mode = mode;
}
drawing_mode BView::DrawingMode() const {
  return State().mode;
}

void BView::SetFont(const BFont *font, uint32 mask) {
  if (font == NULL) return;
  BFont &current = State().font;
  // A full mask copies the whole font object. A partial one carries over only family with style,
  // and size; other bits are ignored.
  if ((mask & B_FONT_ALL) == B_FONT_ALL) {
    current = *font;
    return;
  }
  if (mask & B_FONT_FAMILY_AND_STYLE) {
    font_family family;
    font_style style;
    font->GetFamilyAndStyle(&family, &style);
    current.SetFamilyAndStyle(family, style);
  }
  if (mask & B_FONT_SIZE) current.SetSize(font->Size());
}

void BView::GetFont(BFont *font) const {
  if (font != NULL) *font = State().font;
}

void BView::SetFontSize(float size) {
  State().font.SetSize(size);
}

// Measures with the current font in the view's own units; neither the scale nor a window plays a
// part, so it works before the view is attached.
float BView::StringWidth(const char *string) const {
  return State().font.StringWidth(string);
}

float BView::StringWidth(const char *string, int32 length) const {
  return State().font.StringWidth(string, length);
}

void BView::GetFontHeight(font_height *height) const {
  State().font.GetHeight(height);
}

void BView::MovePenTo(BPoint where) {
  State().pen = where;
}
void BView::MovePenBy(float dx, float dy) {
  State().pen += BPoint(dx, dy);
}
BPoint BView::PenLocation() const {
  return State().pen;
}

void BView::PushState() {
  // push_back() copes with an argument that lies in the vector itself, even when it must
  // reallocate. A reference got from State() before this call may be stale after it.
  fStates.push_back(State());
}

void BView::PopState() {
  // The bottom state stays, so State() always has an element to return and a surplus PopState() is
  // harmless.
  if (fStates.size() > 1) fStates.pop_back();
}

// Shapes -------------------------------------------------------------------------

// `rect` with its edges put in order and grown by `margin` on every side:
// what a shape over `rect` can touch, antialiased edges and the pixel-edge
// extent of inclusive rectangles included.
static BRect Reach(BRect rect, float margin) {
  // Ordering the edges keeps a reversed rectangle from looking empty to the visibility test: (10,
  // 5, 2, 8) with margin 2 gives (0, 3, 12, 10).
  return BRect(std::min(rect.left, rect.right) - margin, std::min(rect.top, rect.bottom) - margin,
               std::max(rect.left, rect.right) + margin, std::max(rect.top, rect.bottom) + margin);
}

void BView::FillRect(BRect rect, pattern fill) {
  BRect reach = Reach(rect, 2);
  Paint([&](Painter &painter) { painter.FillRect(rect, fill); }, &reach);
}

void BView::StrokeRect(BRect rect, pattern stroke) {
  // The margin is in view units and includes the pen, which is more than a stroke lying inside the
  // rectangle needs; too large a reach costs only time, while too small a one would lose pixels.
  BRect reach = Reach(rect, State().penSize + 2);
  Paint([&](Painter &painter) { painter.StrokeRect(rect, stroke); }, &reach);
}

void BView::FillEllipse(BRect rect, pattern fill) {
  BRect reach = Reach(rect, 2);
  Paint([&](Painter &painter) { painter.FillEllipse(rect, fill); }, &reach);
}

void BView::FillEllipse(BPoint center, float xRadius, float yRadius, pattern fill) {
  // The box has inclusive edges: centre 10 and radius 5 give 5 to 15, which is 11 pixels across.
  FillEllipse(BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius),
              fill);
}

void BView::StrokeEllipse(BRect rect, pattern stroke) {
  // Gives no reach, so whenever the view is attached and not hidden the call goes on to the
  // window, even for a shape out of sight. The round rectangles and polygons below do the same.
  Paint([&](Painter &painter) { painter.StrokeEllipse(rect, stroke); });
}

void BView::StrokeEllipse(BPoint center, float xRadius, float yRadius, pattern stroke) {
  StrokeEllipse(
      BRect(center.x - xRadius, center.y - yRadius, center.x + xRadius, center.y + yRadius),
      stroke);
}

void BView::FillRoundRect(BRect rect, float xRadius, float yRadius, pattern fill) {
  Paint([&](Painter &painter) { painter.FillRoundRect(rect, xRadius, yRadius, fill); });
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern stroke) {
  Paint([&](Painter &painter) { painter.StrokeRoundRect(rect, xRadius, yRadius, stroke); });
}

void BView::StrokeLine(BPoint to, pattern stroke) {
  // The start is copied first, since the pen is overwritten before the line is drawn.
  BPoint from = State().pen;
  State().pen = to;
  StrokeLine(from, to, stroke);
}

void BView::StrokeLine(BPoint from, BPoint to, pattern stroke) {
  State().pen = to;
  // The end points may come in either order; Reach() sorts them. A line from (20, 10) to (5, 10)
  // with pen 3 has margin 5 and reaches (0, 5, 25, 15).
  BRect reach = Reach(BRect(from.x, from.y, to.x, to.y), State().penSize + 2);
  Paint([&](Painter &painter) { painter.StrokeLine(from, to, stroke); }, &reach);
}

void BView::FillPolygon(const BPoint *points, int32 count, pattern fill) {
  Paint([&](Painter &painter) { painter.FillPolygon(points, count, fill); });
}

void BView::StrokePolygon(const BPoint *points, int32 count, bool closed, pattern stroke) {
  Paint([&](Painter &painter) { painter.StrokePolygon(points, count, closed, stroke); });
}

void BView::FillTriangle(BPoint a, BPoint b, BPoint c, pattern fill) {
  const BPoint points[] = {a, b, c};
  FillPolygon(points, 3, fill);
}

void BView::StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern stroke) {
  const BPoint points[] = {a, b, c};
  StrokePolygon(points, 3, true, stroke);
}

// Text ---------------------------------------------------------------------------

void BView::DrawString(const char *string) {
  // The pen is passed by value and the last overload moves it to the end of the text, so
  // successive calls continue on the same line.
  DrawString(string, State().pen);
}

void BView::DrawString(const char *string, BPoint where) {
  if (string == NULL) return;
  DrawString(string, static_cast<int32>(std::strlen(string)), where);
}

void BView::DrawString(const char *string, int32 length) {
  DrawString(string, length, State().pen);
}

void BView::DrawString(const char *string, int32 length, BPoint where) {
  if (string == NULL || length <= 0) return;
  // strnlen() stops at a zero byte, so `length` may be larger than the string but is otherwise a
  // count of bytes, not characters. The cleaned text is used for both measuring and drawing, so
  // the pen's advance matches what is drawn.
  std::string text = FontFaces::SanitizedUtf8(string, strnlen(string, length));
  const BFont &font = State().font;
  // Moved before painting, so text that is out of sight or in a detached view still advances the
  // pen; the drawing itself uses `where`.
  State().pen = BPoint(where.x + font.StringWidth(text.c_str()), where.y);
  // Glyphs stay within a font size of the pen's path beside and below the
  // baseline, and within two above it.
  const float size = font.Size();
  // With size 12, a start at (100, 50) and a width of 40, the reach is (88, 26, 152, 62).
  BRect reach(where.x - size, where.y - 2 * size, State().pen.x + size, where.y + size);
  Paint([&](Painter &painter) { painter.DrawString(font, text, where); }, &reach);
}

void BView::DrawPicture(const PictureTarget *target, BRect area) {
  if (fViewColor != B_TRANSPARENT_COLOR) {
    PaintStyle style;
    style.high = fViewColor;
    style.high.alpha = 255;
    Painter painter(target->context, target->clip, target->toTarget, style);
    painter.FillRect(area, B_SOLID_HIGH);
  }
  // The view draws as at the target's scale, into the target alone, and
  // its state and scale are its own again afterwards.
  const float scale = fScale;
  fScale = target->toTarget.scale;
  fPictureTarget = target;
  PushState();
  Draw(area);
  PopState();
  fPictureTarget = NULL;
  fScale = scale;
}
