// The borderless window, above all others, that shows an open pop-up menu
// (see MenuListView). It takes no keyboard focus: the menu tracker that
// opened it keeps the keys and forwards the highlight.
//
// Made, shown and quit by that tracker from its window's thread. This
// window never locks the tracker's window, so the tracker may lock this one
// (to quit it) while holding its own.
#ifndef PLATFORM_INTERFACE_MENU_WINDOW_H
#define PLATFORM_INTERFACE_MENU_WINDOW_H

#include "platform/interface/MenuListView.h"
#include "platform/interface/Window.h"

namespace interface_private {

class MenuWindow : public BWindow {
 public:
  // frame: in screen coordinates; level: the list's place in the chain of
  // open submenus (the first list is 0, titled "_menu_"; the others
  // "_menu_1", "_menu_2"...); serial: see MenuListView.
  MenuWindow(BRect frame, std::vector<MenuEntry> entries, int32 highlight, int32 level,
             int32 serial, BLooper *ownerLooper, BHandler *owner);
  ~MenuWindow() override;

  void MessageReceived(BMessage *message) override;
  // A screen without a window manager focuses every window it shows: the
  // list then tells its tracker, and hands it the keys typed while it has
  // the focus ("bytes" and "modifiers" as in B_KEY_DOWN).
  void WindowActivated(bool active) override;
  void DispatchMessage(BMessage *message, BHandler *target) override;

 private:
  MenuListView *fList;    // owned through the view tree
  BLooper *fOwnerLooper;  // the tracker's window; outlives this window
  BHandler *fOwner;       // the tracker
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_MENU_WINDOW_H
