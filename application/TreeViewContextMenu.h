// TreeViewContextMenu: the tree picture's context menu.
//
// The right button on the picture, or the Menu key or Shift+F10 while the
// picture has the keyboard focus (a click on the picture gives it the
// focus), opens a menu of "Zoom In", "Zoom Out", "Actual Size", "Zoom to
// Fit", "Follow Changes" and "Show Balance", Find's five commands and Show
// Steps' six, each beside the keys that do the same (anywhere in the
// window, or for the steps with the picture focused); Zoom to Fit has none.
// Those items send their command to the tree view (MessageCodes.h), the one
// place that handles them, so the menu and the keys cannot disagree; the
// switches among them are marked while on. Below a separator come the
// window's commands on pairs (PairsCommands.h), sent to the window; then
// the switches "Tidy Layout" and "Overview", marked while on; opened on a
// box, "Use This Pair", which puts that box's pair into the window's
// fields; last, the current zoom, which cannot be picked. These last go to
// the tree view too.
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

// A new menu of the items above, their messages aimed at `view` (or its
// window), with "Follow Changes" marked when `following`; "Use This Pair"
// when `where` (view coordinates) lies on a box. The caller owns it.
BPopUpMenu *Build(AVLTreeView &view, bool following, const BPoint *where = NULL);
// Opens the menu with its top-left at `where` (screen coordinates), for
// the picture point `pictureWhere` when given; false when it could not be
// shown.
bool OpenAt(AVLTreeView &view, BPoint where, const BPoint *pictureWhere = NULL);
// MouseDown(): the picture takes the focus; the secondary button opens the
// menu at the pointer. True when the menu opened.
bool HandleMouseDown(AVLTreeView &view, BPoint where);
// KeyDown(): the Menu key and Shift+F10 open the menu in the middle of the
// picture's visible part. True when the key was one of them.
bool HandleKeyDown(AVLTreeView &view, const char *bytes, int32 numBytes);

}  // namespace tree_view_context_menu

#endif  // APPLICATION_TREE_VIEW_CONTEXT_MENU_H
