// BScrollView: laying out a target and its bars inside a border.

#include "platform/interface/ScrollView.h"

#include <utility>

#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"

using namespace interface_private;

namespace {

// The scroll view's frame around a target framed `inner`.
BRect OuterFrame(BRect inner, float border, bool horizontal, bool vertical) {
  BRect frame = inner.InsetByCopy(-border, -border);
  if (vertical) frame.right += B_V_SCROLL_BAR_WIDTH;
  if (horizontal) frame.bottom += B_H_SCROLL_BAR_HEIGHT;
  return frame;
}

}  // namespace

float BScrollView::BorderSize(border_style border) {
  switch (border) {
    case B_PLAIN_BORDER:
      return 1;
    case B_FANCY_BORDER:
      return 2;
    default:
      return 0;
  }
}

BScrollView::BScrollView(const char *name, BView *target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style border)
    : BView(OuterFrame(target != NULL ? target->Frame() : BRect(0, 0, 0, 0), BorderSize(border),
                       horizontal, vertical),
            name, resizingMode, flags | B_WILL_DRAW),
      fTarget(target),
      fBorder(border) {
  SetViewColor(PanelColor());
  float inset = BorderSize(border);
  BRect inner = target != NULL ? target->Frame() : BRect(0, 0, 0, 0);
  inner.OffsetTo(inset, inset);
  if (target != NULL) {
    target->MoveTo(inner.LeftTop());
    target->SetResizingMode(B_FOLLOW_ALL_SIDES);
    AddChild(target);
  }
  if (vertical) {
    BRect frame(inner.right + 1, inner.top, inner.right + B_V_SCROLL_BAR_WIDTH, inner.bottom);
    fVertical = new BScrollBar(frame, "_VSB_", target, 0, 0, B_VERTICAL);
    AddChild(fVertical);
  }
  if (horizontal) {
    BRect frame(inner.left, inner.bottom + 1, inner.right, inner.bottom + B_H_SCROLL_BAR_HEIGHT);
    fHorizontal = new BScrollBar(frame, "_HSB_", target, 0, 0, B_HORIZONTAL);
    AddChild(fHorizontal);
  }
  if (target != NULL) target->TargetedByScrollView(this);
}

BScrollView::~BScrollView() {
  // The children go with the view; tell the target, when it is still one
  // of them (compared by address: a removed target may be gone), that it
  // has no scroll view.
  for (int32 i = 0; fTarget != NULL && i < CountChildren(); ++i) {
    if (ChildAt(i) == fTarget) fTarget->TargetedByScrollView(NULL);
  }
}

BView *BScrollView::Target() const {
  for (int32 i = 0; fTarget != NULL && i < CountChildren(); ++i) {
    if (ChildAt(i) == fTarget) return fTarget;
  }
  return NULL;
}

BScrollBar *BScrollView::ScrollBar(orientation direction) const {
  BScrollBar *bar = direction == B_VERTICAL ? fVertical : fHorizontal;
  // Compared by address: a bar taken out may be gone.
  for (int32 i = 0; bar != NULL && i < CountChildren(); ++i) {
    if (ChildAt(i) == bar) return bar;
  }
  return NULL;
}

void BScrollView::Draw(BRect) {
  BRect bounds = Bounds();
  rgb_color panel = PanelColor();
  PushState();
  SetPenSize(1);
  if (fBorder == B_PLAIN_BORDER) {
    SetHighColor(tint_color(panel, B_DARKEN_3_TINT));
    StrokeRect(bounds);
  } else if (fBorder == B_FANCY_BORDER) {
    // Sunken: the outer ring dark at the top left, light at the bottom right.
    SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
    StrokeLine(bounds.LeftBottom(), bounds.LeftTop());
    StrokeLine(bounds.LeftTop(), bounds.RightTop());
    SetHighColor(255, 255, 255);
    StrokeLine(bounds.RightTop() + BPoint(0, 1), bounds.RightBottom());
    StrokeLine(bounds.RightBottom(), bounds.LeftBottom() + BPoint(1, 0));
    SetHighColor(tint_color(panel, B_DARKEN_4_TINT));
    StrokeRect(bounds.InsetByCopy(1, 1));
  }
  PopState();
}

void BScrollView::MessageReceived(BMessage *message) {
  if (message->what != B_MOUSE_WHEEL_CHANGED) {
    BView::MessageReceived(message);
    return;
  }
  // The wheel over the target: the vertical bar takes the vertical turns
  // (the horizontal one when there is no vertical bar), the horizontal bar
  // the sideways ones. With Shift held a vertical turn is a sideways one.
  float dx = 0, dy = 0;
  message->FindFloat("be:wheel_delta_x", &dx);
  message->FindFloat("be:wheel_delta_y", &dy);
  int32 modifiers = 0;
  message->FindInt32("modifiers", &modifiers);
  if ((modifiers & B_SHIFT_KEY) && dx == 0) std::swap(dx, dy);
  BScrollBar *vertical = ScrollBar(B_VERTICAL), *horizontal = ScrollBar(B_HORIZONTAL);
  if (vertical != NULL) {
    if (dy != 0) vertical->SetValue(vertical->Value() + dy * vertical->WheelStep());
  } else if (horizontal != NULL && dx == 0) {
    dx = dy;
  }
  if (horizontal != NULL && dx != 0) {
    horizontal->SetValue(horizontal->Value() + dx * horizontal->WheelStep());
  }
}
