// MenuTracker: the chain of open pop-up lists of one window. The chain is
// either a menu bar's (the list of the bar's open item, then each submenu
// opened from the one before) or a context menu's (BPopUpMenu::Go: its list
// standing alone at a given point). One chain is open at a time: opening
// another closes it.
//
// Each list is a window of its own above everything else (MenuWindow),
// kept on the screen. While it is open, the entry under the pointer is
// highlighted; a click on an entry picks it; Up and Down move the highlight
// and Enter (or Space) picks it; Escape, a click elsewhere or the window
// losing focus (for longer than a moment, so that a screen which briefly
// focuses a list itself does not close it) closes the chain. An entry that
// holds a submenu opens its list beside this one when hovered, clicked, or
// on Right; Left or Escape closes the deepest list back to the one before.
// Picking an entry of any list closes them all, marks the entry in a
// radio-mode menu and then invokes it. A bar's change to the menus a chain
// shows closes the chain (CloseIfStale), so that nothing is picked by what a
// list no longer shows. A list opens either by a click (it stays open until
// the next one) or by pressing and dragging to an entry and releasing
// there; a context menu opened by a press stays open on its release.
//
// Keys: while a chain is open the window gives it the keys its focus view
// would get. A bar's chain moves the focus to the bar; a context menu's
// takes it from the focused view, leaving none. Closing gives the focus back
// to the view that had it; the focus moving anywhere else (Tab, MakeFocus)
// closes the chain instead. Pointer: the chain may hold the pointer, and
// then the window gives it every mouse message until the buttons are up.
//
// Ownership: a window owns its tracker, made the first time a menu opens
// there (MenuTrackerOf) and deleted with the window, which closes what is
// open. The tracker is one of the window's handlers: the lists and its
// focus timer post to it. It quits the lists' windows as they close, and
// deletes a context menu that deletes itself once its chain is closed (after
// the picked item is invoked). The menus shown, the bar that opened them and
// the view that had the focus are observed, never owned.
//
// Locking: everything runs on the window's thread, or on another thread
// with the window locked. The lists only post to the tracker; the tracker
// locks a list's window (to quit it) while holding its own.
#ifndef PLATFORM_INTERFACE_MENU_TRACKER_H
#define PLATFORM_INTERFACE_MENU_TRACKER_H

#include <functional>
#include <vector>

#include "platform/app/Handler.h"
#include "platform/interface/MenuListView.h"
#include "platform/interface/RepeatTimer.h"

class BMenu;
class BView;
class BWindow;

namespace interface_private {

class MenuWindow;

class MenuTracker : public BHandler {
 public:
  // What the tracker asks of the menu bar whose item opened the chain.
  class Opener {
   public:
    // The bar itself: its item opened the first list, and it holds the
    // focus while the chain is open.
    virtual BMenu *OpenerMenu() = 0;
    // Left on the first list, or Right on an entry without a submenu
    // (direction -1 or +1): opens the neighbouring menu of a row; false
    // when there is none.
    virtual bool OpenNeighbour(int32 direction) = 0;
    // True when a point (screen coordinates) lies on the item whose list
    // is open: a press there that opened the list leaves it open on release.
    virtual bool IsOnOpenItem(BPoint screen) = 0;

   protected:
    ~Opener() = default;
  };

  explicit MenuTracker(BWindow *window);
  // Closes what is open, giving no focus back.
  ~MenuTracker() override;

  bool IsOpen() const { return !fLists.empty(); }
  // The bar whose chain is open; NULL for a context menu or none.
  Opener *OpenedBy() const { return IsOpen() ? fOpener : NULL; }
  // The bar's item whose list is open, or -1.
  int32 OpenIndex() const { return OpenedBy() != NULL ? fOpenIndex : -1; }
  // The view that had the focus when the chain opened; NULL for none.
  BView *FocusBefore() const { return fPreviousFocus; }
  bool HoldsPointer() const { return fHolding; }

  // Opens item `index` of `opener`'s bar, which must hold a submenu, as the
  // first list under `itemFrame` (screen coordinates; above it when there is
  // no room below), at least as wide.
  void OpenFromBar(Opener *opener, int32 index, BRect itemFrame);
  // Shows `menu` as a context menu, its top-left at `where` (screen
  // coordinates); closes an open context menu first (the same menu shown
  // again is not released then). byPress: a button held now opened it.
  // `released` runs once the chain is closed. False, with nothing shown,
  // for a menu without items.
  bool OpenContextMenu(BMenu *menu, BPoint where, bool byPress, std::function<void()> released);
  // Takes the pointer until the buttons are up; pressOpened: the press
  // held now opened the chain.
  void HoldPointer(bool pressOpened);
  // Closes the chain and gives the focus back.
  void Close();
  // Closes the chain when a list no longer shows its menu as it is: the
  // menu is no longer reached from the bar through the entries that opened
  // the lists, or its items changed.
  void CloseIfStale();

  // Input, from the window (or the bar that opened the chain); points in
  // screen coordinates.
  void MouseDown(BPoint screen);
  void MouseMoved(BPoint screen);
  void MouseUp(BPoint screen);
  // The last button is up: the pointer is let go before MouseUp(), which
  // may take it again (a click that opened the chain waits for the next).
  void ReleasePointer();
  void KeyDown(const char *bytes, int32 numBytes);
  void WindowActivated(bool active);
  // The window's focus moved to `focus` (NULL for none).
  void FocusMoved(BView *focus);

  void MessageReceived(BMessage *message) override;

 private:
  // One list of the chain.
  struct OpenList {
    BMenu *menu = NULL;              // the menu it shows
    MenuWindow *window = NULL;       // its window; quit when it closes
    BRect frame;                     // the window's frame, screen coordinates
    std::vector<MenuEntry> entries;  // copies of the menu's items
    int32 highlight = -1;            // the highlighted entry
    int32 openedFrom = -1;           // the entry of the list before that opened this one
    int32 serial = 0;                // tells the messages of this list from a closed one's
  };

  // Starts a chain showing `menu` at `frame`, opened by item `openIndex` of
  // `opener` (NULL and -1 for a context menu): closes the chain open
  // without giving the focus back, shows the first list and moves the focus
  // to the bar, or takes it from the focused view.
  void Begin(Opener *opener, int32 openIndex, BMenu *menu, BRect frame);
  // giveFocusBack: false when the focus went elsewhere or the window goes.
  void CloseChain(bool giveFocusBack);
  void ShowList(BMenu *menu, BRect frame, int32 openedFrom);
  // Opens the submenu of entry `entry` of list `level` beside that list;
  // true when it is open (it may have been already).
  bool OpenSubmenu(int32 level, int32 entry);
  // Closes the lists after list `level`.
  void CloseListsAfter(int32 level);
  // True while every open list still shows its menu as it is (CloseIfStale).
  bool ListsShowTheirMenus() const;
  // The entry of an open list under a point on the screen (the deepest list
  // first), or -1; *level is set to that list's place.
  int32 EntryAt(BPoint screen, int32 *level) const;
  OpenList *Deepest() { return fLists.empty() ? NULL : &fLists.back(); }
  int32 DeepestLevel() const { return static_cast<int32>(fLists.size()) - 1; }
  void Highlight(int32 level, int32 entry);
  void MoveHighlight(int32 direction);
  // A hover over an entry: highlights it, and opens its submenu or closes
  // the lists after it.
  void Hover(int32 level, int32 entry);
  void Pick(int32 level, int32 entry);
  void ListMessage(BMessage *message);

  BWindow *fWindow;                 // owns this tracker
  std::vector<OpenList> fLists;     // the open lists; empty when none is
  int32 fNextSerial = 1;            // the serial of the next list shown
  Opener *fOpener = NULL;           // the bar whose chain is open; NULL for a context menu
  int32 fOpenIndex = -1;            // the bar's item whose list is open
  BView *fKeyView = NULL;           // holds the focus while the chain is open (the bar), or NULL
  BView *fPreviousFocus = NULL;     // checked before it is given the focus back
  bool fMovingFocus = false;        // the tracker itself is moving the focus
  bool fPressOpened = false;        // the current press opened the chain
  bool fHolding = false;            // the chain holds the pointer
  RepeatTimer fFocusCheck;          // runs while the window is inactive
  bigtime_t fOpenedAt = 0;          // when the chain opened
  bool fListHasFocus = false;       // the screen gave an open list the focus
  std::function<void()> fReleased;  // runs once a context menu's chain is closed
};

// The tracker of `window`'s menus, made the first time it is asked for.
// Window locked.
MenuTracker *MenuTrackerOf(BWindow *window);
// The tracker when it has a chain open, else NULL. Window locked.
MenuTracker *OpenMenuTracker(const BWindow *window);

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_MENU_TRACKER_H
