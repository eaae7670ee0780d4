// The tree picture's context menu: its items and when it opens.

#include "application/TreeViewContextMenu.h"

#include <new>

#include "application/AVLTreeView.h"
#include "application/MessageCodes.h"

namespace tree_view_context_menu {

namespace {

struct Entry {
  const char *label;
  uint32 command;
  const char *keys;  // what the window's own shortcut is written as; "" for none
  bool forWindow;    // a command of the window's (PairsCommands.h), not the view's
  bool separated;    // a separator goes before it
};

// Zoom to Fit has no key of its own: the window's shortcuts are Control
// with plus (or =), minus, 0 and F.
constexpr Entry kEntries[] = {
    {"Zoom In", MSG_ZOOM_IN, "Ctrl++", false, false},
    {"Zoom Out", MSG_ZOOM_OUT, "Ctrl+-", false, false},
    {"Actual Size", MSG_ZOOM_ACTUAL, "Ctrl+0", false, false},
    {"Zoom to Fit", MSG_ZOOM_FIT, "", false, false},
    {"Follow Changes", MSG_FOLLOW_CHANGES, "Ctrl+F", false, false},
    {"Add Pairs From Clipboard", MSG_ADD_PAIRS_FROM_CLIPBOARD, "", true, true},
    {"Open Pairs"
     "\xe2\x80\xa6",
     MSG_OPEN_PAIRS, "Ctrl+O", true, true},
    {"Save Pairs", MSG_SAVE_PAIRS, "Ctrl+S", true, false},
    {"Save Pairs As"
     "\xe2\x80\xa6",
     MSG_SAVE_PAIRS_AS, "Ctrl+Shift+S", true, false},
    {"Export Picture"
     "\xe2\x80\xa6",
     MSG_EXPORT_PICTURE, "Ctrl+E", true, true},
};

}  // namespace

BPopUpMenu *Build(AVLTreeView &view, bool following) {
  auto *menu = new (std::nothrow) BPopUpMenu("Tree Picture", false, false);
  if (menu == NULL) return NULL;
  for (const Entry &entry : kEntries) {
    if (entry.separated) {
      BSeparatorItem *separator = new (std::nothrow) BSeparatorItem();
      if (separator == NULL) {
        delete menu;
        return NULL;
      }
      menu->AddItem(separator);
    }
    BMessage *message = new (std::nothrow) BMessage(entry.command);
    BMenuItem *item = message == NULL ? NULL : new (std::nothrow) BMenuItem(entry.label, message);
    if (item == NULL) {
      delete message;
      delete menu;
      return NULL;
    }
    item->SetShortcutLabel(entry.keys);
    if (entry.command == MSG_FOLLOW_CHANGES) item->SetMarked(following);
    item->SetTarget(
        entry.forWindow && view.Window() != NULL ? static_cast<BHandler *>(view.Window()) : &view);
    menu->AddItem(item);
  }
  return menu;
}

bool OpenAt(AVLTreeView &view, BPoint where) {
  BPopUpMenu *menu = Build(view, IsFollowingChanges(view));
  if (menu == NULL) return false;
  menu->SetAsyncAutoDestruct(true);
  if (menu->Go(&view, where)) return true;
  delete menu;
  return false;
}

bool HandleMouseDown(AVLTreeView &view, BPoint where) {
  BPoint pointer;
  uint32 buttons = 0;
  view.GetMouse(&pointer, &buttons, false);
  view.MakeFocus(true);
  if (!(buttons & B_SECONDARY_MOUSE_BUTTON)) return false;
  return OpenAt(view, view.ConvertToScreen(where));
}

bool HandleKeyDown(AVLTreeView &view, const char *bytes, int32 numBytes) {
  if (numBytes != 1) return false;
  bool menuKey = bytes[0] == B_CONTEXT_MENU_KEY;
  if (bytes[0] == B_FUNCTION_KEY && view.Window() != NULL) {
    BMessage *message = view.Window()->CurrentMessage();
    int32 functionKey = 0, modifiers = 0;
    if (message != NULL) {
      message->FindInt32("be:function_key", &functionKey);
      message->FindInt32("modifiers", &modifiers);
    }
    menuKey = functionKey == 10 && (modifiers & B_SHIFT_KEY);
  }
  if (!menuKey) return false;
  BRect bounds = view.Bounds();
  BPoint middle((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  OpenAt(view, view.ConvertToScreen(middle));
  return true;
}

}  // namespace tree_view_context_menu
