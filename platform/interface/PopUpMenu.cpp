// BPopUpMenu: a menu with pop-up defaults, and its context-menu form.

#include "platform/interface/PopUpMenu.h"

#include "platform/interface/MenuTracker.h"
#include "platform/interface/Window.h"

// Hands the menu to the tracker of the owner's window and returns without waiting; what happens
// after the list closes is left to a callback holding the bare menu pointer.
BPopUpMenu::BPopUpMenu(const char *title, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(title, layout) {
  SetRadioMode(radioMode);
  SetLabelFromMarked(labelFromMarked);
}

BPopUpMenu::~BPopUpMenu() = default;

bool BPopUpMenu::Go(BView *owner, BPoint where) {
  BWindow *window = owner != NULL ? owner->Window() : NULL;
  if (window == NULL) return false;
  BPoint pointer;
  uint32 buttons = 0;
  // Only the buttons matter here: one still down means a press opened the menu, so its release
  // must not close the list.
  owner->GetMouse(&pointer, &buttons, false);
  return interface_private::MenuTrackerOf(window)->OpenContextMenu(this, where, buttons != 0,
                                                                   [this] {
                                                                     // Read when the chain closes, so a
                                                                     // SetAsyncAutoDestruct() made after Go() still
                                                                     // counts.
                                                                     if (AsyncAutoDestruct())
                                                                       delete this;
                                                                   });
}
