// BMenuBar: a menu attached to a window, showing its items in a row (a
// menu bar) or a column (with one pop-up menu: a choice field).
//
// Clicking an item that holds a submenu opens the submenu as a pop-up list
// just under the item (above it when the screen has no room below), in a
// window of its own above everything else (it may reach past this window's
// edges); the window's menu tracker runs the open lists from then on, and
// their submenus (MenuTracker.h). Picking marks the entry in a radio-mode
// menu (and so renames a label-from-marked field) and then invokes it.
// Clicking an item without a submenu invokes it at once.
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
#ifndef PLATFORM_INTERFACE_MENU_BAR_H
#define PLATFORM_INTERFACE_MENU_BAR_H

#include "platform/interface/Menu.h"
#include "platform/interface/MenuTracker.h"

class BMenuBar : public BMenu, private interface_private::MenuTracker::Opener {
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
  void WindowActivated(bool active) override;
  void AttachedToWindow() override;
  void DetachedFromWindow() override;

 protected:
  void ItemsChanged() override;

 private:
  // What the window's tracker asks of the bar whose lists it runs.
  BMenu *OpenerMenu() override { return this; }
  bool OpenNeighbour(int32 direction) override;
  bool IsOnOpenItem(BPoint screen) override;

  // The window's tracker while it runs this bar's lists, else NULL.
  interface_private::MenuTracker *Tracker() const;
  // The item whose list is open, or -1.
  int32 OpenIndex() const;
  float ItemWidth(const BMenuItem *item) const;
  int32 ItemIndexAt(BPoint where) const;
  void DrawField(const BMenuItem *item, BRect frame, bool open);
  void DrawRowItem(const BMenuItem *item, BRect frame, bool open);
  bool IsFocusShown() const;
  // Opens the next item with a submenu in `direction` (+1 or -1) from the
  // open one, wrapping around; false when there is none.
  bool OpenNextMenu(int32 direction);

  bool fResizeToFit;
};

#endif  // PLATFORM_INTERFACE_MENU_BAR_H
