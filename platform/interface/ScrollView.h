// BScrollView: a frame around a target view with scroll bars beside it.
//
// The scroll view is made around its target: its frame is the target's
// frame grown by the border and by room for the bars asked for
// (B_V_SCROLL_BAR_WIDTH to the right, B_H_SCROLL_BAR_HEIGHT below). The
// target becomes the scroll view's child, placed inside the border, and
// follows all of its sides; the bars follow the right or bottom edge. The
// bars scroll the target, and the target is told of its scroll view with
// TargetedByScrollView(). The mouse wheel over the target scrolls it;
// with Shift held, its vertical turns scroll sideways.
//
// Borders: B_PLAIN_BORDER is a one-unit dark line, B_FANCY_BORDER a
// two-unit sunken bevel, B_NO_BORDER nothing.
//
// Ownership: the scroll view owns the target and the bars as its children.
#ifndef PLATFORM_INTERFACE_SCROLL_VIEW_H
#define PLATFORM_INTERFACE_SCROLL_VIEW_H

#include "platform/interface/ScrollBar.h"

class BScrollView : public BView {
 public:
  BScrollView(const char *name, BView *target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = 0, bool horizontal = false, bool vertical = false,
              border_style border = B_FANCY_BORDER);
  ~BScrollView() override;

  // The bar along that axis, or NULL when the view has none (or no longer
  // holds it as a child).
  BScrollBar *ScrollBar(orientation direction) const;
  // The target it was made with, while it is still a child.
  BView *Target() const;
  border_style Border() const { return fBorder; }

  void Draw(BRect updateRect) override;
  void MessageReceived(BMessage *message) override;

  // The border's thickness for a style.
  static float BorderSize(border_style border);

 private:
  BView *fTarget;                  // owned as a child; NULL when made without one
  BScrollBar *fHorizontal = NULL;  // owned as children
  BScrollBar *fVertical = NULL;
  border_style fBorder;
};

#endif  // PLATFORM_INTERFACE_SCROLL_VIEW_H
