// The tree picture's pointer and key gestures.

#include "application/TreeViewGestures.h"

#include <algorithm>

#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"
#include "application/PairPicking.h"
#include "application/TreeViewOverview.h"

namespace tree_view_gestures {

namespace {

void ReturnToZoomBefore(AVLTreeView &view) {
  GestureState &state = view.fGestures;
  if (!state.fHasZoomBefore) return;
  state.fHasZoomBefore = false;
  const tree_view_zoom::ZoomState before = state.fZoomBefore;
  tree_view_zoom::ZoomAbout(view, state.fScaleBefore, state.fStretchBefore,
                            view.Bounds().LeftTop());
  view.fZoom.fStretchedFitAcross = before.fStretchedFitAcross;
  view.fZoom.fStretchedFitDown = before.fStretchedFitDown;
  view.fZoom.fAtFit = before.fAtFit;
  tree_view_zoom::ScrollWithinPicture(view, state.fScrollBefore);
}

}  // namespace

bool UsePair(AVLTreeView &view, const LevelItemStruct *item) {
  if (item == NULL) return false;
  if (!PutPairIntoFields(dynamic_cast<AVLTestWindow *>(view.Window()), item->nodePntr)) {
    return false;
  }
  view.m_Marks.MarkPicked(item->nodePntr);
  view.Invalidate();
  return true;
}

void ZoomToBox(AVLTreeView &view, const LevelItemStruct &item) {
  GestureState &state = view.fGestures;
  if (!state.fHasZoomBefore) {
    state.fHasZoomBefore = true;
    state.fScaleBefore = view.Scale();
    state.fStretchBefore = view.fVerticalStretch;
    state.fScrollBefore = view.Bounds().LeftTop();
    state.fZoomBefore = view.fZoom;
  }
  // The box a third of the view wide (or high), never below actual size.
  const float scale =
      std::clamp(std::min(tree_view_zoom::PixelsWide(view) / (3 * view.m_BoxPixelWidth),
                          tree_view_zoom::PixelsHigh(view) / (3 * view.m_BoxPixelHeight)),
                 1.0f, tree_view_zoom::kLargestScale);
  view.fZoom.fStretchedFitAcross = view.fZoom.fStretchedFitDown = 0;
  tree_view_zoom::ZoomAbout(view, scale, 1, view.Bounds().LeftTop());
  const BRect box = view.ShownBox(item);
  const BRect bounds = view.Bounds();
  tree_view_zoom::ScrollWithinPicture(view,
                                      BPoint((box.left + box.right) / 2 - bounds.Width() / 2,
                                             (box.top + box.bottom) / 2 - bounds.Height() / 2));
}

void HandleMouseDown(AVLTreeView &view, BPoint where, uint32 modifiers, int32 clicks) {
  if (tree_view_overview::HandleMouseDown(view, where)) return;
  const LevelItemStruct *item = ItemAtPoint(view, where);
  if (modifiers & B_CONTROL_KEY) {
    UsePair(view, item);
    return;
  }
  if (clicks == 2) {
    if (item != NULL) {
      ZoomToBox(view, *item);
    } else {
      ReturnToZoomBefore(view);
    }
    return;
  }
  GestureState &state = view.fGestures;
  state.fDragging = true;
  state.fPressedOnScreen = view.ConvertToScreen(where);
  state.fScrollWhenPressed = view.Bounds().LeftTop();
  view.SetMouseEventMask(B_POINTER_EVENTS);
}

void HandleMouseMoved(AVLTreeView &view, BPoint where) {
  if (tree_view_overview::HandleMouseMoved(view, where)) return;
  GestureState &state = view.fGestures;
  if (!state.fDragging) return;
  BPoint pointer;
  uint32 buttons = 0;
  view.GetMouse(&pointer, &buttons, false);
  if (!(buttons & B_PRIMARY_MOUSE_BUTTON)) {
    state.fDragging = false;  // its release went elsewhere
    return;
  }
  // The screen point under the pointer, whatever the view scrolled to since.
  const BPoint now = view.ConvertToScreen(where);
  const float unit = 1 / view.Scale();
  tree_view_zoom::ScrollWithinPicture(
      view, BPoint(state.fScrollWhenPressed.x - (now.x - state.fPressedOnScreen.x) * unit,
                   state.fScrollWhenPressed.y - (now.y - state.fPressedOnScreen.y) * unit));
}

void HandleMouseUp(AVLTreeView &view) {
  view.fGestures.fDragging = false;
  tree_view_overview::HandleMouseUp(view);
}

bool HandleKeyDown(AVLTreeView &view, const char *bytes, int32 numBytes, uint32 modifiers) {
  if (numBytes != 1) return false;
  const BRect bounds = view.Bounds();
  const float step = kStepPixels / view.Scale();
  const float farRight = view.m_TreePixelWidth, farDown = view.ShownPictureHeight();
  BPoint to = bounds.LeftTop();
  const bool control = modifiers & B_CONTROL_KEY;
  switch (bytes[0]) {
    case B_LEFT_ARROW:
      to.x -= step;
      break;
    case B_RIGHT_ARROW:
      to.x += step;
      break;
    case B_UP_ARROW:
      to.y -= step;
      break;
    case B_DOWN_ARROW:
      to.y += step;
      break;
    case B_PAGE_UP:
      to.y -= bounds.Height();
      break;
    case B_PAGE_DOWN:
      to.y += bounds.Height();
      break;
    case B_HOME:
      (control ? to.y : to.x) = 0;
      break;
    case B_END:
      (control ? to.y : to.x) = control ? farDown : farRight;
      break;
    default:
      return false;
  }
  tree_view_zoom::ScrollWithinPicture(view, to);
  return true;
}

}  // namespace tree_view_gestures
