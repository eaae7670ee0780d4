// BMenu: a list of menu items (and submenus), shown by a menu bar or as a
// pop-up list.
//
// A menu owns its items: removing an item hands it back, deleting the menu
// deletes those still in it. In radio mode one item at most is marked, and
// marking one unmarks the rest; a menu that takes its label from the marked
// item shows that item's label where the menu itself is shown (its item in
// a menu bar). Finding items by label or command searches submenus too.
//
// A menu is a view: a menu bar is a menu attached to a window, and draws
// its items; other menus are shown as pop-up lists by the window's menu
// tracker (MenuTracker.h), for the bar that holds them or as a context
// menu, and their submenus as lists beside them. The items of a menu in a
// window are used with that window locked.
#ifndef PLATFORM_INTERFACE_MENU_H
#define PLATFORM_INTERFACE_MENU_H

#include <vector>

#include "platform/interface/MenuItem.h"
#include "platform/interface/View.h"

enum menu_layout { B_ITEMS_IN_ROW = 0, B_ITEMS_IN_COLUMN, B_ITEMS_IN_MATRIX };

class BMenu : public BView {
 public:
  BMenu(const char *name, menu_layout layout = B_ITEMS_IN_COLUMN);
  ~BMenu() override;

  // Adding fails (false) for NULL, for items already in a menu and for an
  // item holding this menu or one above it.
  bool AddItem(BMenuItem *item);
  bool AddItem(BMenuItem *item, int32 index);
  // Adds an item that opens `submenu`, which the item then owns.
  bool AddItem(BMenu *submenu);
  bool AddSeparatorItem();
  // The item is given back to the caller.
  bool RemoveItem(BMenuItem *item);
  BMenuItem *RemoveItem(int32 index);

  BMenuItem *ItemAt(int32 index) const;  // NULL out of range
  int32 CountItems() const { return static_cast<int32>(fItems.size()); }
  int32 IndexOf(const BMenuItem *item) const;  // -1 when not in this menu
  int32 IndexOf(const BMenu *submenu) const;
  // The first item with that label (or command), here or in a submenu.
  BMenuItem *FindItem(const char *label) const;
  BMenuItem *FindItem(uint32 command) const;
  // The first marked item of this menu, or NULL.
  BMenuItem *FindMarked() const;

  void SetRadioMode(bool on);
  bool IsRadioMode() const { return fRadioMode; }
  void SetLabelFromMarked(bool on);
  bool IsLabelFromMarked() const { return fLabelFromMarked; }
  // Sets every item's target; the first error is returned.
  status_t SetTargetForItems(BHandler *handler);
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return fEnabled; }

  // The item that opens this menu, and the menu that item is in.
  BMenuItem *Superitem() const { return fSuperitem; }
  BMenu *Supermenu() const;
  menu_layout Layout() const { return fLayout; }

  // The menu at the top of the chain of supermenus (this one when none);
  // its window is the one a menu's items send to by default.
  BMenu *TopMenu();

 protected:
  // Called when an item or the items change; redraws the menu where it is
  // shown and tells the supermenu.
  virtual void ItemsChanged();

 private:
  friend class BMenuItem;  // reports changes and radio marking

  void UnmarkAllBut(BMenuItem *item);

  std::vector<BMenuItem *> fItems;  // owned
  BMenuItem *fSuperitem = NULL;     // the item that owns this menu
  menu_layout fLayout;
  bool fRadioMode = false;
  bool fLabelFromMarked = false;
  bool fEnabled = true;
};

#endif  // PLATFORM_INTERFACE_MENU_H
