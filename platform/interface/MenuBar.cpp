// BMenuBar: item layout, the field look, and the open pop-up list.

#include "platform/interface/MenuBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/MenuWindow.h"
#include "platform/interface/PopUpMenu.h"
#include "platform/interface/Window.h"

using namespace interface_private;

namespace {

constexpr float kRowPadding = 8;      // each side of a label in a row
constexpr float kFieldPadding = 6;    // left of a field's label
constexpr float kIndicatorRoom = 18;  // right of a field's label, for the indicator
constexpr float kItemPadding = 3;     // above and below a label
// Sent to the bar by fFocusCheck; the handler in MessageReceived() stops the timer at the first
// tick.
constexpr uint32 kFocusCheck = PLATFORM_FOUR_CHAR('_', 'M', 'F', 'C');
// Microseconds, so 150 ms. WindowActivated() uses it both as the age under which a list counts as
// just opened and as the delay before a lost focus closes an older one.
constexpr bigtime_t kFocusGrace = 150000;  // how long the window may lose focus

float ItemHeight() {
  return LineHeight(*be_plain_font) + 2 * kItemPadding;
}

// Depth-first search of the tree under root. The view is compared by address and not dereferenced,
// so a remembered pointer can be looked up here before it is used.
bool HoldsView(BView *root, BView *view) {
  if (root == view) return true;
  for (int32 i = 0; i < root->CountChildren(); ++i) {
    if (HoldsView(root->ChildAt(i), view)) return true;
  }
  return false;
}

}  // namespace

BMenuBar::BMenuBar(BRect frame, const char *name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(name, layout), fResizeToFit(resizeToFit) {
  MoveTo(frame.LeftTop());
  ResizeTo(frame.Width(), frame.Height());
  SetResizingMode(resizingMode);
  SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
  // A choice field takes its turn in keyboard navigation; a row bar is
  // reached with F10 instead.
  if (layout == B_ITEMS_IN_COLUMN) SetFlags(Flags() | B_NAVIGABLE);
}

// The open list windows were given a pointer to this bar, so they have to go before it does.
BMenuBar::~BMenuBar() {
  CloseMenu();
}

// Layout -------------------------------------------------------------------------------

float BMenuBar::ItemWidth(const BMenuItem *item) const {
  float label = std::ceil(be_plain_font->StringWidth(item->Label()));
  BMenu *submenu = item->Submenu();
  // Measuring all the labels, not just the marked one, keeps the width the same whichever entry
  // gets marked.
  if (submenu != NULL && submenu->IsLabelFromMarked()) {
    for (int32 i = 0; i < submenu->CountItems(); ++i) {
      label = std::max(label, std::ceil(be_plain_font->StringWidth(submenu->ItemAt(i)->Label())));
    }
  }
  // A label 40.3 wide counts as 41: in a row it takes 41 + 16 = 57, as a field with a submenu 41 +
  // 6 + 18 = 65, and in a column without one 41 + 12 = 53.
  if (Layout() == B_ITEMS_IN_ROW) return label + 2 * kRowPadding;
  return label + kFieldPadding + (submenu != NULL ? kIndicatorRoom : kFieldPadding);
}

void BMenuBar::GetPreferredSize(float *width, float *height) {
  float w = 0, h = 0;
  for (int32 i = 0; i < CountItems(); ++i) {
    float itemWidth = ItemWidth(BMenu::ItemAt(i));
    if (Layout() == B_ITEMS_IN_ROW) {
      w += itemWidth;
    } else {
      w = std::max(w, itemWidth);
      h += ItemHeight();
    }
  }
  if (Layout() == B_ITEMS_IN_ROW) h = ItemHeight();
  // A one-unit frame on every side.
  if (width != NULL) *width = w + 2 - 1;
  // A view's size is right minus left, one less than the units it covers: a content height of 20
  // plus the frame covers 22 units and gives 21.
  if (height != NULL) *height = h + 2 - 1;
}

// Frames are worked out afresh from the labels at each call, so nothing has to be updated when an
// item changes. An index out of range gives a default BRect.
BRect BMenuBar::ItemFrame(int32 index) const {
  if (index < 0 || index >= CountItems()) return BRect();
  BRect bounds = Bounds();
  if (Layout() == B_ITEMS_IN_ROW) {
    float left = bounds.left + 1;
    for (int32 i = 0; i < index; ++i) left += ItemWidth(BMenu::ItemAt(i));
    // Edges are inclusive, hence the - 1: with bounds starting at 0 and widths of 57 and 45, the
    // items span 1 to 57 and 58 to 102, without a gap or an overlap.
    return BRect(left, bounds.top + 1, left + ItemWidth(BMenu::ItemAt(index)) - 1,
                 bounds.bottom - 1);
  }
  float top = bounds.top + 1 + index * ItemHeight();
  // The last item of a column takes whatever height is left, so a single field fills a bar made
  // taller than its label needs.
  float bottom = index == CountItems() - 1 ? bounds.bottom - 1 : top + ItemHeight() - 1;
  return BRect(bounds.left + 1, top, bounds.right - 1, bottom);
}

// The -1 for a point on no item can go straight to ItemAt(), which answers NULL for it.
int32 BMenuBar::ItemIndexAt(BPoint where) const {
  for (int32 i = 0; i < CountItems(); ++i) {
    if (ItemFrame(i).Contains(where)) return i;
  }
  return -1;
}

// Open lists are compared by what they show. A changed label, mark or enabled state closes them,
// while a change that no entry shows leaves them open.
void BMenuBar::ItemsChanged() {
  // A list left open on a changed menu would pick by entries it no longer
  // shows, or from a menu that is being deleted.
  if (!fLists.empty() && !OpenListsMatchTheirMenus()) CloseMenu();
  BMenu::ItemsChanged();
  if (fResizeToFit && Window() != NULL) ResizeToPreferred();
}

void BMenuBar::AttachedToWindow() {
  BMenu::AttachedToWindow();
  if (fResizeToFit) ResizeToPreferred();
}

// Drawing --------------------------------------------------------------------------------

void BMenuBar::Draw(BRect) {
  BRect bounds = Bounds();
  rgb_color panel = ui_color(B_MENU_BACKGROUND_COLOR);
  if (Layout() == B_ITEMS_IN_ROW) {
    DrawBevel(this, bounds, panel, false, IsEnabled());
  } else {
    PushState();
    SetHighColor(ViewColor());
    FillRect(bounds);
    PopState();
  }
  for (int32 i = 0; i < CountItems(); ++i) {
    BMenuItem *item = BMenu::ItemAt(i);
    if (Layout() == B_ITEMS_IN_ROW) {
      DrawRowItem(item, ItemFrame(i), i == fOpenIndex);
    } else {
      // ItemFrame() leaves out the one-unit frame of the bar; growing the rectangle by one lets
      // the field's bevel cover it, and the intersection keeps it inside the bar.
      DrawField(item, ItemFrame(i).InsetByCopy(-1, -1) & bounds, i == fOpenIndex);
    }
  }
  // Drawn last, so that the items do not paint over it.
  if (IsFocusShown()) DrawFocusOutline(this, bounds);
}

bool BMenuBar::IsFocusShown() const {
  // A row bar holds the focus only while its list is open; a field shows
  // the focus it was given, not the one it borrows for its open list.
  if (Layout() != B_ITEMS_IN_COLUMN || !IsFocus() || !IsEnabled()) return false;
  // fPreviousFocus is this bar only when it already had the focus as the list opened.
  if (!fLists.empty() && fPreviousFocus != this) return false;
  return Window() != NULL && Window()->IsActive();
}

void BMenuBar::DrawField(const BMenuItem *item, BRect frame, bool open) {
  bool enabled = item->IsEnabled();
  DrawBevel(this, frame, ui_color(B_MENU_BACKGROUND_COLOR), open, enabled);
  BFont font;
  GetFont(&font);
  PushState();
  SetHighColor(LabelColor(enabled));
  DrawString(item->Label(), BPoint(frame.left + kFieldPadding, CentredBaseline(font, frame)));
  PopState();
  if (item->Submenu() != NULL) {
    float size = 9;
    // The arrow's box is 9 wide and ends 4 short of the right edge: with the edge at 100 it spans
    // 87 to 96, within the 18 units that kIndicatorRoom keeps free of the label.
    BRect indicator(frame.right - 4 - size, frame.top, frame.right - 4, frame.bottom);
    DrawArrow(this, indicator, ArrowDirection::kDown, enabled);
  }
}

void BMenuBar::DrawRowItem(const BMenuItem *item, BRect frame, bool open) {
  bool enabled = item->IsEnabled();
  PushState();
  if (open) {
    SetHighColor(ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
    FillRect(frame);
  }
  BFont font;
  GetFont(&font);
  SetHighColor(LabelColor(enabled));
  DrawString(item->Label(), BPoint(frame.left + kRowPadding, CentredBaseline(font, frame)));
  PopState();
}

// The open lists ------------------------------------------------------------------------------

namespace {

// Makes one entry per item, separators included, in the same order. Entry numbers are therefore
// item indexes, which Pick() and OpenSubmenu() rely on when they pass them to ItemAt().
std::vector<MenuEntry> EntriesOf(const BMenu *menu) {
  std::vector<MenuEntry> entries;
  for (int32 i = 0; i < menu->CountItems(); ++i) {
    BMenuItem *entry = menu->ItemAt(i);
    uint32 modifiers = 0;
    char shortcut = entry->Shortcut(&modifiers);
    // A label set for the shortcut goes before the text built from its key and modifiers.
    std::string shortcutText = entry->ShortcutLabel()[0] != '\0'
                                   ? std::string(entry->ShortcutLabel())
                                   : ShortcutText(shortcut, modifiers);
    entries.push_back(MenuEntry{entry->Label(), entry->IsMarked(), entry->IsEnabled(),
                                entry->IsSeparator(), entry->Submenu() != NULL, shortcutText});
  }
  return entries;
}

// With both ends given, std::equal also compares the lengths, so an added or removed item counts
// as a difference. A field added to MenuEntry has to be compared here too, or its changes leave an
// outdated list open.
bool SameEntries(const std::vector<MenuEntry> &a, const std::vector<MenuEntry> &b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(), [](const MenuEntry &x, const MenuEntry &y) {
        return x.label == y.label && x.marked == y.marked && x.enabled == y.enabled &&
               x.separator == y.separator && x.submenu == y.submenu && x.shortcut == y.shortcut;
      });
}

// The list's size counts units while a BRect's width is one less, hence the - 1. minWidth is a
// BRect width already: a list of 120 units under an item of width 130, starting at 10, runs from
// 10 to 140. An empty list gets height 0, not -1.
BRect ListFrame(const std::vector<MenuEntry> &entries, BPoint leftTop, float minWidth) {
  float width = std::max(minWidth, MenuListWidth(entries) - 1);
  float height = std::max(0.0f, MenuListHeight(entries) - 1);
  return BRect(leftTop.x, leftTop.y, leftTop.x + width, leftTop.y + height);
}

}  // namespace

// NULL for a context menu as well: it belongs to no item of the bar, and fOpenIndex stays -1 while
// it is shown.
BMenuItem *BMenuBar::OpenItem() const {
  return fLists.empty() ? NULL : BMenu::ItemAt(fOpenIndex);
}

// Whatever was open is closed before the item is checked, so a call that fails still leaves no
// list open.
bool BMenuBar::OpenMenu(int32 index) {
  CloseMenu();
  BMenuItem *item = BMenu::ItemAt(index);
  BWindow *window = Window();
  if (item == NULL || item->Submenu() == NULL || window == NULL || !item->IsEnabled()) {
    return false;
  }
  BRect itemFrame = ConvertToScreen(ItemFrame(index).InsetByCopy(-1, -1));
  std::vector<MenuEntry> entries = EntriesOf(item->Submenu());
  BRect frame = ListFrame(entries, BPoint(itemFrame.left, itemFrame.bottom + 1), itemFrame.Width());
  KeepOnScreen(&frame, itemFrame, false);
  fOpenIndex = index;
  fOpenedAt = system_time();
  ShowList(item->Submenu(), frame, -1);
  // Keys go to the bar while the list is open.
  fPreviousFocus = window->CurrentFocus();
  // The old focus has to be read before this call replaces it. BView's own version is called to
  // get past the checks and redrawing of the override.
  if (fPreviousFocus != this) BView::MakeFocus(true);
  Invalidate();
  return true;
}

// Adds one list to the end of the chain. openedFrom is -1 for the first list and otherwise the
// entry of the deepest list so far, so deeper lists must be closed beforehand.
void BMenuBar::ShowList(BMenu *menu, BRect frame, int32 openedFrom) {
  OpenList list;
  list.menu = menu;
  list.frame = frame;
  list.entries = EntriesOf(menu);
  list.openedFrom = openedFrom;
  // Levels are used again as lists close and open, serials are not, which lets MessageReceived()
  // tell a late message from a current one.
  list.serial = fNextSerial++;
  // The bar's own list starts on the marked entry (a context menu's marks
  // are settings, not a choice).
  for (int32 i = 0;
       openedFrom < 0 && fContextMenu == NULL && i < static_cast<int32>(list.entries.size()); ++i) {
    if (list.entries[i].marked) {
      list.highlight = i;
      break;
    }
  }
  // The size is taken before the list is added, so it is the level of the new list: 0 for the
  // first, 1 for its submenu. The window sends it back in its messages.
  list.window = new MenuWindow(frame, list.entries, list.highlight,
                               static_cast<int32>(fLists.size()), list.serial, Window(), this);
  fLists.push_back(std::move(list));
  // The local list has been moved from, so the window is reached through the stored one.
  fLists.back().window->Show();
}

bool BMenuBar::OpenSubmenu(int32 level, int32 entry) {
  if (level < 0 || level > DeepestLevel()) return false;
  // Moving the pointer within the entry that opened the submenu comes here again and again; the
  // open list is kept instead of being rebuilt.
  if (level < DeepestLevel() && fLists[level + 1].openedFrom == entry) return true;
  CloseListsAfter(level);
  OpenList &parent = fLists[level];
  BMenuItem *item = parent.menu->ItemAt(entry);
  if (item == NULL || item->Submenu() == NULL || !IsPickable(parent.entries, entry)) return false;
  // One unit above the entry, to make room for the list's frame: with the parent at 100 and the
  // entry 20 down, the submenu starts at 119.
  float top = parent.frame.top + MenuEntryTop(parent.entries, entry) - 1;
  BRect entryFrame(parent.frame.left, top, parent.frame.right,
                   top + MenuEntryHeight(parent.entries[entry]) + 1);
  std::vector<MenuEntry> entries = EntriesOf(item->Submenu());
  BRect frame = ListFrame(entries, BPoint(parent.frame.right + 1, top), 0);
  KeepOnScreen(&frame, entryFrame, true);
  // ShowList() appends to fLists, which may move its elements, so the parent reference must not be
  // used after this call.
  ShowList(item->Submenu(), frame, entry);
  return true;
}

// Goes from the bar outwards. A list's menu may be deleted already, so its pointer is first
// compared with what the opener holds now, and its items are read only when the two agree. The
// step for the next level can then use this menu.
bool BMenuBar::OpenListsMatchTheirMenus() const {
  for (size_t level = 0; level < fLists.size(); ++level) {
    const OpenList &list = fLists[level];
    if (level == 0 && fContextMenu != NULL) {
      if (list.menu != fContextMenu) return false;
    } else {
      BMenuItem *opener =
          level == 0 ? BMenu::ItemAt(fOpenIndex) : fLists[level - 1].menu->ItemAt(list.openedFrom);
      if (opener == NULL || opener->Submenu() != list.menu) return false;
    }
    if (!SameEntries(EntriesOf(list.menu), list.entries)) return false;
  }
  return true;
}

// Level -1 closes them all. Focus, pointer and fOpenIndex are left alone; those are for
// CloseMenu() to reset.
void BMenuBar::CloseListsAfter(int32 level) {
  while (DeepestLevel() > level) {
    MenuWindow *window = fLists.back().window;
    // Taken off the chain before its window quits, so fLists does not hold a window that is going
    // away. Quit() has to be called with the window locked.
    fLists.pop_back();
    if (window->Lock()) window->Quit();
  }
}

// Puts back all the state an open list sets, and may be called when none is open. OpenMenu() and
// OpenContextMenu() start with it, so what they set for the new list has to come after.
void BMenuBar::CloseMenu() {
  fFocusCheck.Stop();
  // A list that took the focus leaves none behind: give it back here.
  if (fListHasFocus && Window() != NULL && !Window()->IsActive()) Window()->Activate();
  fListHasFocus = false;
  bool wasOpen = !fLists.empty();
  CloseListsAfter(-1);
  if (fOpenIndex >= 0) Invalidate();
  fOpenIndex = -1;
  if (fHolding) {
    fHolding = false;
    SetMouseEventMask(0);
  }
  BWindow *window = Window();
  // The focus goes back to where it was before the list opened; a bar that
  // had the focus itself (a field reached by Tab) keeps it.
  if (wasOpen && window != NULL && IsFocus()) {
    // Reached only while the bar still has the focus. When the focus has already moved on, as with
    // Tab, it is left where it went.
    BView::MakeFocus(false);
    BView *previous = fPreviousFocus;
    for (int32 i = 0; previous != NULL && i < window->CountChildren(); ++i) {
      // The remembered view may have been removed while the list was open, so it gets the focus
      // only if it is still found in this window.
      if (HoldsView(window->ChildAt(i), previous)) {
        previous->MakeFocus(true);
        break;
      }
    }
  }
  fPreviousFocus = NULL;
  ReleaseContextMenu();
}

// When this returns false the menu has not been taken over, and an auto-destructing one is not
// deleted here.
bool BMenuBar::OpenContextMenu(BMenu *menu, BPoint where, bool byPress) {
  CloseMenu();
  BWindow *window = Window();
  if (menu == NULL || window == NULL || menu->CountItems() == 0) return false;
  std::vector<MenuEntry> entries = EntriesOf(menu);
  BRect frame = ListFrame(entries, where, 0);
  // The point stands in for an item of no size, so a list without room below ends one unit above
  // it.
  KeepOnScreen(&frame, BRect(where, where), false);
  fContextMenu = menu;
  fOpenedAt = system_time();
  ShowList(menu, frame, -1);
  fPreviousFocus = window->CurrentFocus();
  if (fPreviousFocus != this) BView::MakeFocus(true);
  // Opened from the keyboard, the first entry is ready for the keys.
  if (!byPress) MoveHighlight(1);
  fPressOpened = byPress;
  // Set only now, as the CloseMenu() above would have cleared it and the event mask.
  fHolding = true;
  SetMouseEventMask(B_POINTER_EVENTS);
  return true;
}

void BMenuBar::ReleaseContextMenu() {
  BMenu *menu = fContextMenu;
  // Cleared before the deletion, so the bar no longer refers to the menu while it is being
  // destroyed.
  fContextMenu = NULL;
  auto *popUp = dynamic_cast<BPopUpMenu *>(menu);
  if (popUp != NULL && popUp->AsyncAutoDestruct()) delete popUp;
}

void BMenuBar::KeepOnScreen(BRect *frame, BRect itemFrame, bool beside) const {
  display::Display *screen = display::Display::Current();
  if (screen == NULL) return;
  int32_t screenWidth = 0, screenHeight = 0;
  screen->ScreenSize(&screenWidth, &screenHeight);
  float bottomLimit = screenHeight - 1, rightLimit = screenWidth - 1;
  if (beside) {
    // Left of the parent list when there is no room right of it.
    if (frame->right > rightLimit && itemFrame.left - 1 - frame->Width() >= 0) {
      // In both directions a list flips only when it fits on the other side; if it fits on
      // neither, it stays where it was.
      frame->OffsetTo(itemFrame.left - 1 - frame->Width(), frame->top);
    }
    if (frame->bottom > bottomLimit) {
      frame->OffsetBy(0, std::max(-frame->top, bottomLimit - frame->bottom));
    }
    return;
  }
  // Above the item when there is no room below it but there is above.
  if (frame->bottom > bottomLimit && itemFrame.top - 1 - frame->Height() >= 0) {
    // On a screen 600 high, a list from 550 to 649 under an item whose top is 530 moves to 430 to
    // 529, ending just above the item.
    frame->OffsetTo(frame->left, itemFrame.top - 1 - frame->Height());
  }
  if (frame->right > rightLimit) {
    // Shifted left just far enough, but not past the screen's left edge: with a limit of 799, a
    // list from 700 to 849 moves to 650 to 799, and one wider than the screen starts at 0.
    frame->OffsetBy(std::max(-frame->left, rightLimit - frame->right), 0);
  }
}

// Lists can overlap once they are moved to fit the screen, so the deepest is asked first. *level
// is untouched when the point is on no list; callers set it to -1 to tell that from a spot on a
// list that has no entry.
int32 BMenuBar::EntryAt(BPoint where, int32 *level) const {
  BPoint screen = ConvertToScreen(where);
  for (int32 i = DeepestLevel(); i >= 0; --i) {
    const OpenList &list = fLists[i];
    if (!list.frame.Contains(screen)) continue;
    *level = i;
    return MenuEntryAt(list.entries, screen.y - list.frame.top);
  }
  return -1;
}

// Keeps the bar's copy of the highlight and tells the list window by a message, sent only on a
// change. An entry that can't be picked counts as none.
void BMenuBar::Highlight(int32 level, int32 entry) {
  if (level < 0 || level > DeepestLevel()) return;
  OpenList &list = fLists[level];
  if (!IsPickable(list.entries, entry)) entry = -1;
  if (entry == list.highlight) return;
  list.highlight = entry;
  BMessage message(kMenuHighlight);
  message.AddInt32("index", entry);
  list.window->PostMessage(&message);
}

void BMenuBar::MoveHighlight(int32 direction) {
  OpenList *list = Deepest();
  if (list == NULL) return;
  int32 count = static_cast<int32>(list->entries.size());
  int32 index = list->highlight;
  // Steps over entries that can't be picked and wraps: Up from entry 0 of 5 gives (0 - 1 + 5) % 5
  // = 4. The limit on tries ends the search when no entry can be picked, and the highlight then
  // stays as it is.
  for (int32 tries = 0; tries < count; ++tries) {
    if (index < 0) {
      index = direction > 0 ? 0 : count - 1;
    } else {
      index = (index + direction + count) % count;
    }
    if (IsPickable(list->entries, index)) {
      Highlight(DeepestLevel(), index);
      return;
    }
  }
}

void BMenuBar::Hover(int32 level, int32 entry) {
  if (level < 0 || level > DeepestLevel()) return;
  if (entry < 0) {
    // Leaving a list for its open submenu keeps the entry that opened it lit.
    if (level < DeepestLevel()) {
      // Highlight() does nothing when its copy already matches, but the list may have changed what
      // it shows by itself; forgetting the copy makes sure the message is sent.
      fLists[level].highlight = -1;
      Highlight(level, fLists[level + 1].openedFrom);
    } else {
      Highlight(level, -1);
    }
    return;
  }
  Highlight(level, entry);
  if (!OpenSubmenu(level, entry)) CloseListsAfter(level);
}

// The menu and the item are looked up first, because CloseMenu() empties fLists. An entry that
// can't be picked closes the lists without invoking anything.
void BMenuBar::Pick(int32 level, int32 entry) {
  if (level < 0 || level > DeepestLevel()) return;
  BMenu *menu = fLists[level].menu;
  bool pickable = IsPickable(fLists[level].entries, entry);
  BMenuItem *item = pickable ? menu->ItemAt(entry) : NULL;
  if (item != NULL && item->Submenu() != NULL) {
    // Picking a submenu's entry opens it, its first entry ready for the keys.
    Highlight(level, entry);
    if (OpenSubmenu(level, entry) && Deepest()->highlight < 0) MoveHighlight(1);
    return;
  }
  // A context menu that deletes itself lives until its item is invoked.
  BMenu *context = fContextMenu;
  // Hidden from CloseMenu(), which would otherwise delete the menu together with the item about to
  // be invoked.
  fContextMenu = NULL;
  CloseMenu();
  if (item != NULL && item->IsEnabled() && !item->IsSeparator()) {
    // Marked before it is invoked, so whoever receives the message finds the new mark in place.
    if (menu->IsRadioMode()) item->SetMarked(true);
    item->Invoke();
  }
  fContextMenu = context;
  ReleaseContextMenu();
}

// Input -------------------------------------------------------------------------------------

void BMenuBar::MouseDown(BPoint where) {
  if (!fLists.empty()) {
    // A click while a list is open: on a list picks, anywhere else closes.
    int32 level = -1;
    int32 entry = EntryAt(where, &level);
    if (entry >= 0) {
      Pick(level, entry);
    } else if (level < 0) {
      CloseMenu();
    }
    fPressOpened = false;
    return;
  }
  int32 index = ItemIndexAt(where);
  BMenuItem *item = BMenu::ItemAt(index);
  if (item == NULL || !IsEnabled() || !item->IsEnabled()) return;
  if (item->Submenu() == NULL) {
    item->Invoke();
    return;
  }
  // fHolding and the event mask are set after this call because OpenMenu() clears both through
  // CloseMenu().
  if (OpenMenu(index)) {
    fPressOpened = true;
    fHolding = true;
    SetMouseEventMask(B_POINTER_EVENTS);
  }
}

void BMenuBar::MouseMoved(BPoint where, uint32, const BMessage *) {
  if (fLists.empty()) return;
  int32 level = -1;
  int32 entry = EntryAt(where, &level);
  if (entry >= 0) {
    Hover(level, entry);
  } else if (level < 0 && Deepest()->highlight >= 0) {
    // Only the deepest list loses its highlight; those before it keep the entries that lead to the
    // open submenu lit.
    Highlight(DeepestLevel(), -1);
  }
}

// Releasing on an entry picks it, which completes a press and drag. Otherwise only the release of
// the opening press matters: on the field or a list it leaves the list open, elsewhere it closes
// it.
void BMenuBar::MouseUp(BPoint where) {
  if (fLists.empty()) {
    fHolding = false;
    return;
  }
  int32 level = -1;
  int32 entry = EntryAt(where, &level);
  if (entry >= 0) {
    Pick(level, entry);
  } else if (fPressOpened &&
             (level >= 0 || fContextMenu != NULL || ItemFrame(fOpenIndex).Contains(where))) {
    // A click on the field: the list stays open and the bar keeps the
    // pointer, so the next click anywhere in the window comes here.
    fHolding = true;
    SetMouseEventMask(B_POINTER_EVENTS);
  } else if (fPressOpened) {
    CloseMenu();
  }
  fPressOpened = false;
}

void BMenuBar::MakeFocus(bool focus) {
  if (focus && !IsEnabled()) return;
  bool was = IsFocus();
  BView::MakeFocus(focus);
  // The focus is read before and after, since the base class decides whether it really changes;
  // closing and redrawing follow only a real change.
  if (was == IsFocus()) return;
  // The focus moving on (Tab) takes an open list with it.
  if (!IsFocus() && !fLists.empty()) CloseMenu();
  Invalidate();
}

bool BMenuBar::OpenNextMenu(int32 direction) {
  int32 count = CountItems();
  for (int32 step = 1; fOpenIndex >= 0 && step < count; ++step) {
    // The second % is needed because C++ keeps the sign of a negative remainder: going left from
    // item 0 of 4, -1 % 4 is -1, and (-1 + 4) % 4 gives 3. Stopping before count steps keeps the
    // open menu from being reopened.
    int32 index = ((fOpenIndex + direction * step) % count + count) % count;
    BMenuItem *item = BMenu::ItemAt(index);
    if (item->Submenu() != NULL && item->IsEnabled()) return OpenMenu(index);
  }
  return false;
}

bool BMenuBar::OpenFromKeyboard() {
  if (!IsEnabled() || IsHidden()) return false;
  for (int32 i = 0; i < CountItems(); ++i) {
    // OpenMenu() itself turns down items that are disabled or have no submenu, so the first
    // success is the first usable item.
    if (OpenMenu(i)) return true;
  }
  return false;
}

void BMenuBar::KeyDown(const char *bytes, int32 numBytes) {
  // Points into fLists, so it is not used again after a call below that may open or close lists.
  OpenList *list = Deepest();
  if (list == NULL && numBytes == 1 && Layout() == B_ITEMS_IN_COLUMN &&
      (bytes[0] == B_SPACE || bytes[0] == B_DOWN_ARROW) && IsEnabled()) {
    OpenMenu(0);
    return;
  }
  if (list == NULL || numBytes != 1) {
    BMenu::KeyDown(bytes, numBytes);
    return;
  }
  switch (bytes[0]) {
    case B_UP_ARROW:
      MoveHighlight(-1);
      break;
    case B_DOWN_ARROW:
      MoveHighlight(1);
      break;
    case B_RIGHT_ARROW: {
      // With nothing highlighted the index is -1 and the item NULL, so Right moves on to the next
      // menu of a row.
      BMenuItem *item = list->menu->ItemAt(list->highlight);
      if (item != NULL && item->Submenu() != NULL) {
        Pick(DeepestLevel(), list->highlight);
      } else if (Layout() == B_ITEMS_IN_ROW) {
        OpenNextMenu(1);
      }
      break;
    }
    case B_LEFT_ARROW:
      if (DeepestLevel() > 0) {
        // The list before still has the opening entry highlighted, so the keys carry on from
        // there.
        CloseListsAfter(DeepestLevel() - 1);
      } else if (Layout() == B_ITEMS_IN_ROW) {
        OpenNextMenu(-1);
      }
      break;
    case B_ENTER:
    case B_SPACE:
      if (list->highlight >= 0) {
        Pick(DeepestLevel(), list->highlight);
      } else {
        CloseMenu();
      }
      break;
    case B_ESCAPE:
      if (DeepestLevel() > 0) {
        CloseListsAfter(DeepestLevel() - 1);
      } else {
        CloseMenu();
      }
      break;
    default:
      break;
  }
}

void BMenuBar::MessageReceived(BMessage *message) {
  int32 index = -1;
  switch (message->what) {
    case kMenuHover:
    case kMenuPick: {
      int32 level = -1, serial = 0;
      message->FindInt32("index", &index);
      message->FindInt32("level", &level);
      message->FindInt32("serial", &serial);
      // List messages arrive later than they were sent. If the list with serial 5 has closed and
      // one with serial 6 now stands at its level, a late pick carrying 5 is dropped instead of
      // picking from the wrong list.
      if (level < 0 || level > DeepestLevel() || fLists[level].serial != serial) return;
      if (message->what == kMenuHover) {
        // The list has already lit the entry itself.
        fLists[level].highlight = IsPickable(fLists[level].entries, index) ? index : -1;
        Hover(level, index);
      } else {
        Pick(level, index);
      }
      return;
    }
    case kMenuTookFocus:
      if (!fLists.empty()) fListHasFocus = true;
      // The focus went to a list and not to another window, so a check already waiting must not
      // close it.
      fFocusCheck.Stop();
      return;
    case kMenuKey: {
      const char *bytes = NULL;
      // Keys typed into a focused list window come back here and are handled as if the bar had
      // received them.
      if (!fLists.empty() && message->FindString("bytes", &bytes) == B_OK && bytes != NULL) {
        KeyDown(bytes, static_cast<int32>(std::strlen(bytes)));
      }
      return;
    }
    case kFocusCheck:
      fFocusCheck.Stop();
      // Closes only if the window is still inactive after the delay; a short loss of focus has no
      // effect.
      if (!fLists.empty() && Window() != NULL && !Window()->IsActive()) CloseMenu();
      return;
    default:
      BMenu::MessageReceived(message);
  }
}

void BMenuBar::WindowActivated(bool active) {
  if (IsFocus()) Invalidate();  // the focus outline follows the activation
  if (active || fLists.empty()) return;
  // fOpenedAt is set for the first list only, not for submenus. A submenu that takes the focus
  // later is recognised by its kMenuTookFocus message, which stops the check started below.
  if (system_time() - fOpenedAt < kFocusGrace) {
    // The screen focused the list as it appeared (there is no window
    // manager to keep pop-ups from focus); the list passes its keys on.
    fListHasFocus = true;
  } else if (!fListHasFocus) {
    fFocusCheck.Start(this, kFocusCheck, kFocusGrace, kFocusGrace);
  }
}

void BMenuBar::DetachedFromWindow() {
  CloseMenu();
  BMenu::DetachedFromWindow();
}
