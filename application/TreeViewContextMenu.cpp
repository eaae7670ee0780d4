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
};

// Zoom to Fit has no key of its own: the window's shortcuts are Control
// with plus (or =), minus, 0, F, Shift+F, L, B and T; F3, Shift+F3 and
// Escape work anywhere in the window too; the steps' own keys (Space,
// period, comma, brackets) with the picture focused and Show Steps on.
constexpr Entry kEntries[] = {
    {"Zoom In", MSG_ZOOM_IN, "Ctrl++"},
    {"Zoom Out", MSG_ZOOM_OUT, "Ctrl+-"},
    {"Actual Size", MSG_ZOOM_ACTUAL, "Ctrl+0"},
    {"Zoom to Fit", MSG_ZOOM_FIT, ""},
    {"Follow Changes", MSG_FOLLOW_CHANGES, "Ctrl+L"},
    {"Show Balance", MSG_SHOW_BALANCE, "Ctrl+B"},
    {"Find", MSG_FIND, "Ctrl+F"},
    {"Find Pair", MSG_FIND_PAIR, "Ctrl+Shift+F"},
    {"Find Next", MSG_FIND_NEXT, "F3"},
    {"Find Previous", MSG_FIND_PREVIOUS, "Shift+F3"},
    {"Clear Find", MSG_FIND_CLEAR, "Esc"},
    {"Show Steps", MSG_SHOW_STEPS, "Ctrl+T"},
    {"Play or Pause Steps", MSG_STEPS_PLAY, "Space"},
    {"Step Forward", MSG_STEPS_FORWARD, "."},
    {"Step Back", MSG_STEPS_BACK, ","},
    {"Faster Steps", MSG_STEPS_FASTER, "]"},
    {"Slower Steps", MSG_STEPS_SLOWER, "["},
};

// Whether the item of a command that switches something on and off is marked.
bool Marked(const AVLTreeView &view, uint32 command, bool following) {
  if (command == MSG_FOLLOW_CHANGES) return following;
  if (command == MSG_SHOW_BALANCE) return view.m_ShowBalance;
  if (command == MSG_SHOW_STEPS) return view.m_Player.On();
  return false;
}

}  // namespace

BPopUpMenu *Build(AVLTreeView &view, bool following) {
  auto *menu = new (std::nothrow) BPopUpMenu("Tree Picture", false, false);
  if (menu == NULL) return NULL;
  for (const Entry &entry : kEntries) {
    BMessage *message = new (std::nothrow) BMessage(entry.command);
    BMenuItem *item = message == NULL ? NULL : new (std::nothrow) BMenuItem(entry.label, message);
    if (item == NULL) {
      delete message;
      delete menu;
      return NULL;
    }
    item->SetShortcutLabel(entry.keys);
    item->SetMarked(Marked(view, entry.command, following));
    menu->AddItem(item);
  }
  menu->SetTargetForItems(&view);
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
