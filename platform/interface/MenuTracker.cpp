// MenuTracker: opening, following and closing the chain of open lists.

#include "platform/interface/MenuTracker.h"

#include <algorithm>
#include <cstring>

#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuWindow.h"
#include "platform/interface/Window.h"

namespace interface_private {

namespace {

constexpr uint32 kFocusCheck = PLATFORM_FOUR_CHAR('_', 'M', 'F', 'C');
constexpr bigtime_t kFocusGrace = 150000;  // how long the window may lose focus

std::vector<MenuEntry> EntriesOf(const BMenu *menu) {
  std::vector<MenuEntry> entries;
  for (int32 i = 0; i < menu->CountItems(); ++i) {
    BMenuItem *entry = menu->ItemAt(i);
    uint32 modifiers = 0;
    char shortcut = entry->Shortcut(&modifiers);
    std::string shortcutText = entry->ShortcutLabel()[0] != '\0'
                                   ? std::string(entry->ShortcutLabel())
                                   : ShortcutText(shortcut, modifiers);
    entries.push_back(MenuEntry{entry->Label(), entry->IsMarked(), entry->IsEnabled(),
                                entry->IsSeparator(), entry->Submenu() != NULL, shortcutText});
  }
  return entries;
}

bool SameEntries(const std::vector<MenuEntry> &a, const std::vector<MenuEntry> &b) {
  return std::equal(
      a.begin(), a.end(), b.begin(), b.end(), [](const MenuEntry &x, const MenuEntry &y) {
        return x.label == y.label && x.marked == y.marked && x.enabled == y.enabled &&
               x.separator == y.separator && x.submenu == y.submenu && x.shortcut == y.shortcut;
      });
}

BRect ListFrame(const std::vector<MenuEntry> &entries, BPoint leftTop, float minWidth) {
  float width = std::max(minWidth, MenuListWidth(entries) - 1);
  float height = std::max(0.0f, MenuListHeight(entries) - 1);
  return BRect(leftTop.x, leftTop.y, leftTop.x + width, leftTop.y + height);
}

// Moves a list's frame so that it stays on the screen; `openerFrame` is what
// it opened from (an item, an entry of the list before, or a point), which
// it flips over when there is no room: beside an entry, or under the rest.
void KeepOnScreen(BRect *frame, BRect openerFrame, bool beside) {
  display::Display *screen = display::Display::Current();
  if (screen == NULL) return;
  int32_t screenWidth = 0, screenHeight = 0;
  screen->ScreenSize(&screenWidth, &screenHeight);
  float bottomLimit = screenHeight - 1, rightLimit = screenWidth - 1;
  if (beside) {
    // Left of the parent list when there is no room right of it.
    if (frame->right > rightLimit && openerFrame.left - 1 - frame->Width() >= 0) {
      frame->OffsetTo(openerFrame.left - 1 - frame->Width(), frame->top);
    }
    if (frame->bottom > bottomLimit) {
      frame->OffsetBy(0, std::max(-frame->top, bottomLimit - frame->bottom));
    }
    return;
  }
  // Above the item when there is no room below it but there is above.
  if (frame->bottom > bottomLimit && openerFrame.top - 1 - frame->Height() >= 0) {
    frame->OffsetTo(frame->left, openerFrame.top - 1 - frame->Height());
  }
  if (frame->right > rightLimit) {
    frame->OffsetBy(std::max(-frame->left, rightLimit - frame->right), 0);
  }
}

bool HoldsView(BView *root, BView *view) {
  if (root == view) return true;
  for (int32 i = 0; i < root->CountChildren(); ++i) {
    if (HoldsView(root->ChildAt(i), view)) return true;
  }
  return false;
}

}  // namespace

MenuTracker::MenuTracker(BWindow *window) : BHandler("_menu_tracker_"), fWindow(window) {}

MenuTracker::~MenuTracker() {
  CloseChain(false);
}

// Opening ------------------------------------------------------------------------------

void MenuTracker::OpenFromBar(Opener *opener, int32 index, BRect itemFrame) {
  BMenu *menu = opener->OpenerMenu()->ItemAt(index)->Submenu();
  BRect frame =
      ListFrame(EntriesOf(menu), BPoint(itemFrame.left, itemFrame.bottom + 1), itemFrame.Width());
  KeepOnScreen(&frame, itemFrame, false);
  Begin(opener, index, menu, frame);
}

bool MenuTracker::OpenContextMenu(BMenu *menu, BPoint where, bool byPress,
                                  std::function<void()> released) {
  if (IsOpen() && fOpener == NULL) {
    // Shown again while open: the menu stays until its new list closes.
    if (fLists.front().menu == menu) fReleased = nullptr;
    Close();
  }
  if (menu == NULL || menu->CountItems() == 0) return false;
  BRect frame = ListFrame(EntriesOf(menu), where, 0);
  KeepOnScreen(&frame, BRect(where, where), false);
  Begin(NULL, -1, menu, frame);
  fReleased = std::move(released);
  // Opened from the keyboard, the first entry is ready for the keys.
  if (!byPress) MoveHighlight(1);
  HoldPointer(byPress);
  return true;
}

void MenuTracker::Begin(Opener *opener, int32 openIndex, BMenu *menu, BRect frame) {
  CloseChain(false);  // another chain: the focus it holds moves on below
  fOpener = opener;
  fOpenIndex = openIndex;
  fKeyView = opener != NULL ? opener->OpenerMenu() : NULL;
  fPressOpened = false;
  fOpenedAt = system_time();
  ShowList(menu, frame, -1);
  fPreviousFocus = fWindow->CurrentFocus();
  if (fPreviousFocus == fKeyView) return;
  fMovingFocus = true;
  if (fKeyView != NULL) {
    fKeyView->BView::MakeFocus(true);
  } else {
    fPreviousFocus->MakeFocus(false);
  }
  fMovingFocus = false;
}

void MenuTracker::HoldPointer(bool pressOpened) {
  fPressOpened = pressOpened;
  fHolding = true;
}

void MenuTracker::ShowList(BMenu *menu, BRect frame, int32 openedFrom) {
  OpenList list;
  list.menu = menu;
  list.frame = frame;
  list.entries = EntriesOf(menu);
  list.openedFrom = openedFrom;
  list.serial = fNextSerial++;
  // A bar's own list starts on the marked entry (a context menu's marks
  // are settings, not a choice).
  for (int32 i = 0;
       openedFrom < 0 && fOpener != NULL && i < static_cast<int32>(list.entries.size()); ++i) {
    if (list.entries[i].marked) {
      list.highlight = i;
      break;
    }
  }
  list.window = new MenuWindow(frame, list.entries, list.highlight,
                               static_cast<int32>(fLists.size()), list.serial, fWindow, this);
  fLists.push_back(std::move(list));
  fLists.back().window->Show();
}

bool MenuTracker::OpenSubmenu(int32 level, int32 entry) {
  if (level < 0 || level > DeepestLevel()) return false;
  if (level < DeepestLevel() && fLists[level + 1].openedFrom == entry) return true;
  CloseListsAfter(level);
  OpenList &parent = fLists[level];
  BMenuItem *item = parent.menu->ItemAt(entry);
  if (item == NULL || item->Submenu() == NULL || !IsPickable(parent.entries, entry)) return false;
  float top = parent.frame.top + MenuEntryTop(parent.entries, entry) - 1;
  BRect entryFrame(parent.frame.left, top, parent.frame.right,
                   top + MenuEntryHeight(parent.entries[entry]) + 1);
  BRect frame = ListFrame(EntriesOf(item->Submenu()), BPoint(parent.frame.right + 1, top), 0);
  KeepOnScreen(&frame, entryFrame, true);
  ShowList(item->Submenu(), frame, entry);
  return true;
}

// Closing ------------------------------------------------------------------------------

void MenuTracker::CloseIfStale() {
  if (!ListsShowTheirMenus()) Close();
}

bool MenuTracker::ListsShowTheirMenus() const {
  for (size_t level = 0; level < fLists.size(); ++level) {
    const OpenList &list = fLists[level];
    // A context menu's own list stands alone; every other list opened from
    // an entry of the menu before.
    if (level > 0 || fOpener != NULL) {
      BMenuItem *opener = level == 0 ? fOpener->OpenerMenu()->ItemAt(fOpenIndex)
                                     : fLists[level - 1].menu->ItemAt(list.openedFrom);
      if (opener == NULL || opener->Submenu() != list.menu) return false;
    }
    if (!SameEntries(EntriesOf(list.menu), list.entries)) return false;
  }
  return true;
}

void MenuTracker::CloseListsAfter(int32 level) {
  while (DeepestLevel() > level) {
    MenuWindow *window = fLists.back().window;
    fLists.pop_back();
    if (window->Lock()) window->Quit();
  }
}

void MenuTracker::Close() {
  CloseChain(true);
}

void MenuTracker::CloseChain(bool giveFocusBack) {
  fFocusCheck.Stop();
  // A list that took the focus leaves none behind: give it back here.
  if (fListHasFocus && !fWindow->IsActive()) fWindow->Activate();
  fListHasFocus = false;
  bool wasOpen = IsOpen();
  CloseListsAfter(-1);
  if (fOpener != NULL && fOpenIndex >= 0) fOpener->OpenerMenu()->Invalidate();
  fOpener = NULL;
  fOpenIndex = -1;
  fHolding = false;
  BView *keys = fKeyView;
  fKeyView = NULL;
  // The focus goes back to where it was before the chain opened, unless it
  // moved on since; a bar that had the focus itself (a field reached by
  // Tab) keeps it.
  if (wasOpen && giveFocusBack && fWindow->CurrentFocus() == keys) {
    if (keys != NULL) keys->BView::MakeFocus(false);
    BView *previous = fPreviousFocus;
    for (int32 i = 0; previous != NULL && i < fWindow->CountChildren(); ++i) {
      if (HoldsView(fWindow->ChildAt(i), previous)) {
        previous->MakeFocus(true);
        break;
      }
    }
  }
  fPreviousFocus = NULL;
  std::function<void()> released = std::move(fReleased);
  fReleased = nullptr;
  if (released) released();
}

// Following the pointer and the keys -------------------------------------------------------

int32 MenuTracker::EntryAt(BPoint screen, int32 *level) const {
  for (int32 i = DeepestLevel(); i >= 0; --i) {
    const OpenList &list = fLists[i];
    if (!list.frame.Contains(screen)) continue;
    *level = i;
    return MenuEntryAt(list.entries, screen.y - list.frame.top);
  }
  return -1;
}

void MenuTracker::Highlight(int32 level, int32 entry) {
  if (level < 0 || level > DeepestLevel()) return;
  OpenList &list = fLists[level];
  if (!IsPickable(list.entries, entry)) entry = -1;
  if (entry == list.highlight) return;
  list.highlight = entry;
  BMessage message(kMenuHighlight);
  message.AddInt32("index", entry);
  list.window->PostMessage(&message);
}

void MenuTracker::MoveHighlight(int32 direction) {
  OpenList *list = Deepest();
  if (list == NULL) return;
  int32 count = static_cast<int32>(list->entries.size());
  int32 index = list->highlight;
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

void MenuTracker::Hover(int32 level, int32 entry) {
  if (level < 0 || level > DeepestLevel()) return;
  if (entry < 0) {
    // Leaving a list for its open submenu keeps the entry that opened it lit.
    if (level < DeepestLevel()) {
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

void MenuTracker::Pick(int32 level, int32 entry) {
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
  std::function<void()> released = std::move(fReleased);
  fReleased = nullptr;
  Close();
  if (item != NULL && item->IsEnabled() && !item->IsSeparator()) {
    if (menu->IsRadioMode()) item->SetMarked(true);
    item->Invoke();
  }
  if (released) released();
}

void MenuTracker::MouseDown(BPoint screen) {
  if (!IsOpen()) return;
  // A click while a list is open: on a list picks, anywhere else closes.
  int32 level = -1;
  int32 entry = EntryAt(screen, &level);
  if (entry >= 0) {
    Pick(level, entry);
  } else if (level < 0) {
    Close();
  }
  fPressOpened = false;
}

void MenuTracker::MouseMoved(BPoint screen) {
  if (!IsOpen()) return;
  int32 level = -1;
  int32 entry = EntryAt(screen, &level);
  if (entry >= 0) {
    Hover(level, entry);
  } else if (level < 0 && Deepest()->highlight >= 0) {
    Highlight(DeepestLevel(), -1);
  }
}

void MenuTracker::ReleasePointer() {
  fHolding = false;
}

void MenuTracker::MouseUp(BPoint screen) {
  if (!IsOpen()) return;
  int32 level = -1;
  int32 entry = EntryAt(screen, &level);
  if (entry >= 0) {
    Pick(level, entry);
  } else if (fPressOpened && (level >= 0 || fOpener == NULL || fOpener->IsOnOpenItem(screen))) {
    // A click that opened the chain: it stays open and keeps the pointer,
    // so that the next click anywhere in the window comes here.
    fHolding = true;
  } else if (fPressOpened) {
    Close();
  }
  fPressOpened = false;
}

void MenuTracker::KeyDown(const char *bytes, int32 numBytes) {
  OpenList *list = Deepest();
  if (list == NULL || numBytes != 1) return;
  switch (bytes[0]) {
    case B_UP_ARROW:
      MoveHighlight(-1);
      break;
    case B_DOWN_ARROW:
      MoveHighlight(1);
      break;
    case B_RIGHT_ARROW: {
      BMenuItem *item = list->menu->ItemAt(list->highlight);
      if (item != NULL && item->Submenu() != NULL) {
        Pick(DeepestLevel(), list->highlight);
      } else if (fOpener != NULL) {
        fOpener->OpenNeighbour(1);
      }
      break;
    }
    case B_LEFT_ARROW:
      if (DeepestLevel() > 0) {
        CloseListsAfter(DeepestLevel() - 1);
      } else if (fOpener != NULL) {
        fOpener->OpenNeighbour(-1);
      }
      break;
    case B_ENTER:
    case B_SPACE:
      if (list->highlight >= 0) {
        Pick(DeepestLevel(), list->highlight);
      } else {
        Close();
      }
      break;
    case B_ESCAPE:
      if (DeepestLevel() > 0) {
        CloseListsAfter(DeepestLevel() - 1);
      } else {
        Close();
      }
      break;
    default:
      break;
  }
}

// The window's focus -----------------------------------------------------------------------

void MenuTracker::FocusMoved(BView *focus) {
  if (IsOpen() && !fMovingFocus && focus != fKeyView) CloseChain(false);
}

void MenuTracker::WindowActivated(bool active) {
  if (active || !IsOpen()) return;
  if (system_time() - fOpenedAt < kFocusGrace) {
    // The screen focused the list as it appeared (there is no window
    // manager to keep pop-ups from focus); the list passes its keys on.
    fListHasFocus = true;
  } else if (!fListHasFocus) {
    fFocusCheck.Start(this, kFocusCheck, kFocusGrace, kFocusGrace);
  }
}

// Messages ---------------------------------------------------------------------------------

void MenuTracker::MessageReceived(BMessage *message) {
  switch (message->what) {
    case kMenuHover:
    case kMenuPick:
      ListMessage(message);
      return;
    case kMenuTookFocus:
      if (IsOpen()) fListHasFocus = true;
      fFocusCheck.Stop();
      return;
    case kMenuKey: {
      const char *bytes = NULL;
      if (IsOpen() && message->FindString("bytes", &bytes) == B_OK && bytes != NULL) {
        KeyDown(bytes, static_cast<int32>(std::strlen(bytes)));
      }
      return;
    }
    case kFocusCheck:
      fFocusCheck.Stop();
      if (IsOpen() && !fWindow->IsActive()) Close();
      return;
    default:
      BHandler::MessageReceived(message);
  }
}

void MenuTracker::ListMessage(BMessage *message) {
  int32 index = -1, level = -1, serial = 0;
  message->FindInt32("index", &index);
  message->FindInt32("level", &level);
  message->FindInt32("serial", &serial);
  if (level < 0 || level > DeepestLevel() || fLists[level].serial != serial) return;
  if (message->what == kMenuHover) {
    // The list has already lit the entry itself.
    fLists[level].highlight = IsPickable(fLists[level].entries, index) ? index : -1;
    Hover(level, index);
  } else {
    Pick(level, index);
  }
}

}  // namespace interface_private
