// BMenuBar: a menu attached to a window, showing its items in a row (a
// menu bar) or a column (with one pop-up menu: a choice field).
//
// Clicking an item that holds a submenu opens the submenu as a pop-up list
// just under the item (above it when the screen has no room below), in a
// window of its own above everything else (it may reach past this window's
// edges). While it is open, the item under
// the pointer is highlighted; a click on an entry picks it; Up and Down
// move the highlight and Enter picks it; Escape, a click elsewhere or the
// window losing focus (for longer than a moment, so that a screen which
// briefly focuses the list itself does not close it) closes the list.
// An entry that holds a submenu shows an arrow; hovering or clicking it, or
// Right on it, opens its list beside this one; Left or Escape closes the
// deepest list back to the one before. Picking an entry of any list closes
// them all. A change to the items of a menu whose list is open closes the
// lists, so that nothing is picked by what a list no longer shows.
// The list opens either by a click (it stays open until the next one) or by
// pressing and dragging to an entry and releasing there. Picking marks the
// entry in a radio-mode menu (and so renames a label-from-marked field) and
// then invokes it. Clicking an item without a submenu invokes it at once.
//
// A choice field is drawn as a raised box with the item's label and a
// small pop-up indicator.
//
// Keyboard: a choice field is B_NAVIGABLE; with the focus it shows the
// focus outline, and Space or Down opens its list (Escape or a pick gives
// the focus back to it). A row bar is opened from the keyboard by its
// window (F10, see OpenFromKeyboard()); while one of its lists is open, Left
// and Right on an entry without a submenu open the previous or next menu
// of the row, wrapping around. The focus leaving the bar closes its lists.
//
// Context menus (BPopUpMenu::Go) are shown by a hidden bar of their
// window in the same way, their list standing alone at a given point; a
// release of the button that opened one leaves it open.
#ifndef PLATFORM_INTERFACE_MENU_BAR_H
#define PLATFORM_INTERFACE_MENU_BAR_H

#include <vector>

#include "platform/interface/Menu.h"
#include "platform/interface/MenuListView.h"
#include "platform/interface/RepeatTimer.h"

namespace interface_private {
class MenuWindow;
}

class BMenuBar : public BMenu {
 public:
  // resizeToFit: the bar takes its preferred size when attached and when
  // its items change.
  BMenuBar(BRect frame, const char *name, uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
           menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
  ~BMenuBar() override;

  // Room for every item; an item naming itself after a marked entry gets
  // room for the widest of its submenu's labels.
  void GetPreferredSize(float *width, float *height) override;

  // The item whose list is open, or NULL.
  BMenuItem *OpenItem() const;
  // The frame of an item, in the bar's coordinates.
  BRect ItemFrame(int32 index) const;
  // Opens the item's submenu (closing any other); false when it has none.
  bool OpenMenu(int32 index);
  void CloseMenu();
  // Opens the first enabled item that has a submenu; false when there is
  // none or the bar is disabled or hidden. Keys then go to the bar; closing
  // gives the focus back where it was.
  bool OpenFromKeyboard();

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage *dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char *bytes, int32 numBytes) override;
  // A disabled bar refuses the focus.
  void MakeFocus(bool focus = true) override;
  void MessageReceived(BMessage *message) override;
  void WindowActivated(bool active) override;
  void AttachedToWindow() override;
  void DetachedFromWindow() override;

 protected:
  void ItemsChanged() override;

 private:
  friend class BPopUpMenu;  // shows context menus through OpenContextMenu()

  // Shows `menu` as a list of its own with its top-left at `where` (screen
  // coordinates, kept on the screen); the bar takes the keys and, until the
  // next click, the pointer. byPress: a button held now opened it.
  bool OpenContextMenu(BMenu *menu, BPoint where, bool byPress);
  // Forgets the context menu shown, deleting it when it asked for that.
  void ReleaseContextMenu();

  // One list of the chain of open lists: the bar's item's menu first, then
  // each submenu opened from the one before.
  struct OpenList {
    BMenu *menu = NULL;                                 // the menu it shows
    interface_private::MenuWindow *window = NULL;       // its window; quit when it closes
    BRect frame;                                        // the window's frame, screen coordinates
    std::vector<interface_private::MenuEntry> entries;  // copies of the menu's items
    int32 highlight = -1;                               // the highlighted entry
    int32 openedFrom = -1;  // the entry of the list before that opened this one
    int32 serial = 0;       // tells the messages of this list from a closed one's
  };

  float ItemWidth(const BMenuItem *item) const;
  int32 ItemIndexAt(BPoint where) const;
  // The entry of an open list under a point of this view (the deepest list
  // first), or -1; *level is set to that list's place.
  int32 EntryAt(BPoint where, int32 *level) const;
  // Moves a list's frame so that it stays on the screen; `itemFrame` is what
  // it opened from, which it flips over when there is no room.
  void KeepOnScreen(BRect *frame, BRect itemFrame, bool beside) const;
  void ShowList(BMenu *menu, BRect frame, int32 openedFrom);
  // Opens the submenu of entry `entry` of list `level` beside that list; true
  // when it is open (it may have been already).
  bool OpenSubmenu(int32 level, int32 entry);
  // Closes the lists after list `level`.
  void CloseListsAfter(int32 level);
  // True while every open list still shows its menu as it is: the menu is
  // still reached from the bar through the entries that opened the lists,
  // and its items are those the list was made from.
  bool OpenListsMatchTheirMenus() const;
  OpenList *Deepest() { return fLists.empty() ? NULL : &fLists.back(); }
  int32 DeepestLevel() const { return static_cast<int32>(fLists.size()) - 1; }
  void Highlight(int32 level, int32 entry);
  void MoveHighlight(int32 direction);
  // A hover over an entry: highlights it, and opens its submenu or closes
  // the lists after it.
  void Hover(int32 level, int32 entry);
  void Pick(int32 level, int32 entry);
  void DrawField(const BMenuItem *item, BRect frame, bool open);
  void DrawRowItem(const BMenuItem *item, BRect frame, bool open);
  bool IsFocusShown() const;
  // Opens the next item with a submenu in `direction` (+1 or -1) from the
  // open one, wrapping around; false when there is none.
  bool OpenNextMenu(int32 direction);

  bool fResizeToFit;
  std::vector<OpenList> fLists;                // the open lists; empty when none is
  int32 fNextSerial = 1;                       // the serial of the next list shown
  int32 fOpenIndex = -1;                       // the item whose list is open
  bool fPressOpened = false;                   // the current press opened the list
  bool fHolding = false;                       // this bar holds the pointer
  BView *fPreviousFocus = NULL;                // observed; checked before it is given focus back
  interface_private::RepeatTimer fFocusCheck;  // runs while the window is inactive
  bigtime_t fOpenedAt = 0;                     // when the list was opened
  bool fListHasFocus = false;                  // the screen gave the open list the focus
  BMenu *fContextMenu = NULL;  // the context menu shown, or NULL; owned only when it auto-destructs
};

#endif  // PLATFORM_INTERFACE_MENU_BAR_H
