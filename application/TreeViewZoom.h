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

class AVLTreeView;

namespace tree_view_zoom {

constexpr float kStep = 1.25f;       // one zoom step, in or out
constexpr float kLargestScale = 8;   // zooming in stops here
constexpr float kSmallestScale = 1;  // zooming out stops here, or at the fit if smaller
// Below this height of a line of text in window pixels, boxes are drawn
// plain: no text and no dots.
constexpr float kSmallestReadableLine = 7;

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

// True when the view's text can be read at its scale.
bool ShowsText(const AVLTreeView &view);
// Handles the zoom commands and Control+wheel; false for any other message.
bool HandleMessage(AVLTreeView &view, BMessage *message);
// Sets the scale, keeping `anchor` (picture coordinates) where it is shown,
// and the scroll bars.
void ZoomAbout(AVLTreeView &view, float scale, BPoint anchor);
void ZoomToFit(AVLTreeView &view);

// Draws every laid-out box as a plain box with its link line: what the
// view draws where text would be too small to read.
void DrawPlainPicture(AVLTreeView &view);

}  // namespace tree_view_zoom

#endif  // APPLICATION_TREE_VIEW_ZOOM_H
