// The tree picture's context menu: its items and when it opens.

#include "application/TreeViewContextMenu.h"

#include <new>

#include "application/AVLTreeView.h"
#include "application/MessageCodes.h"
#include "application/PairPicking.h"
#include "application/TreeViewOverview.h"
#include "application/TreeViewZoom.h"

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
// with plus (or =), minus, 0, F, Shift+F, L, B and J; F3, Shift+F3 and
// Escape work anywhere in the window too; the steps' own keys (Space,
// period, comma, brackets) with the picture focused and Show Steps on.
constexpr Entry kEntries[] = {
    {"Zoom In", MSG_ZOOM_IN, "Ctrl++", false, false},
    {"Zoom Out", MSG_ZOOM_OUT, "Ctrl+-", false, false},
    {"Actual Size", MSG_ZOOM_ACTUAL, "Ctrl+0", false, false},
    {"Zoom to Fit", MSG_ZOOM_FIT, "", false, false},
    {"Follow Changes", MSG_FOLLOW_CHANGES, "Ctrl+L", false, false},
    {"Show Balance", MSG_SHOW_BALANCE, "Ctrl+B", false, false},
    {"Find", MSG_FIND, "Ctrl+F", false, true},
    {"Find Pair", MSG_FIND_PAIR, "Ctrl+Shift+F", false, false},
    {"Find Next", MSG_FIND_NEXT, "F3", false, false},
    {"Find Previous", MSG_FIND_PREVIOUS, "Shift+F3", false, false},
    {"Clear Find", MSG_FIND_CLEAR, "Esc", false, false},
    {"Show Steps", MSG_SHOW_STEPS, "Ctrl+J", false, true},
    {"Play or Pause Steps", MSG_STEPS_PLAY, "Space", false, false},
    {"Step Forward", MSG_STEPS_FORWARD, ".", false, false},
    {"Step Back", MSG_STEPS_BACK, ",", false, false},
    {"Faster Steps", MSG_STEPS_FASTER, "]", false, false},
    {"Slower Steps", MSG_STEPS_SLOWER, "[", false, false},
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

// Below those: the two switches, marked while on.
constexpr Entry kSwitches[] = {
    {"Tidy Layout", MSG_TIDY_LAYOUT, "Ctrl+T"},
    {"Overview", MSG_OVERVIEW, "Ctrl+M"},
};

// A new item, or NULL when memory ran out (nothing to free then).
BMenuItem *NewItem(const char *label, BMessage *message, const char *keys) {
  if (message == NULL) return NULL;
  BMenuItem *item = new (std::nothrow) BMenuItem(label, message);
  if (item == NULL) {
    delete message;
    return NULL;
  }
  item->SetShortcutLabel(keys);
  return item;
}

// The items after the first ones: the switches; "Use This Pair" when the
// menu opened on a box (not under the overview); the zoom, as a line that
// cannot be picked. All of them aim at the tree view. False when memory ran
// out.
bool AddMoreItems(BPopUpMenu *menu, AVLTreeView &view, const BPoint *where) {
  const auto add = [&](BMenuItem *item) {
    item->SetTarget(&view);
    menu->AddItem(item);
  };
  if (!menu->AddSeparatorItem()) return false;
  for (const Entry &entry : kSwitches) {
    BMenuItem *item = NewItem(entry.label, new (std::nothrow) BMessage(entry.command), entry.keys);
    if (item == NULL) return false;
    item->SetMarked(entry.command == MSG_TIDY_LAYOUT ? view.fTidyLayout
                                                     : tree_view_overview::IsShown(view));
    add(item);
  }
  const bool onMap = where != NULL && tree_view_overview::IsShown(view) &&
                     tree_view_overview::Frame(view).Contains(*where);
  if (where != NULL && !onMap && ItemAtPoint(view, *where) != NULL) {
    BMessage *message = new (std::nothrow) BMessage(MSG_USE_PAIR);
    if (message != NULL) {
      message->AddPoint("where", *where);
      message->AddInt32("layout", view.fLayoutGeneration);
    }
    BMenuItem *item = NewItem("Use This Pair", message, "Ctrl+Click");
    if (item == NULL || !menu->AddSeparatorItem()) {
      delete item;
      return false;
    }
    add(item);
  }
  char zoom[48] = "Zoom: ";
  tree_view_zoom::DescribeZoom(view, zoom + 6, sizeof(zoom) - 6);
  BMenuItem *shown = NewItem(zoom, new (std::nothrow) BMessage(uint32(0)), "");
  if (shown == NULL || !menu->AddSeparatorItem()) {
    delete shown;
    return false;
  }
  shown->SetEnabled(false);
  add(shown);
  return true;
}

// Whether the item of a command that switches something on and off is marked.
bool Marked(const AVLTreeView &view, uint32 command, bool following) {
  if (command == MSG_FOLLOW_CHANGES) return following;
  if (command == MSG_SHOW_BALANCE) return view.m_ShowBalance;
  if (command == MSG_SHOW_STEPS) return view.m_Player.On();
  return false;
}

}  // namespace

BPopUpMenu *Build(AVLTreeView &view, bool following, const BPoint *where) {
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
    item->SetMarked(Marked(view, entry.command, following));
    item->SetTarget(
        entry.forWindow && view.Window() != NULL ? static_cast<BHandler *>(view.Window()) : &view);
    menu->AddItem(item);
  }
  if (!AddMoreItems(menu, view, where)) {
    delete menu;
    return NULL;
  }
  return menu;
}

bool OpenAt(AVLTreeView &view, BPoint where, const BPoint *pictureWhere) {
  BPopUpMenu *menu = Build(view, IsFollowingChanges(view), pictureWhere);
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
  return OpenAt(view, view.ConvertToScreen(where), &where);
}

bool HandleKeyDown(AVLTreeView &view, const char *bytes, int32 numBytes) {
  // A longer sequence is a multi-byte character, and an empty one has no first byte to read.
  if (numBytes != 1) return false;
  bool menuKey = bytes[0] == B_CONTEXT_MENU_KEY;
  if (bytes[0] == B_FUNCTION_KEY && view.Window() != NULL) {
    // The byte says only that some function key was pressed; its number and the modifiers are in
    // the window's current message. A missing field stays 0 and so opens nothing.
    BMessage *message = view.Window()->CurrentMessage();
    int32 functionKey = 0, modifiers = 0;
    if (message != NULL) {
      message->FindInt32("be:function_key", &functionKey);
      message->FindInt32("modifiers", &modifiers);
    }
    menuKey = functionKey == 10 && (modifiers & B_SHIFT_KEY);
  }
  if (!menuKey) return false;
  // The bounds move with scrolling, so this is the middle of what is visible: from 100 to 500
  // across gives 300.
  BRect bounds = view.Bounds();
  BPoint middle((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  // The result is dropped on purpose of the return value: the key counts as handled even when the
  // menu could not open, unlike in HandleMouseDown().
  OpenAt(view, view.ConvertToScreen(middle));
  return true;
}

}  // namespace tree_view_context_menu
