// The list drawn in an open pop-up menu: a copy of the menu's entries, the
// highlighted one, and the pointer tracking that reports hovers and picks
// to the menu tracker that opened it (MenuTracker.h).
//
// The list lives in its own window (MenuWindow) and so on another thread
// than the menu it shows: it holds copies, never the menu's items, and it
// only posts messages to the tracker's window (never locking it).
#ifndef PLATFORM_INTERFACE_MENU_LIST_VIEW_H
#define PLATFORM_INTERFACE_MENU_LIST_VIEW_H

#include <string>
#include <vector>

#include "platform/interface/View.h"

class BLooper;

namespace interface_private {

// What the list shows of one item.
struct MenuEntry {
  std::string label;
  bool marked = false;
  bool enabled = true;
  bool separator = false;
  bool submenu = false;  // the item opens a submenu: drawn with an arrow
  std::string shortcut;  // how the item's shortcut is written, or empty
};

// How a shortcut is written beside its item ("Alt+Shift+S"); empty for none.
std::string ShortcutText(char shortcut, uint32 modifiers);

// Messages between the open lists and their tracker; "index" is an int32,
// and "level" (int32) says which list of the chain of open submenus sent a
// hover or pick: 0 for the first list, 1 for a submenu opened from it...
// "serial" (int32) tells that list apart from earlier lists at its level, so
// that what a closed list posted just before it closed is ignored.
enum : uint32 {
  kMenuHover = PLATFORM_FOUR_CHAR('_', 'M', 'H', 'V'),      // list to tracker: pointer over entry
  kMenuPick = PLATFORM_FOUR_CHAR('_', 'M', 'P', 'K'),       // list to tracker: entry picked
  kMenuHighlight = PLATFORM_FOUR_CHAR('_', 'M', 'H', 'L'),  // tracker to list: show entry
  kMenuTookFocus =
      PLATFORM_FOUR_CHAR('_', 'M', 'T', 'F'),         // list to tracker: the screen focused it
  kMenuKey = PLATFORM_FOUR_CHAR('_', 'M', 'K', 'Y'),  // list to tracker: a key typed in it
};

// Sizes of the list, shared with the tracker, which also finds entries
// under the pointer while it holds the pointer.
float MenuEntryHeight(const MenuEntry &entry);
float MenuListWidth(const std::vector<MenuEntry> &entries);
float MenuListHeight(const std::vector<MenuEntry> &entries);
// The top of entry `index` in list coordinates.
float MenuEntryTop(const std::vector<MenuEntry> &entries, int32 index);
// The entry at y (list coordinates), or -1.
int32 MenuEntryAt(const std::vector<MenuEntry> &entries, float y);
bool IsPickable(const std::vector<MenuEntry> &entries, int32 index);

class MenuListView : public BView {
 public:
  // owner: the menu tracker (a handler of ownerLooper) that gets the
  // messages; level: this list's place in the chain of open lists; serial:
  // the tracker's number for this list.
  MenuListView(BRect frame, std::vector<MenuEntry> entries, int32 highlight, int32 level,
               int32 serial, BLooper *ownerLooper, BHandler *owner);
  ~MenuListView() override;

  void SetHighlight(int32 index);

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage *dragMessage) override;
  void MouseUp(BPoint where) override;

 private:
  void Report(uint32 what, int32 index);

  std::vector<MenuEntry> fEntries;
  int32 fHighlight;
  int32 fLevel;
  int32 fSerial;
  BLooper *fOwnerLooper;  // outlives this view: the tracker closes the list first
  BHandler *fOwner;
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_MENU_LIST_VIEW_H
