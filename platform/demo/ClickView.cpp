/*
 * MouseDown records the click and invalidates the view; Draw then paints the label and dot from
 * what was recorded.
 */
#include "platform/demo/ClickView.h"

#include <cstdio>

ClickView::ClickView(BRect frame)
    : BView(frame, "Clicks", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW) {
  SetViewColor(240, 240, 255);
}

void ClickView::Draw(BRect) {
  char label[64];
  std::snprintf(label, sizeof label, "clicks: %d (last %d)", static_cast<int>(fClicks),
                static_cast<int>(fLastClickCount));
  SetHighColor(0, 0, 0);
  SetLowColor(ViewColor());
  DrawString(label, BPoint(Bounds().left + 8, Bounds().top + 16));
  // Before the first click fLastClick holds no clicked place.
  if (fClicked) {
    SetHighColor(230, 0, 0);
    FillEllipse(fLastClick, kDotRadius, kDotRadius);
  }
}

void ClickView::MouseDown(BPoint where) {
  int32 clicks = 1;
  // Without a current message the count stays 1, a single click.
  if (BMessage *message = Window()->CurrentMessage()) message->FindInt32("clicks", &clicks);
  fClicked = true;
  fLastClick = where;
  ++fClicks;
  fLastClickCount = clicks;
  Invalidate();
}
