// TreeViewContextMenu: the tree picture's context menu.
//
// The right button on the picture, or the Menu key or Shift+F10 while the
// picture has the keyboard focus (a click on the picture gives it the
// focus), opens a menu of "Zoom In", "Zoom Out", "Actual Size", "Zoom to
// Fit", "Follow Changes", "Show Balance" and Find's five commands, each
// beside the keys that do the same anywhere in the window; Zoom to Fit has
// none. Every item sends its command to the tree view (MessageCodes.h), the
// one place that handles them, so the menu and the keys cannot disagree.
// "Follow Changes" and "Show Balance" are marked while they are on.
//
// The menu is made anew each time it opens and deletes itself when it
// closes. Everything runs on the window's thread with the window locked.
#ifndef APPLICATION_TREE_VIEW_CONTEXT_MENU_H
#define APPLICATION_TREE_VIEW_CONTEXT_MENU_H

#include "platform/interface/InterfaceKit.h"

class AVLTreeView;

namespace tree_view_context_menu {

// The view's follow state, where the view has one (FollowChanges()); false
// where it has none.
template <typename View>
bool IsFollowingChanges(const View &view) {
  if constexpr (requires { view.FollowChanges(); }) {
    return view.FollowChanges();
  } else {
    return false;
  }
}

// A new menu of the items, their messages aimed at `view`, with "Follow
// Changes" marked when `following`. The caller owns it.
BPopUpMenu *Build(AVLTreeView &view, bool following);
// Opens the menu with its top-left at `where` (screen coordinates); false
// when it could not be shown.
bool OpenAt(AVLTreeView &view, BPoint where);
// MouseDown(): the picture takes the focus; the secondary button opens the
// menu at the pointer. True when the menu opened.
bool HandleMouseDown(AVLTreeView &view, BPoint where);
// KeyDown(): the Menu key and Shift+F10 open the menu in the middle of the
// picture's visible part. True when the key was one of them.
bool HandleKeyDown(AVLTreeView &view, const char *bytes, int32 numBytes);

}  // namespace tree_view_context_menu

#endif  // APPLICATION_TREE_VIEW_CONTEXT_MENU_H
