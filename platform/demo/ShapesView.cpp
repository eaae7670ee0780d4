#include "platform/demo/ShapesView.h"

ShapesView::ShapesView(BRect frame)
    : BView(frame, "Shapes", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS) {
  SetViewColor(255, 255, 255);
}

void ShapesView::Draw(BRect) {
  const BRect bounds = Bounds();
  // Three boxes in the top-left corner: red, green, blue.
  SetHighColor(220, 40, 40);
  FillRect(BRect(10, 10, 39, 39));
  SetHighColor(40, 170, 60);
  FillRect(BRect(50, 10, 79, 39));
  SetHighColor(40, 70, 220);
  FillRect(BRect(90, 10, 119, 39));
  SetHighColor(0, 0, 0);
  StrokeRect(BRect(130, 10, 159, 39));

  // An ellipse and its outline.
  SetHighColor(250, 180, 0);
  FillEllipse(BRect(10, 50, 69, 89));
  SetPenSize(2);
  SetHighColor(120, 40, 160);
  StrokeEllipse(BRect(80, 50, 139, 89));

  // Diagonals from corner to corner follow the view's size.
  SetPenSize(1);
  SetHighColor(100, 100, 100);
  StrokeLine(BPoint(bounds.left, bounds.bottom), BPoint(bounds.right, bounds.top));
  MovePenTo(bounds.left, bounds.top);
  StrokeLine(BPoint(bounds.right, bounds.bottom));

  SetHighColor(0, 0, 0);
  SetLowColor(255, 255, 255);
  DrawString("Boxes, lines, ellipses and text", BPoint(10, bounds.bottom - 10));
}

void ShapesView::FrameResized(float, float) {
  Invalidate();
}
