// BPopUpMenu: a menu shown as a pop-up list, by default in radio mode and
// naming its item after the marked entry (the menu of a choice field).
#ifndef PLATFORM_INTERFACE_POP_UP_MENU_H
#define PLATFORM_INTERFACE_POP_UP_MENU_H

#include "platform/interface/Menu.h"

class BView;

class BPopUpMenu : public BMenu {
 public:
  BPopUpMenu(const char *title, bool radioMode = true, bool labelFromMarked = true,
             menu_layout layout = B_ITEMS_IN_COLUMN);
  ~BPopUpMenu() override;

  // Shows the menu as a context menu for `owner`'s window, its top-left at
  // `where` (screen coordinates; moved to stay on the screen), and returns
  // at once: the asynchronous form of the BeOS kits' Go(), the only one
  // here, since a window's thread must go on handling its messages to run
  // the menu. The window's menu tracker runs the list as it runs a menu
  // bar's (MenuTracker.h): the pointer or Up, Down and Enter pick an entry,
  // which invokes its item; Escape or a click elsewhere closes it. The menu belongs to no window,
  // so its items need a target (SetTargetForItems). Unless it deletes itself
  // (SetAsyncAutoDestruct), the menu must outlive its list. False when
  // `owner` is in no window or the menu has no items. Window locked.
  bool Go(BView *owner, BPoint where);
  // With true, the menu deletes itself when the list Go() showed closes.
  void SetAsyncAutoDestruct(bool on) { fAsyncAutoDestruct = on; }
  bool AsyncAutoDestruct() const { return fAsyncAutoDestruct; }

 private:
  bool fAsyncAutoDestruct = false;
};

#endif  // PLATFORM_INTERFACE_POP_UP_MENU_H
