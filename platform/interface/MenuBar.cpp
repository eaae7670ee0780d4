// BMenuBar: item layout, the field look, and opening the items' lists.

#include "platform/interface/MenuBar.h"

#include <algorithm>
#include <cmath>

#include "platform/interface/ControlLook.h"
#include "platform/interface/Window.h"

using namespace interface_private;

namespace {

constexpr float kRowPadding = 8;      // each side of a label in a row
constexpr float kFieldPadding = 6;    // left of a field's label
constexpr float kIndicatorRoom = 18;  // right of a field's label, for the indicator
constexpr float kItemPadding = 3;     // above and below a label

float ItemHeight() {
  return LineHeight(*be_plain_font) + 2 * kItemPadding;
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

void BMenuBar::ItemsChanged() {
  // A list left open on a changed menu would pick by entries it no longer
  // shows, or from a menu that is being deleted.
  if (MenuTracker *tracker = Tracker()) tracker->CloseIfStale();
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
  int32 open = OpenIndex();
  for (int32 i = 0; i < CountItems(); ++i) {
    BMenuItem *item = BMenu::ItemAt(i);
    if (Layout() == B_ITEMS_IN_ROW) {
      DrawRowItem(item, ItemFrame(i), i == open);
    } else {
      DrawField(item, ItemFrame(i).InsetByCopy(-1, -1) & bounds, i == open);
    }
  }
  if (IsFocusShown()) DrawFocusOutline(this, bounds);
}

bool BMenuBar::IsFocusShown() const {
  // A row bar holds the focus only while its list is open; a field shows
  // the focus it was given, not the one it borrows for its open list.
  if (Layout() != B_ITEMS_IN_COLUMN || !IsFocus() || !IsEnabled()) return false;
  MenuTracker *tracker = Tracker();
  if (tracker != NULL && tracker->FocusBefore() != this) return false;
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

MenuTracker *BMenuBar::Tracker() const {
  MenuTracker *tracker = Window() != NULL ? OpenMenuTracker(Window()) : NULL;
  return tracker != NULL && tracker->OpenedBy() == this ? tracker : NULL;
}

int32 BMenuBar::OpenIndex() const {
  MenuTracker *tracker = Tracker();
  return tracker != NULL ? tracker->OpenIndex() : -1;
}

BMenuItem *BMenuBar::OpenItem() const {
  return BMenu::ItemAt(OpenIndex());
}

bool BMenuBar::OpenMenu(int32 index) {
  CloseMenu();
  BMenuItem *item = BMenu::ItemAt(index);
  BWindow *window = Window();
  if (item == NULL || item->Submenu() == NULL || window == NULL || !item->IsEnabled()) {
    return false;
  }
  // Keys go to the bar while the list is open.
  MenuTrackerOf(window)->OpenFromBar(this, index,
                                     ConvertToScreen(ItemFrame(index).InsetByCopy(-1, -1)));
  Invalidate();
  return true;
}

void BMenuBar::CloseMenu() {
  if (MenuTracker *tracker = Tracker()) tracker->Close();
}

bool BMenuBar::OpenNeighbour(int32 direction) {
  return Layout() == B_ITEMS_IN_ROW && OpenNextMenu(direction);
}

bool BMenuBar::IsOnOpenItem(BPoint screen) {
  return ItemFrame(OpenIndex()).Contains(ConvertFromScreen(screen));
}

bool BMenuBar::OpenNextMenu(int32 direction) {
  int32 count = CountItems();
  int32 open = OpenIndex();
  for (int32 step = 1; open >= 0 && step < count; ++step) {
    int32 index = ((open + direction * step) % count + count) % count;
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

// Input -------------------------------------------------------------------------------------
// While its lists are open the window's tracker follows the pointer and the
// keys; what reaches the bar then (the pointer it does not hold) is passed on.

void BMenuBar::MouseDown(BPoint where) {
  if (MenuTracker *tracker = Tracker()) {
    tracker->MouseDown(ConvertToScreen(where));
    return;
  }
  int32 index = ItemIndexAt(where);
  BMenuItem *item = BMenu::ItemAt(index);
  if (item == NULL || !IsEnabled() || !item->IsEnabled()) return;
  if (item->Submenu() == NULL) {
    item->Invoke();
    return;
  }
  if (OpenMenu(index)) Tracker()->HoldPointer(true);
}

void BMenuBar::MouseMoved(BPoint where, uint32, const BMessage *) {
  if (MenuTracker *tracker = Tracker()) tracker->MouseMoved(ConvertToScreen(where));
}

void BMenuBar::MouseUp(BPoint where) {
  if (MenuTracker *tracker = Tracker()) tracker->MouseUp(ConvertToScreen(where));
}

void BMenuBar::MakeFocus(bool focus) {
  if (focus && !IsEnabled()) return;
  bool was = IsFocus();
  // The focus moving on (Tab) takes an open list with it (the tracker
  // watches the window's focus).
  BView::MakeFocus(focus);
  if (was == IsFocus()) return;
  Invalidate();
}

void BMenuBar::KeyDown(const char *bytes, int32 numBytes) {
  if (numBytes == 1 && Layout() == B_ITEMS_IN_COLUMN &&
      (bytes[0] == B_SPACE || bytes[0] == B_DOWN_ARROW) && IsEnabled()) {
    OpenMenu(0);
    return;
  }
  BMenu::KeyDown(bytes, numBytes);
}

void BMenuBar::WindowActivated(bool) {
  if (IsFocus()) Invalidate();  // the focus outline follows the activation
}

void BMenuBar::DetachedFromWindow() {
  CloseMenu();
  BMenu::DetachedFromWindow();
}
