// TreeViewGestures: moving through the tree picture with the pointer and
// the keys, and picking a pair on purpose.
//
// - Dragging with the primary button pans the picture by the dragged
//   distance. A plain click only gives the picture the keyboard focus;
//   neither ever changes the window's fields.
// - Control+click on a box puts its pair into the key and value fields
//   (PairPicking.h) and marks the box until the tree next changes.
// - A double click on a box zooms to it; a double click on empty picture
//   then returns to the zoom and place shown before.
// - With the focus: the arrow keys scroll by a step, Page Up and Page Down
//   by a page, Home and End to the picture's left and right ends (with
//   Control, to its top and bottom).
// Clicks and drags on the overview (TreeViewOverview.h) move the view
// there instead. Everything runs on the window's thread, window locked.
#ifndef APPLICATION_TREE_VIEW_GESTURES_H
#define APPLICATION_TREE_VIEW_GESTURES_H

#include "application/TreeViewZoom.h"
#include "platform/interface/InterfaceKit.h"

class AVLTreeView;
struct LevelItemStruct;

namespace tree_view_gestures {

// One arrow-key step, in window pixels.
constexpr float kStepPixels = 40;

struct GestureState {
  bool fDragging = false;
  BPoint fPressedOnScreen;    // where the drag began
  BPoint fScrollWhenPressed;  // the scroll position then
  // What a double click on a box zoomed away from, to return to.
  bool fHasZoomBefore = false;
  float fScaleBefore = 1, fStretchBefore = 1;
  BPoint fScrollBefore;
  tree_view_zoom::ZoomState fZoomBefore;
};

// MouseDown() with the primary button (the context menu has had its turn).
void HandleMouseDown(AVLTreeView &view, BPoint where, uint32 modifiers, int32 clicks);
void HandleMouseMoved(AVLTreeView &view, BPoint where);
void HandleMouseUp(AVLTreeView &view);
// KeyDown(): true when the key scrolled (or was one of the scrolling keys).
bool HandleKeyDown(AVLTreeView &view, const char *bytes, int32 numBytes, uint32 modifiers);

// Control+click and "Use This Pair": the item's pair into the fields, its
// box marked. False when the fields could not take it.
bool UsePair(AVLTreeView &view, const LevelItemStruct *item);
// Zooms so that the item's box is shown large, in the middle of the view,
// remembering the zoom before.
void ZoomToBox(AVLTreeView &view, const LevelItemStruct &item);

}  // namespace tree_view_gestures

#endif  // APPLICATION_TREE_VIEW_GESTURES_H
