// Keyboard shortcuts of menu items, and F10 for the menu bar, looked up by
// the window before its focus view sees a key.
//
// A shortcut is typed with the command key (Alt) held, together with the
// modifiers the item was given (Shift, Control, Super), and no others. The
// character is compared without regard to case, so Alt+Shift+S and Alt+s
// are told apart by Shift alone. The lists draw it as ShortcutText() writes
// it ("Alt+Shift+S").
//
// Used on the window's thread with the window locked.
#ifndef PLATFORM_INTERFACE_MENU_SHORTCUT_H
#define PLATFORM_INTERFACE_MENU_SHORTCUT_H

#include "platform/kernel/KernelKit.h"

class BMenu;
class BMenuItem;
class BWindow;

namespace interface_private {

// The first enabled item of `menu` or of its enabled submenus (depth first,
// in item order) whose shortcut is `key` typed with `modifiers`, or NULL.
BMenuItem *FindShortcutItem(const BMenu *menu, char key, uint32 modifiers);

// Looks through the menu bars in `window` for an item with that shortcut;
// when one is found, closes the bar's open list, marks the item if its menu
// is in radio mode, invokes it and returns true.
bool InvokeMenuShortcut(BWindow *window, char key, uint32 modifiers);

// F10: opens the first shown, enabled row bar of `window` from the
// keyboard (BMenuBar::OpenFromKeyboard), or closes its lists when they are
// open. False when the window has no such bar or nothing could open.
bool ToggleKeyMenuBar(BWindow *window);

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_MENU_SHORTCUT_H
