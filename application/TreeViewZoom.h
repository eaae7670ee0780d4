// TreeViewZoom: the tree view's zoom, on the toolkit's drawing scale.
//
// The view's picture coordinates never change: zooming sets the view's
// drawing scale (BView::SetScale), which the toolkit applies to drawing,
// scrolling, scroll bars and mouse points alike; this code only chooses the
// scale and the scroll position that goes with it. Actual size, scale 1, is
// where every view starts.
//
// The zoom commands are messages to the tree view (MessageCodes.h):
// MSG_ZOOM_IN and MSG_ZOOM_OUT step the scale about the middle of what is
// shown, MSG_ZOOM_ACTUAL returns to scale 1 about the same point, and
// MSG_ZOOM_FIT shows the whole picture; a wheel turned with Control held
// over the picture steps about the pointer. All run on the window's thread
// with the window locked.
#ifndef APPLICATION_TREE_VIEW_ZOOM_H
#define APPLICATION_TREE_VIEW_ZOOM_H

#include "platform/interface/InterfaceKit.h"
#include "platform/kernel/KernelKit.h"

class AVLTreeView;

namespace tree_view_zoom {

// The zoom's state beyond the view's scale and stretch.
struct ZoomState {
  // The last fit that stretched the picture: its scales across and down;
  // 0 when the picture is not stretched. Zooming in from there moves both
  // towards uniform scale, reached where text becomes readable.
  float fStretchedFitAcross = 0, fStretchedFitDown = 0;
  bool fAtFit = false;          // since Zoom to Fit, until the next zoom
  bool fUserHasZoomed = false;  // any zoom command or Control+wheel so far
  bigtime_t fShownUntil = 0;    // the zoom is shown in the corner until then
};

// How long the zoom stays shown after it changed.
constexpr bigtime_t kShownFor = 1500000;

constexpr float kStep = 1.25f;       // one zoom step, in or out
constexpr float kLargestScale = 8;   // zooming in stops here
constexpr float kSmallestScale = 1;  // zooming out stops here, or at the fit if smaller
// Below this height of a line of text in window pixels, boxes are drawn
// plain: no text and no dots.
constexpr float kSmallestReadableLine = 7;

// The view's size in window pixels (its frame is in its parent's units).
float PixelsWide(const AVLTreeView &view);
float PixelsHigh(const AVLTreeView &view);
// The scale at which a picture of that size (its coordinates 0 .. size)
// just fits a view of that many pixels, or 0 when a size is not positive.
float FitScale(float pictureWidth, float pictureHeight, float viewPixelsWide, float viewPixelsHigh);
// The scale `steps` zoom steps from `scale` (in for positive steps), kept
// within [min(kSmallestScale, fit), max(kLargestScale, fit)]; a step that
// passes actual size stops there.
float SteppedScale(float scale, float steps, float fit);
// The scroll position (Bounds().LeftTop()) at `newScale` that keeps the
// picture point `anchor` under the same window pixel as at `oldScale`
// with the view scrolled to `scroll`.
BPoint ScrollKeeping(BPoint anchor, BPoint scroll, float oldScale, float newScale);

// The fit that fills a view both ways, where text could not be read at the
// uniform fit: the scale across `across` (the uniform fit of a wide
// picture) and the vertical stretch that makes the picture fill the view's
// height; a stretch of 1 where a uniform fit is meant. `readable` is the
// smallest scale with readable text.
struct Fit {
  float across = 0;
  float stretch = 1;
};
Fit FillingFit(float pictureWidth, float pictureHeight, float viewPixelsWide, float viewPixelsHigh,
               float readable);
// The stretch at scale `scale` on the way from a stretched fit (scales
// `fitAcross` and `fitDown`) to uniform scale at `readable`: moving evenly
// with the logarithm of the scale, 1 from `readable` on.
float StretchBetween(float scale, float fitAcross, float fitDown, float readable);
// The zoom as the user reads it: "fit", or a percentage.
void DescribeZoom(const AVLTreeView &view, char *text, size_t size);

// True when the view's text can be read at its scale (never while stretched).
bool ShowsText(const AVLTreeView &view);
// Draws the zoom in the top-left corner of what is shown while it is to be
// shown; called at the end of Draw().
void DrawZoomShown(AVLTreeView &view);
// Pulse(): the moment over, the corner is drawn without the zoom.
void PulseZoomShown(AVLTreeView &view);
// Sets the scale and stretch at once, keeping `anchor` (view coordinates
// before) where it is shown, and the scroll bars.
void ZoomAbout(AVLTreeView &view, float scale, float stretch, BPoint anchor);
// Handles the zoom commands and Control+wheel; false for any other message.
bool HandleMessage(AVLTreeView &view, BMessage *message);
// Sets the scale, keeping `anchor` (picture coordinates) where it is shown,
// and the scroll bars.
void ZoomAbout(AVLTreeView &view, float scale, BPoint anchor);
void ZoomToFit(AVLTreeView &view);
// Scrolls to `where` (Bounds().LeftTop() to be), kept within the picture as
// shown and on a whole window pixel.
void ScrollWithinPicture(AVLTreeView &view, BPoint where);
// The scale where text becomes readable.
float ReadableScale();

// Draws every laid-out box as a plain box with its link line: what the
// view draws where text would be too small to read.
void DrawPlainPicture(AVLTreeView &view);

}  // namespace tree_view_zoom

#endif  // APPLICATION_TREE_VIEW_ZOOM_H
