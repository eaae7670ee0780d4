// TreeViewOverview: a small map of the whole tree picture in the view's
// bottom-right corner, shown while the picture is larger than the view (or
// whenever the user has switched it on): one
// band per level, dark where that level has boxes, so that the tree's shape
// (where it is deep, where shallow) shows at any zoom, and a red frame
// around the part the view shows. A click or drag on it moves the view so
// that the point under the pointer is in the middle.
//
// Switchable ("Overview" in the context menu, Control+M); until the user
// switches it, it is on only while the picture is zoomed away from actual
// size, so the picture at actual size stays the plain one.
//
// The map's bands are worked out once per layout and size, not per frame.
// Everything runs on the window's thread with the window locked.
#ifndef APPLICATION_TREE_VIEW_OVERVIEW_H
#define APPLICATION_TREE_VIEW_OVERVIEW_H

#include <vector>

#include "platform/interface/InterfaceKit.h"

class AVLTreeView;

namespace tree_view_overview {

enum class Choice { kUntilSwitched, kOn, kOff };

struct OverviewState {
  Choice fChoice = Choice::kUntilSwitched;
  bool fDragging = false;
  // Per level, one flag per column of the map: does a box reach it?
  std::vector<unsigned char> fCells;
  int fColumns = 0, fRows = 0;
  bool fCellsValid = false;
};

// Switched on by the user, or, until switched, zoomed away from actual size.
bool IsSwitchedOn(const AVLTreeView &view);
// MSG_OVERVIEW: switches it off while it shows, on (to show whenever there
// is a tree) while it does not. The menu marks "Overview" while it shows.
void Toggle(AVLTreeView &view);
// Switched on by the user; or, until switched, while zoomed and the
// picture is larger than the view.
bool IsShown(const AVLTreeView &view);
// The map's frame, in the view's coordinates (it keeps its place in the
// window as the view scrolls).
BRect Frame(const AVLTreeView &view);
// After every new layout.
void LayoutChanged(AVLTreeView &view);
// Draws the map over the picture; called at the end of Draw().
void Draw(AVLTreeView &view);
// The pointer on the map: true when the map took it.
bool HandleMouseDown(AVLTreeView &view, BPoint where);
bool HandleMouseMoved(AVLTreeView &view, BPoint where);
void HandleMouseUp(AVLTreeView &view);

}  // namespace tree_view_overview

#endif  // APPLICATION_TREE_VIEW_OVERVIEW_H
