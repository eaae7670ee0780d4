// BMenu: the item list, marks and lookups.

#include "platform/interface/Menu.h"

#include <algorithm>
#include <cstring>

#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/SeparatorItem.h"

// Keeps an ordered list of items that the menu owns while they are in it, and links menus into a
// tree: an item points to its menu and its submenu, and a submenu points back to its superitem.
// Adding and removing keep these links in step, and lookups walk down them. Changes to items are
// passed up through ItemsChanged(), so that the menus above are redrawn too. In radio mode,
// UnmarkAllBut() leaves at most one item marked.
BMenu::BMenu(const char *name, menu_layout layout)
    : BView(BRect(0, 0, 10, 10), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW), fLayout(layout) {
  SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

BMenu::~BMenu() {
  // The list is emptied and each item's link cut before the deletes, so no item refers to a menu
  // that is half destroyed.
  std::vector<BMenuItem *> items;
  items.swap(fItems);
  for (BMenuItem *item : items) {
    item->fMenu = NULL;
    delete item;
  }
  // The superitem outlives this menu here, so it must not keep a dangling pointer.
  if (fSuperitem != NULL && fSuperitem->fSubmenu == this) fSuperitem->fSubmenu = NULL;
}

bool BMenu::AddItem(BMenuItem *item) {
  return AddItem(item, CountItems());
}

namespace {

// True when `menu` is `start` or one of the menus above it, so that holding
// it below `start` would close a loop.
bool IsInChainAbove(const BMenu *menu, const BMenu *start) {
  for (const BMenu *at = start; at != NULL; at = at->Supermenu()) {
    if (at == menu) return true;
  }
  return false;
}

}  // namespace

// An index equal to the count appends. On false nothing has changed and the caller still owns the
// item.
bool BMenu::AddItem(BMenuItem *item, int32 index) {
  if (item == NULL || item->fMenu != NULL || index < 0 || index > CountItems()) return false;
  // A loop would make TopMenu() and ItemsChanged() climb for ever.
  if (item->Submenu() != NULL && IsInChainAbove(item->Submenu(), this)) return false;
  fItems.insert(fItems.begin() + index, item);
  item->fMenu = this;
  // The newcomer's mark wins over an earlier one.
  if (item->IsMarked() && fRadioMode) UnmarkAllBut(item);
  ItemsChanged();
  return true;
}

bool BMenu::AddItem(BMenu *submenu) {
  if (submenu == NULL || submenu->fSuperitem != NULL) return false;
  auto *item = new BMenuItem(submenu);
  if (AddItem(item)) return true;
  // Reached, for example, when a menu is added to itself. Both links are cut before the wrapper
  // goes, so the submenu stays with the caller and can be added elsewhere.
  item->fSubmenu = NULL;
  submenu->fSuperitem = NULL;
  delete item;
  return false;
}

bool BMenu::AddSeparatorItem() {
  return AddItem(new BSeparatorItem);
}

// The item is not deleted: ownership passes to the caller.
bool BMenu::RemoveItem(BMenuItem *item) {
  auto position = std::find(fItems.begin(), fItems.end(), item);
  if (position == fItems.end()) return false;
  fItems.erase(position);
  item->fMenu = NULL;
  ItemsChanged();
  return true;
}

BMenuItem *BMenu::RemoveItem(int32 index) {
  BMenuItem *item = ItemAt(index);
  if (item != NULL) RemoveItem(item);
  return item;
}

BMenuItem *BMenu::ItemAt(int32 index) const {
  if (index < 0 || index >= CountItems()) return NULL;
  return fItems[index];
}

int32 BMenu::IndexOf(const BMenuItem *item) const {
  auto position = std::find(fItems.begin(), fItems.end(), item);
  return position == fItems.end() ? -1 : static_cast<int32>(position - fItems.begin());
}

int32 BMenu::IndexOf(const BMenu *submenu) const {
  for (int32 i = 0; i < CountItems(); ++i) {
    if (submenu != NULL && fItems[i]->Submenu() == submenu) return i;
  }
  return -1;
}

// This menu's own labels are all tried before any submenu, so a match here wins over a deeper one
// in an earlier item.
BMenuItem *BMenu::FindItem(const char *label) const {
  if (label == NULL) return NULL;
  for (BMenuItem *item : fItems) {
    // An item named after its submenu's marked entry is found as that entry.
    bool borrowedLabel = item->Submenu() != NULL && item->Submenu()->IsLabelFromMarked();
    if (!item->IsSeparator() && !borrowedLabel && std::strcmp(item->Label(), label) == 0) {
      return item;
    }
  }
  for (BMenuItem *item : fItems) {
    if (item->Submenu() == NULL) continue;
    if (BMenuItem *found = item->Submenu()->FindItem(label)) return found;
  }
  return NULL;
}

// Unlike the label search, this one goes into an item's submenu before trying the next item.
BMenuItem *BMenu::FindItem(uint32 command) const {
  for (BMenuItem *item : fItems) {
    if (item->Message() != NULL && item->Command() == command) return item;
    if (item->Submenu() == NULL) continue;
    if (BMenuItem *found = item->Submenu()->FindItem(command)) return found;
  }
  return NULL;
}

BMenuItem *BMenu::FindMarked() const {
  for (BMenuItem *item : fItems) {
    if (item->IsMarked()) return item;
  }
  return NULL;
}

void BMenu::SetRadioMode(bool on) {
  fRadioMode = on;
  if (on) {
    // Of several marked items the first in the list keeps its mark.
    if (BMenuItem *marked = FindMarked()) UnmarkAllBut(marked);
  }
}

void BMenu::SetLabelFromMarked(bool on) {
  fLabelFromMarked = on;
  ItemsChanged();
}

status_t BMenu::SetTargetForItems(BHandler *handler) {
  status_t result = B_OK;
  for (BMenuItem *item : fItems) {
    status_t status = item->SetTarget(handler);
    // Later items still get the target after a failure; the first error is the one returned.
    if (status != B_OK && result == B_OK) result = status;
  }
  return result;
}

void BMenu::SetEnabled(bool enabled) {
  if (enabled == fEnabled) return;
  fEnabled = enabled;
  ItemsChanged();
}

BMenu *BMenu::Supermenu() const {
  return fSuperitem != NULL ? fSuperitem->Menu() : NULL;
}

BMenu *BMenu::TopMenu() {
  BMenu *menu = this;
  while (menu->Supermenu() != NULL) menu = menu->Supermenu();
  return menu;
}

void BMenu::ItemsChanged() {
  Invalidate();
  if (BMenu *super = Supermenu()) super->ItemsChanged();
}

// Clears the marks directly and does not mark the given item itself.
void BMenu::UnmarkAllBut(BMenuItem *item) {
  for (BMenuItem *other : fItems) {
    if (other != item && other->fMarked) {
      other->fMarked = false;
    }
  }
  ItemsChanged();
}
