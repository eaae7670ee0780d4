// BMenuBar: item layout, the field look, and the open pop-up list.

#include "platform/interface/MenuBar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/MenuWindow.h"
#include "platform/interface/Window.h"

using namespace interface_private;

namespace {

constexpr float kRowPadding = 8;      // each side of a label in a row
constexpr float kFieldPadding = 6;    // left of a field's label
constexpr float kIndicatorRoom = 18;  // right of a field's label, for the indicator
constexpr float kItemPadding = 3;     // above and below a label
constexpr uint32 kFocusCheck = PLATFORM_FOUR_CHAR('_', 'M', 'F', 'C');
constexpr bigtime_t kFocusGrace = 150000;  // how long the window may lose focus

float ItemHeight() {
  return LineHeight(*be_plain_font) + 2 * kItemPadding;
}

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
}

BMenuBar::~BMenuBar() {
  CloseMenu();
}

// Layout -------------------------------------------------------------------------------

float BMenuBar::ItemWidth(const BMenuItem *item) const {
  float label = std::ceil(be_plain_font->StringWidth(item->Label()));
  BMenu *submenu = item->Submenu();
  if (submenu != NULL && submenu->IsLabelFromMarked()) {
    for (int32 i = 0; i < submenu->CountItems(); ++i) {
      label = std::max(label, std::ceil(be_plain_font->StringWidth(submenu->ItemAt(i)->Label())));
    }
  }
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
  if (height != NULL) *height = h + 2 - 1;
}

BRect BMenuBar::ItemFrame(int32 index) const {
  if (index < 0 || index >= CountItems()) return BRect();
  BRect bounds = Bounds();
  if (Layout() == B_ITEMS_IN_ROW) {
    float left = bounds.left + 1;
    for (int32 i = 0; i < index; ++i) left += ItemWidth(BMenu::ItemAt(i));
    return BRect(left, bounds.top + 1, left + ItemWidth(BMenu::ItemAt(index)) - 1,
                 bounds.bottom - 1);
  }
  float top = bounds.top + 1 + index * ItemHeight();
  float bottom = index == CountItems() - 1 ? bounds.bottom - 1 : top + ItemHeight() - 1;
  return BRect(bounds.left + 1, top, bounds.right - 1, bottom);
}

int32 BMenuBar::ItemIndexAt(BPoint where) const {
  for (int32 i = 0; i < CountItems(); ++i) {
    if (ItemFrame(i).Contains(where)) return i;
  }
  return -1;
}

void BMenuBar::ItemsChanged() {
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
      DrawField(item, ItemFrame(i).InsetByCopy(-1, -1) & bounds, i == fOpenIndex);
    }
  }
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

// The open list ------------------------------------------------------------------------------

BMenuItem *BMenuBar::OpenItem() const {
  return fPopUp != NULL ? BMenu::ItemAt(fOpenIndex) : NULL;
}

bool BMenuBar::OpenMenu(int32 index) {
  CloseMenu();
  BMenuItem *item = BMenu::ItemAt(index);
  BWindow *window = Window();
  if (item == NULL || item->Submenu() == NULL || window == NULL || !item->IsEnabled()) {
    return false;
  }
  BMenu *submenu = item->Submenu();
  fEntries.clear();
  fHighlight = -1;
  for (int32 i = 0; i < submenu->CountItems(); ++i) {
    BMenuItem *entry = submenu->ItemAt(i);
    uint32 modifiers = 0;
    char shortcut = entry->Shortcut(&modifiers);
    fEntries.push_back(MenuEntry{entry->Label(), entry->IsMarked(), entry->IsEnabled(),
                                 entry->IsSeparator(), ShortcutText(shortcut, modifiers)});
    if (entry->IsMarked() && fHighlight < 0) fHighlight = i;
  }
  BRect itemFrame = ConvertToScreen(ItemFrame(index).InsetByCopy(-1, -1));
  float width = std::max(itemFrame.Width(), MenuListWidth(fEntries) - 1);
  float height = std::max(0.0f, MenuListHeight(fEntries) - 1);
  fPopUpFrame = BRect(itemFrame.left, itemFrame.bottom + 1, itemFrame.left + width,
                      itemFrame.bottom + 1 + height);
  KeepOnScreen(itemFrame);
  fOpenIndex = index;
  fOpenedAt = system_time();
  fPopUp = new MenuWindow(fPopUpFrame, fEntries, fHighlight, window, this);
  fPopUp->Show();
  // Keys go to the bar while the list is open.
  fPreviousFocus = window->CurrentFocus();
  if (fPreviousFocus != this) BView::MakeFocus(true);
  Invalidate();
  return true;
}

void BMenuBar::CloseMenu() {
  fFocusCheck.Stop();
  // A list that took the focus leaves none behind: give it back here.
  if (fListHasFocus && Window() != NULL && !Window()->IsActive()) Window()->Activate();
  fListHasFocus = false;
  if (fPopUp != NULL) {
    MenuWindow *popUp = fPopUp;
    fPopUp = NULL;
    if (popUp->Lock()) popUp->Quit();
  }
  if (fOpenIndex >= 0) Invalidate();
  fOpenIndex = -1;
  fHighlight = -1;
  fEntries.clear();
  if (fHolding) {
    fHolding = false;
    SetMouseEventMask(0);
  }
  BWindow *window = Window();
  if (window != NULL && IsFocus()) {
    BView::MakeFocus(false);
    BView *previous = fPreviousFocus;
    for (int32 i = 0; previous != NULL && i < window->CountChildren(); ++i) {
      if (HoldsView(window->ChildAt(i), previous)) {
        previous->MakeFocus(true);
        break;
      }
    }
  }
  fPreviousFocus = NULL;
}

void BMenuBar::KeepOnScreen(BRect itemFrame) {
  display::Display *screen = display::Display::Current();
  if (screen == NULL) return;
  int32_t screenWidth = 0, screenHeight = 0;
  screen->ScreenSize(&screenWidth, &screenHeight);
  // Above the item when there is no room below it but there is above.
  if (fPopUpFrame.bottom > screenHeight - 1 && itemFrame.top - 1 - fPopUpFrame.Height() >= 0) {
    fPopUpFrame.OffsetTo(fPopUpFrame.left, itemFrame.top - 1 - fPopUpFrame.Height());
  }
  if (fPopUpFrame.right > screenWidth - 1) {
    fPopUpFrame.OffsetBy(std::max(-fPopUpFrame.left, screenWidth - 1 - fPopUpFrame.right), 0);
  }
}

int32 BMenuBar::EntryAt(BPoint where) const {
  if (fPopUp == NULL) return -1;
  BPoint screen = ConvertToScreen(where);
  if (!fPopUpFrame.Contains(screen)) return -1;
  return MenuEntryAt(fEntries, screen.y - fPopUpFrame.top);
}

void BMenuBar::Highlight(int32 entry) {
  if (!IsPickable(fEntries, entry)) entry = -1;
  if (entry == fHighlight || fPopUp == NULL) return;
  fHighlight = entry;
  BMessage message(kMenuHighlight);
  message.AddInt32("index", entry);
  fPopUp->PostMessage(&message);
}

void BMenuBar::MoveHighlight(int32 direction) {
  int32 count = static_cast<int32>(fEntries.size());
  if (count == 0) return;
  int32 index = fHighlight;
  for (int32 tries = 0; tries < count; ++tries) {
    if (index < 0) {
      index = direction > 0 ? 0 : count - 1;
    } else {
      index = (index + direction + count) % count;
    }
    if (IsPickable(fEntries, index)) {
      Highlight(index);
      return;
    }
  }
}

void BMenuBar::Pick(int32 entry) {
  BMenuItem *open = OpenItem();
  BMenu *submenu = open != NULL ? open->Submenu() : NULL;
  bool pickable = IsPickable(fEntries, entry);
  CloseMenu();
  if (submenu == NULL || !pickable) return;
  BMenuItem *item = submenu->ItemAt(entry);
  if (item == NULL || !item->IsEnabled() || item->IsSeparator()) return;
  if (submenu->IsRadioMode()) item->SetMarked(true);
  item->Invoke();
}

// Input -------------------------------------------------------------------------------------

void BMenuBar::MouseDown(BPoint where) {
  if (fPopUp != NULL) {
    // A click while the list is open: on the list picks, anywhere else closes.
    int32 entry = EntryAt(where);
    if (entry >= 0) {
      Pick(entry);
    } else {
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
  if (OpenMenu(index)) {
    fPressOpened = true;
    fHolding = true;
    SetMouseEventMask(B_POINTER_EVENTS);
  }
}

void BMenuBar::MouseMoved(BPoint where, uint32, const BMessage *) {
  if (fPopUp == NULL) return;
  int32 entry = EntryAt(where);
  if (entry >= 0 || fHighlight >= 0) Highlight(entry);
}

void BMenuBar::MouseUp(BPoint where) {
  if (fPopUp == NULL) {
    fHolding = false;
    return;
  }
  int32 entry = EntryAt(where);
  if (entry >= 0) {
    Pick(entry);
  } else if (fPressOpened && ItemFrame(fOpenIndex).Contains(where)) {
    // A click on the field: the list stays open and the bar keeps the
    // pointer, so the next click anywhere in the window comes here.
    fHolding = true;
    SetMouseEventMask(B_POINTER_EVENTS);
  } else if (fPressOpened) {
    CloseMenu();
  }
  fPressOpened = false;
}

void BMenuBar::KeyDown(const char *bytes, int32 numBytes) {
  if (fPopUp == NULL || numBytes != 1) {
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
    case B_ENTER:
    case B_SPACE:
      if (fHighlight >= 0) {
        Pick(fHighlight);
      } else {
        CloseMenu();
      }
      break;
    case B_ESCAPE:
      CloseMenu();
      break;
    default:
      break;
  }
}

void BMenuBar::MessageReceived(BMessage *message) {
  int32 index = -1;
  switch (message->what) {
    case kMenuHover:
      message->FindInt32("index", &index);
      fHighlight = IsPickable(fEntries, index) ? index : -1;
      return;
    case kMenuPick:
      message->FindInt32("index", &index);
      if (fPopUp != NULL) Pick(index);
      return;
    case kMenuTookFocus:
      if (fPopUp != NULL) fListHasFocus = true;
      fFocusCheck.Stop();
      return;
    case kMenuKey: {
      const char *bytes = NULL;
      if (fPopUp != NULL && message->FindString("bytes", &bytes) == B_OK && bytes != NULL) {
        KeyDown(bytes, static_cast<int32>(std::strlen(bytes)));
      }
      return;
    }
    case kFocusCheck:
      fFocusCheck.Stop();
      if (fPopUp != NULL && Window() != NULL && !Window()->IsActive()) CloseMenu();
      return;
    default:
      BMenu::MessageReceived(message);
  }
}

void BMenuBar::WindowActivated(bool active) {
  if (active || fPopUp == NULL) return;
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
