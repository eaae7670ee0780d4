// The borderless window, above all others, that shows an open pop-up menu
// (see MenuListView). It takes no keyboard focus: the menu bar that opened
// it keeps the keys and forwards the highlight.
//
// Made, shown and quit by that menu bar from the bar's window thread. The
// window never locks the bar's window, so the bar may lock this one (to
// quit it) while holding its own.
#ifndef PLATFORM_INTERFACE_MENU_WINDOW_H
#define PLATFORM_INTERFACE_MENU_WINDOW_H

#include "platform/interface/MenuListView.h"
#include "platform/interface/Window.h"

namespace interface_private {

class MenuWindow : public BWindow {
 public:
  // frame: in screen coordinates.
  MenuWindow(BRect frame, std::vector<MenuEntry> entries, int32 highlight, BLooper *ownerLooper,
             BHandler *owner);
  ~MenuWindow() override;

  void MessageReceived(BMessage *message) override;

 private:
  MenuListView *fList;  // owned through the view tree
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_MENU_WINDOW_H
