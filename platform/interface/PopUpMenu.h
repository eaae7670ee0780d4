// BPopUpMenu: a menu shown as a pop-up list, by default in radio mode and
// naming its item after the marked entry (the menu of a choice field).
#ifndef PLATFORM_INTERFACE_POP_UP_MENU_H
#define PLATFORM_INTERFACE_POP_UP_MENU_H

#include "platform/interface/Menu.h"

class BPopUpMenu : public BMenu {
 public:
  BPopUpMenu(const char *title, bool radioMode = true, bool labelFromMarked = true,
             menu_layout layout = B_ITEMS_IN_COLUMN);
  ~BPopUpMenu() override;
};

#endif  // PLATFORM_INTERFACE_POP_UP_MENU_H
