// The tree view's zoom: choosing the scale and the scroll position.

#include "application/TreeViewZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "application/MessageCodes.h"
#include "application/TreeViewOverlays.h"

namespace tree_view_zoom {

float PixelsWide(const AVLTreeView &view) {
  return view.Frame().Width() + 1;
}
float PixelsHigh(const AVLTreeView &view) {
  return view.Frame().Height() + 1;
}

namespace {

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

float ReadableScale() {
  return kSmallestReadableLine / g_LineOfTextHeight;
}

Fit FillingFit(float pictureWidth, float pictureHeight, float viewPixelsWide, float viewPixelsHigh,
               float readable) {
  const float uniform = FitScale(pictureWidth, pictureHeight, viewPixelsWide, viewPixelsHigh);
  if (uniform <= 0) return Fit{};
  const float across = viewPixelsWide / (pictureWidth + 1);
  const float down = std::min(viewPixelsHigh / (pictureHeight + 1), kLargestScale);
  // Readable at the uniform fit, or limited by the height: no stretch.
  if (uniform >= readable || down <= across) return Fit{uniform, 1};
  return Fit{across, down / across};
}

float StretchBetween(float scale, float fitAcross, float fitDown, float readable) {
  if (!(fitAcross > 0) || !(fitDown > fitAcross) || scale >= readable || readable <= fitAcross) {
    return 1;
  }
  const float way =
      std::clamp(std::log(scale / fitAcross) / std::log(readable / fitAcross), 0.0f, 1.0f);
  return std::pow(fitDown / fitAcross, 1 - way);
}

void DescribeZoom(const AVLTreeView &view, char *text, size_t size) {
  if (view.fZoom.fAtFit) {
    std::snprintf(text, size, "fit");
    return;
  }
  const float percent = view.Scale() * 100;
  std::snprintf(text, size, percent >= 10 ? "%.0f%%" : "%.1f%%", percent);
}

bool ShowsText(const AVLTreeView &view) {
  return view.fVerticalStretch == 1 && g_LineOfTextHeight * view.Scale() >= kSmallestReadableLine;
}

namespace {

// The zoom is shown for a moment after every change, except at actual
// size, where the picture is the plain one.
void ShowZoomForAMoment(AVLTreeView &view) {
  view.fZoom.fUserHasZoomed = true;
  if (view.Scale() == 1 && view.fVerticalStretch == 1) {
    view.fZoom.fShownUntil = 0;
    return;
  }
  view.fZoom.fShownUntil = system_time() + kShownFor;
  view.SetFlags(view.Flags() | B_PULSE_NEEDED);
}

}  // namespace

void ZoomAbout(AVLTreeView &view, float scale, float stretch, BPoint anchor) {
  if (!(scale > 0) || !std::isfinite(scale) || !(stretch >= 1) || !std::isfinite(stretch)) return;
  const float oldStretch = view.fVerticalStretch;
  // Where the anchor lies in the newly stretched picture.
  BPoint after = anchor;
  if (stretch != oldStretch) after.y = anchor.y / oldStretch * stretch;
  BPoint scroll = ScrollKeeping(anchor, view.Bounds().LeftTop(), view.Scale(), scale);
  scroll.y += after.y - anchor.y;
  view.fVerticalStretch = stretch;
  view.SetScale(scale);
  // The bars take the ranges of the new scale first, then the position.
  view.ResizeScrollBars();
  BRect bounds = view.Bounds();
  view.ScrollTo(ScrollWithin(scroll.x, view.m_TreePixelWidth - bounds.Width(), scale),
                ScrollWithin(scroll.y, view.ShownPictureHeight() - bounds.Height(), scale));
  view.Invalidate();
  view.fZoom.fAtFit = false;
  ShowZoomForAMoment(view);
}

void ZoomAbout(AVLTreeView &view, float scale, BPoint anchor) {
  ZoomState &zoom = view.fZoom;
  const float stretch =
      StretchBetween(scale, zoom.fStretchedFitAcross, zoom.fStretchedFitDown, ReadableScale());
  if (stretch == 1) zoom.fStretchedFitAcross = zoom.fStretchedFitDown = 0;
  ZoomAbout(view, scale, stretch, anchor);
}

void ZoomToFit(AVLTreeView &view) {
  const Fit fit = FillingFit(view.m_TreePixelWidth, view.m_TreePixelHeight, PixelsWide(view),
                             PixelsHigh(view), ReadableScale());
  if (fit.across <= 0) return;
  const float scale = std::min(fit.across, std::max(kLargestScale, 1.0f));
  view.fZoom.fStretchedFitAcross = fit.stretch > 1 ? scale : 0;
  view.fZoom.fStretchedFitDown = fit.stretch > 1 ? scale * fit.stretch : 0;
  view.fVerticalStretch = fit.stretch;
  view.SetScale(scale);
  view.ResizeScrollBars();
  view.ScrollTo(0, 0);
  view.Invalidate();
  ShowZoomForAMoment(view);
  view.fZoom.fAtFit = true;
}

void ScrollWithinPicture(AVLTreeView &view, BPoint where) {
  const BRect bounds = view.Bounds();
  const float scale = view.Scale();
  view.ScrollTo(ScrollWithin(where.x, view.m_TreePixelWidth - bounds.Width(), scale),
                ScrollWithin(where.y, view.ShownPictureHeight() - bounds.Height(), scale));
}

void DrawZoomShown(AVLTreeView &view) {
  if (view.fZoom.fShownUntil == 0) return;
  char text[32];
  DescribeZoom(view, text, sizeof(text));
  // Sizes in window pixels, drawn through the view's scale.
  const float unit = 1 / view.Scale();
  view.PushState();
  BFont font(be_plain_font);
  font.SetSize(font.Size() * unit);
  view.SetFont(&font);
  font_height height;
  view.GetFontHeight(&height);
  const BRect bounds = view.Bounds();
  const BRect label(bounds.left + 6 * unit, bounds.top + 6 * unit,
                    bounds.left + 6 * unit + view.StringWidth(text) + 12 * unit,
                    bounds.top + 6 * unit + height.ascent + height.descent + 8 * unit);
  view.SetHighColor(60, 60, 70);
  view.FillRect(label);
  view.SetHighColor(255, 255, 255);
  view.SetLowColor(60, 60, 70);
  view.DrawString(text, BPoint(label.left + 6 * unit, label.top + 4 * unit + height.ascent));
  view.PopState();
}

void PulseZoomShown(AVLTreeView &view) {
  if (view.fZoom.fShownUntil == 0 || system_time() < view.fZoom.fShownUntil) return;
  view.fZoom.fShownUntil = 0;
  view.SetFlags(view.Flags() & ~B_PULSE_NEEDED);
  view.Invalidate();
}

bool HandleMessage(AVLTreeView &view, BMessage *message) {
  // Any zoom but a double click's replaces the zoom a double click on empty
  // picture would return to.
  switch (message->what) {
    case MSG_ZOOM_IN:
    case MSG_ZOOM_OUT:
    case MSG_ZOOM_ACTUAL:
    case MSG_ZOOM_FIT:
      view.fGestures.fHasZoomBefore = false;
      break;
    default:
      break;
  }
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
      if (delta != 0) view.fGestures.fHasZoomBefore = false;
      if (delta != 0) ZoomAbout(view, SteppedScale(view.Scale(), -delta, FitOf(view)), where);
      return true;
    }
    default:
      return false;
  }
}

void DrawPlainPicture(AVLTreeView &view) {
  const float W = view.m_BoxPixelWidth;
  const float stretch = view.fVerticalStretch;
  view.SetLowColor(255, 255, 0, 255);
  view.SetPenSize(2);
  for (int Level = 0; Level < view.m_NumberOfLevels; Level++) {
    for (LevelItemStruct *ItemPntr = view.m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      const BRect BoxRect = view.ShownBox(*ItemPntr);
      rgb_color Tint;
      const bool Tinted = tree_view_overlays::BoxTint(view, ItemPntr->nodePntr, &Tint);
      if (Tinted) view.SetLowColor(Tint);
      view.FillRect(BoxRect, B_SOLID_LOW);
      if (Tinted) view.SetLowColor(255, 255, 0, 255);
      view.StrokeRect(BoxRect, B_SOLID_HIGH);
      const BPoint Attach = ItemPntr->parentAttachPoint;
      view.StrokeLine(BPoint(BoxRect.left + W / 2, BoxRect.top),
                      BPoint(Attach.x, Attach.y * stretch), B_SOLID_HIGH);
      tree_view_overlays::DrawBoxOverlay(view, ItemPntr, false);
    }
  }
}

}  // namespace tree_view_zoom
