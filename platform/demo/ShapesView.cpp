/*
 * Each setter and mouse handler changes a piece of stored state and asks for a redraw; none of
 * them paints. Draw() then rebuilds the picture from that state: hint, shape, optional outline,
 * caption, frame. The shape's square is built around ShapeCentre(), which follows the bounds until
 * MouseDown() fixes a point, and DrawShape() fills or strokes that square.
 */
#include "platform/demo/ShapesView.h"

#include <cmath>

#include "platform/demo/DemoLayout.h"

using namespace demo_layout;

ShapesView::ShapesView(BRect frame)
    : BView(frame, "Shapes", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS) {
  SetViewColor(kPaper);
}

void ShapesView::SetShape(int32 shape) {
  // The last test spares a redraw when the choice has not changed.
  if (shape < 0 || shape >= kShapeCount || shape == fShape) return;
  fShape = shape;
  Invalidate();
}

void ShapesView::SetColour(int32 colour) {
  if (colour < 0 || colour >= kPaletteCount || colour == fColour) return;
  fColour = colour;
  Invalidate();
}

void ShapesView::SetOutlined(bool outlined) {
  if (outlined == fOutlined) return;
  fOutlined = outlined;
  Invalidate();
}

void ShapesView::SetCaption(const char *caption) {
  fCaption = caption != NULL ? caption : "";
  Invalidate();
}

BPoint ShapesView::ShapeCentre() const {
  if (fMoved) return fCentre;
  const BRect bounds = Bounds();
  // Rounded down to a whole pixel: bounds from 0 to 299 give 149, not 149.5.
  return BPoint(std::floor((bounds.left + bounds.right) / 2),
                std::floor((bounds.top + bounds.bottom) / 2));
}

void ShapesView::Draw(BRect) {
  const BRect bounds = Bounds();
  SetLowColor(ViewColor());
  SetHighColor(140, 140, 140);
  DrawString("Click to move the shape", BPoint(bounds.left + 8, bounds.top + 16));

  const BPoint centre = ShapeCentre();
  // A BRect includes both its edges, hence the - 1: a half size of 40 around 100 would span 60 to
  // 139, which is 80 pixels.
  const BRect square(centre.x - kShapeHalfSize, centre.y - kShapeHalfSize,
                     centre.x + kShapeHalfSize - 1, centre.y + kShapeHalfSize - 1);
  SetHighColor(kPalette[fColour]);
  DrawShape(square, false);
  if (fOutlined) {
    SetHighColor(kOutline);
    SetPenSize(kOutlineWidth);
    DrawShape(square, true);
    // The view keeps its pen size between calls, and the frame stroked below needs the thin one.
    SetPenSize(1);
  }

  SetHighColor(0, 0, 0);
  DrawString(fCaption.c_str(), BPoint(bounds.left + 8, bounds.bottom - 8));
  SetHighColor(160, 160, 160);
  StrokeRect(bounds);
}

void ShapesView::DrawShape(BRect square, bool outline) {
  switch (fShape) {
    case 0:
      if (outline) {
        StrokeEllipse(square);
      } else {
        FillEllipse(square);
      }
      break;
    case 1:
      if (outline) {
        StrokeRect(square);
      } else {
        FillRect(square);
      }
      break;
    default: {
      const BPoint apex(std::floor((square.left + square.right) / 2), square.top);
      const BPoint left(square.left, square.bottom);
      const BPoint right(square.right, square.bottom);
      if (outline) {
        StrokeTriangle(apex, left, right);
      } else {
        FillTriangle(apex, left, right);
      }
      break;
    }
  }
}

void ShapesView::MouseDown(BPoint where) {
  fMoved = true;
  fCentre = BPoint(std::floor(where.x), std::floor(where.y));
  Invalidate();
}

void ShapesView::FrameResized(float, float) {
  Invalidate();
}
