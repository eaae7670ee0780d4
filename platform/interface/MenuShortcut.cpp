// Finding and invoking the menu item a shortcut stands for.

#include "platform/interface/MenuShortcut.h"

#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/Window.h"

namespace interface_private {

namespace {

// The modifiers that take part in a shortcut; Caps Lock does not.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY;

char Lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The character is compared without case, but the modifiers must match exactly. An item given
// B_SHIFT_KEY needs command and shift; holding control as well makes it fail.
bool Matches(const BMenuItem *item, char key, uint32 modifiers) {
  uint32 itemModifiers = 0;
  char shortcut = item->Shortcut(&itemModifiers);
  if (shortcut == 0 || Lowered(shortcut) != Lowered(key)) return false;
  // The command key is required whether or not the item was given it.
  uint32 wanted = (itemModifiers | B_COMMAND_KEY) & kShortcutModifiers;
  return (modifiers & kShortcutModifiers) == wanted;
}

// Sets *item to the match when it returns a bar; the value means nothing when it returns NULL.
BMenuBar *FindBarWith(BView *view, char key, uint32 modifiers, BMenuItem **item) {
  if (auto *bar = dynamic_cast<BMenuBar *>(view)) {
    if (bar->IsEnabled() && !bar->IsHidden()) {
      *item = FindShortcutItem(bar, key, modifiers);
      if (*item != NULL) return bar;
    }
  }
  // Reached also for a bar that is hidden, disabled or has no match, so views inside it are still
  // searched.
  for (int32 i = 0; i < view->CountChildren(); ++i) {
    if (BMenuBar *bar = FindBarWith(view->ChildAt(i), key, modifiers, item)) return bar;
  }
  return NULL;
}

// The first shown, enabled row bar in `view`'s tree (depth first).
BMenuBar *FindRowBar(BView *view) {
  if (auto *bar = dynamic_cast<BMenuBar *>(view)) {
    if (bar->Layout() == B_ITEMS_IN_ROW && bar->IsEnabled() && !bar->IsHidden()) return bar;
  }
  for (int32 i = 0; i < view->CountChildren(); ++i) {
    if (BMenuBar *bar = FindRowBar(view->ChildAt(i))) return bar;
  }
  return NULL;
}

}  // namespace

BMenuItem *FindShortcutItem(const BMenu *menu, char key, uint32 modifiers) {
  if (menu == NULL || !menu->IsEnabled() || key == 0) return NULL;
  for (int32 i = 0; i < menu->CountItems(); ++i) {
    BMenuItem *item = menu->ItemAt(i);
    if (!item->IsEnabled() || item->IsSeparator()) continue;
    // An item with a submenu is never matched by its own shortcut; only the submenu's items are.
    if (item->Submenu() == NULL) {
      if (Matches(item, key, modifiers)) return item;
    } else if (BMenuItem *found = FindShortcutItem(item->Submenu(), key, modifiers)) {
      return found;
    }
  }
  return NULL;
}

bool InvokeMenuShortcut(BWindow *window, char key, uint32 modifiers) {
  if (window == NULL || !(modifiers & B_COMMAND_KEY)) return false;
  BMenuItem *item = NULL;
  BMenuBar *bar = NULL;
  for (int32 i = 0; bar == NULL && i < window->CountChildren(); ++i) {
    bar = FindBarWith(window->ChildAt(i), key, modifiers, &item);
  }
  if (bar == NULL) return false;
  // Closes the list before the item's message goes out.
  bar->CloseMenu();
  // Marking goes through SetMarked(), which clears the other marks of the radio menu. Items of
  // other menus keep their mark as it was.
  if (item->Menu() != NULL && item->Menu()->IsRadioMode()) item->SetMarked(true);
  item->Invoke();
  // The key counts as used even when Invoke() fails, for example with B_BAD_VALUE for an item that
  // has no message.
  return true;
}

bool ToggleKeyMenuBar(BWindow *window) {
  BMenuBar *bar = NULL;
  // A NULL window skips the loop, leaves bar NULL and so returns false.
  for (int32 i = 0; bar == NULL && window != NULL && i < window->CountChildren(); ++i) {
    bar = FindRowBar(window->ChildAt(i));
  }
  if (bar == NULL) return false;
  if (bar->OpenItem() != NULL) {
    bar->CloseMenu();
    return true;
  }
  return bar->OpenFromKeyboard();
}

}  // namespace interface_private
