// Draws a dot where it was last clicked and counts the clicks. Keeps to the
// window's bottom edge and grows with its width.
#ifndef PLATFORM_DEMO_CLICKVIEW_H
#define PLATFORM_DEMO_CLICKVIEW_H

#include "platform/interface/InterfaceKit.h"

class ClickView : public BView {
 public:
  explicit ClickView(BRect frame);
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;

  static constexpr float kDotRadius = 6;

 private:
  bool fClicked = false;
  BPoint fLastClick;
  int32 fClicks = 0;
  int32 fLastClickCount = 0;  // 2 for a double click
};

#endif  // PLATFORM_DEMO_CLICKVIEW_H
