// The tree view's zoom: choosing the scale and the scroll position.

#include "application/TreeViewZoom.h"

#include <algorithm>
#include <cmath>

#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "application/MessageCodes.h"
#include "application/TreeViewOverlays.h"

namespace tree_view_zoom {

namespace {

// The view's size in window pixels (its frame is in its parent's units).
float PixelsWide(const AVLTreeView &view) {
  return view.Frame().Width() + 1;
}
float PixelsHigh(const AVLTreeView &view) {
  return view.Frame().Height() + 1;
}

float FitOf(const AVLTreeView &view) {
  return FitScale(view.m_TreePixelWidth, view.m_TreePixelHeight, PixelsWide(view),
                  PixelsHigh(view));
}

// The middle of what the view shows, in picture coordinates.
BPoint MiddleShown(const AVLTreeView &view) {
  BRect bounds = view.Bounds();
  return BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

// `position` kept within the scroll bar's range [0, most] (0 when the
// picture fits; most as ResizeScrollBars() sets it) and put on a
// whole window pixel at `scale`, so that actual size scrolls by whole
// picture units as it always did.
float ScrollWithin(float position, float most, float scale) {
  position = std::clamp(position, 0.0f, std::max(0.0f, most));
  return std::round(position * scale) / scale;
}

}  // namespace

float FitScale(float pictureWidth, float pictureHeight, float viewPixelsWide,
               float viewPixelsHigh) {
  if (!(pictureWidth > 0) || !(pictureHeight > 0) || !(viewPixelsWide > 0) ||
      !(viewPixelsHigh > 0)) {
    return 0;
  }
  // The picture runs over the coordinates 0 .. TW, TW + 1 units, all of
  // which must lie within the bounds for the bars to have nothing to scroll.
  return std::min(viewPixelsWide / (pictureWidth + 1), viewPixelsHigh / (pictureHeight + 1));
}

float SteppedScale(float scale, float steps, float fit) {
  float stepped = scale * std::pow(kStep, steps);
  if ((scale < 1 && stepped > 1) || (scale > 1 && stepped < 1)) stepped = 1;
  float smallest = fit > 0 ? std::min(kSmallestScale, fit) : kSmallestScale;
  float largest = std::max(kLargestScale, fit);
  return std::clamp(stepped, smallest, largest);
}

BPoint ScrollKeeping(BPoint anchor, BPoint scroll, float oldScale, float newScale) {
  // A picture point p is shown (p - scroll + 0.5) x scale pixels from the
  // view's left edge (the toolkit's mapping); keep that distance.
  const float ratio = oldScale / newScale;
  return BPoint(anchor.x + 0.5f - ratio * (anchor.x - scroll.x + 0.5f),
                anchor.y + 0.5f - ratio * (anchor.y - scroll.y + 0.5f));
}

bool ShowsText(const AVLTreeView &view) {
  return g_LineOfTextHeight * view.Scale() >= kSmallestReadableLine;
}

void ZoomAbout(AVLTreeView &view, float scale, BPoint anchor) {
  if (!(scale > 0) || !std::isfinite(scale)) return;
  BPoint scroll = ScrollKeeping(anchor, view.Bounds().LeftTop(), view.Scale(), scale);
  view.SetScale(scale);
  // The bars take the ranges of the new scale first, then the position.
  view.ResizeScrollBars();
  BRect bounds = view.Bounds();
  view.ScrollTo(ScrollWithin(scroll.x, view.m_TreePixelWidth - bounds.Width(), scale),
                ScrollWithin(scroll.y, view.m_TreePixelHeight - bounds.Height(), scale));
  view.Invalidate();
}

void ZoomToFit(AVLTreeView &view) {
  float fit = FitOf(view);
  if (fit <= 0) return;
  view.SetScale(std::min(fit, std::max(kLargestScale, 1.0f)));
  view.ResizeScrollBars();
  view.ScrollTo(0, 0);
  view.Invalidate();
}

bool HandleMessage(AVLTreeView &view, BMessage *message) {
  switch (message->what) {
    case MSG_ZOOM_IN:
    case MSG_ZOOM_OUT:
      ZoomAbout(view,
                SteppedScale(view.Scale(), message->what == MSG_ZOOM_IN ? 1 : -1, FitOf(view)),
                MiddleShown(view));
      return true;
    case MSG_ZOOM_ACTUAL:
      ZoomAbout(view, 1, MiddleShown(view));
      return true;
    case MSG_ZOOM_FIT:
      ZoomToFit(view);
      return true;
    case B_MOUSE_WHEEL_CHANGED: {
      int32 modifiers = 0;
      message->FindInt32("modifiers", &modifiers);
      if (!(modifiers & B_CONTROL_KEY)) return false;
      float delta = 0;
      BPoint where = MiddleShown(view);
      message->FindFloat("be:wheel_delta_y", &delta);
      message->FindPoint("where", &where);
      // Turning the wheel away from the user (up) zooms in.
      if (delta != 0) ZoomAbout(view, SteppedScale(view.Scale(), -delta, FitOf(view)), where);
      return true;
    }
    default:
      return false;
  }
}

void DrawPlainPicture(AVLTreeView &view) {
  const float W = view.m_BoxPixelWidth;
  const float H = view.m_BoxPixelHeight;
  view.SetLowColor(255, 255, 0, 255);
  view.SetPenSize(2);
  for (int Level = 0; Level < view.m_NumberOfLevels; Level++) {
    for (LevelItemStruct *ItemPntr = view.m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      const BPoint Corner = ItemPntr->location;
      BRect BoxRect(Corner.x, Corner.y, Corner.x + W, Corner.y + H);
      rgb_color Tint;
      const bool Tinted = tree_view_overlays::BoxTint(view, ItemPntr->nodePntr, &Tint);
      if (Tinted) view.SetLowColor(Tint);
      view.FillRect(BoxRect, B_SOLID_LOW);
      if (Tinted) view.SetLowColor(255, 255, 0, 255);
      view.StrokeRect(BoxRect, B_SOLID_HIGH);
      view.StrokeLine(BPoint(Corner.x + W / 2, Corner.y), ItemPntr->parentAttachPoint,
                      B_SOLID_HIGH);
      tree_view_overlays::DrawBoxOverlay(view, ItemPntr, false);
    }
  }
  tree_view_overlays::DrawPictureOverlay(view);
}

}  // namespace tree_view_zoom
