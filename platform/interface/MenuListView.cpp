// The open pop-up list: layout, drawing and pointer tracking.

#include "platform/interface/MenuListView.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Looper.h"
#include "platform/interface/ControlLook.h"

namespace interface_private {

namespace {

// Lays out a vertical list of entries, draws it and turns pointer movement into messages for the
// owner. Drawing, hit testing and sizing all add up MenuEntryHeight() from a top of 1, just inside
// the frame, so a change to row heights must go through that function or the pointer and the
// picture disagree. MouseDown() and MouseMoved() pass the entry under the pointer to
// SetHighlight(), and Report() posts hovers and picks with the level and serial that identify this
// list.
constexpr float kSeparatorHeight = 8;
constexpr float kMarkColumn = 20;  // room for the check mark left of the labels
constexpr float kRightPadding = 16;
constexpr float kItemPadding = 3;  // above and below a label
constexpr float kArrowRoom = 14;   // right of the labels, for a submenu's arrow

}  // namespace

float MenuEntryHeight(const MenuEntry &entry) {
  return entry.separator ? kSeparatorHeight : LineHeight(*be_plain_font) + 2 * kItemPadding;
}

std::string ShortcutText(char shortcut, uint32 modifiers) {
  if (shortcut == 0) return "";
  // A menu shortcut is always typed with the command key (Alt).
  std::string text = "Alt+";
  if (modifiers & B_CONTROL_KEY) text += "Ctrl+";
  if (modifiers & B_OPTION_KEY) text += "Super+";
  if (modifiers & B_SHIFT_KEY) text += "Shift+";
  // Only ASCII letters are raised: 's' with B_SHIFT_KEY gives "Alt+Shift+S", while '1' stays as it
  // is.
  char key =
      shortcut >= 'a' && shortcut <= 'z' ? static_cast<char>(shortcut - 'a' + 'A') : shortcut;
  text += key;
  return text;
}

// The label and shortcut columns are sized separately, each by its widest entry. With a widest
// label of 50 and a widest shortcut of 40, the result is 20 + 50 + (40 + 16) + 16 + 2 = 144; with
// no shortcut or arrow it is 88.
float MenuListWidth(const std::vector<MenuEntry> &entries) {
  float widest = 0, widestShortcut = 0;
  for (const MenuEntry &entry : entries) {
    if (entry.submenu) widestShortcut = std::max(widestShortcut, kArrowRoom);
    widest = std::max(widest, std::ceil(be_plain_font->StringWidth(entry.label.c_str())));
    widestShortcut =
        std::max(widestShortcut, std::ceil(be_plain_font->StringWidth(entry.shortcut.c_str())));
  }
  // The gap between the two columns is added only when the second one exists.
  if (widestShortcut > 0) widestShortcut += kRightPadding;
  return kMarkColumn + widest + widestShortcut + kRightPadding + 2;
}

float MenuListHeight(const std::vector<MenuEntry> &entries) {
  float height = 2;  // the frame
  for (const MenuEntry &entry : entries) height += MenuEntryHeight(entry);
  return height;
}

// An index past the end gives the bottom of the last entry, and a negative one gives 1. With
// 22-high labels, the entry after one label and one separator starts at 1 + 22 + 8 = 31.
float MenuEntryTop(const std::vector<MenuEntry> &entries, int32 index) {
  float top = 1;
  for (int32 i = 0; i < index && i < static_cast<int32>(entries.size()); ++i) {
    top += MenuEntryHeight(entries[i]);
  }
  return top;
}

// Also returns separators and disabled entries, which callers filter with IsPickable(). The bottom
// edge belongs to the next entry: if the first is 22 high it covers 1 up to but not including 23,
// and y = 23 finds the second.
int32 MenuEntryAt(const std::vector<MenuEntry> &entries, float y) {
  float top = 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    float bottom = top + MenuEntryHeight(entries[i]);
    if (y >= top && y < bottom) return static_cast<int32>(i);
    top = bottom;
  }
  return -1;
}

bool IsPickable(const std::vector<MenuEntry> &entries, int32 index) {
  return index >= 0 && index < static_cast<int32>(entries.size()) && entries[index].enabled &&
         !entries[index].separator;
}

MenuListView::MenuListView(BRect frame, std::vector<MenuEntry> entries, int32 highlight,
                           int32 level, int32 serial, BLooper *ownerLooper, BHandler *owner)
    : BView(frame, "_menu_list_", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
      fEntries(std::move(entries)),
      fHighlight(highlight),
      fLevel(level),
      fSerial(serial),
      fOwnerLooper(ownerLooper),
      fOwner(owner) {
  SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
}

MenuListView::~MenuListView() = default;

// An index that cannot be picked clears the highlight. An unchanged one returns early, which
// spares a redraw on each small pointer movement.
void MenuListView::SetHighlight(int32 index) {
  if (!IsPickable(fEntries, index)) index = -1;
  if (index == fHighlight) return;
  fHighlight = index;
  Invalidate();
}

void MenuListView::Draw(BRect) {
  BRect bounds = Bounds();
  rgb_color panel = ui_color(B_MENU_BACKGROUND_COLOR);
  BFont font;
  GetFont(&font);
  float top = 1;
  for (size_t i = 0; i < fEntries.size(); ++i) {
    const MenuEntry &entry = fEntries[i];
    float height = MenuEntryHeight(entry);
    // BRect edges are inclusive, hence the - 1: a row 22 high at top 1 ends at 22, and the next
    // starts at 23.
    BRect row(bounds.left + 1, top, bounds.right - 1, top + height - 1);
    top += height;
    PushState();
    if (entry.separator) {
      // Rounded down to a whole row, so that the dark line and the light one below it stay crisp:
      // a separator from 1 to 8 draws at 4 and 5.
      float y = std::floor((row.top + row.bottom) / 2);
      SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
      StrokeLine(BPoint(row.left + 4, y), BPoint(row.right - 4, y));
      SetHighColor(255, 255, 255);
      StrokeLine(BPoint(row.left + 4, y + 1), BPoint(row.right - 4, y + 1));
      PopState();
      continue;
    }
    bool highlighted = static_cast<int32>(i) == fHighlight;
    if (highlighted) {
      SetHighColor(ui_color(B_MENU_SELECTION_BACKGROUND_COLOR));
      FillRect(row);
    }
    if (entry.marked) {
      BRect mark(row.left + 5, row.top + 4, row.left + 14, row.bottom - 4);
      DrawCheckMark(this, mark, LabelColor(entry.enabled));
    }
    SetHighColor(LabelColor(entry.enabled));
    float baseline = CentredBaseline(font, row);
    DrawString(entry.label.c_str(), BPoint(row.left + kMarkColumn, baseline));
    // The arrow takes the place of the shortcut, so an entry with both shows only the arrow.
    if (entry.submenu) {
      BRect arrow(row.right - 12, row.top + 2, row.right - 4, row.bottom - 2);
      DrawArrow(this, arrow, ArrowDirection::kRight, entry.enabled);
    } else if (!entry.shortcut.empty()) {
      float width = font.StringWidth(entry.shortcut.c_str());
      DrawString(entry.shortcut.c_str(), BPoint(row.right - 8 - width, baseline));
    }
    PopState();
  }
  // A raised frame around the whole list.
  PushState();
  SetHighColor(tint_color(panel, B_DARKEN_4_TINT));
  StrokeRect(bounds);
  PopState();
}

void MenuListView::Report(uint32 what, int32 index) {
  BMessage message(what);
  message.AddInt32("index", index);
  message.AddInt32("level", fLevel);
  message.AddInt32("serial", fSerial);
  fOwnerLooper->PostMessage(&message, fOwner);
}

void MenuListView::MouseDown(BPoint where) {
  SetHighlight(MenuEntryAt(fEntries, where.y));
  // Keeps pointer events coming while the button is held, even outside the view, which is why the
  // handlers below test Bounds() themselves.
  SetMouseEventMask(B_POINTER_EVENTS);
}

void MenuListView::MouseMoved(BPoint where, uint32 transit, const BMessage *) {
  int32 index =
      transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW ? -1 : MenuEntryAt(fEntries, where.y);
  // MenuEntryAt() looks at y alone, so a pointer beside the list would otherwise match a row.
  if (!Bounds().Contains(where)) index = -1;
  int32 before = fHighlight;
  SetHighlight(index);
  // Compared after SetHighlight(), which may have turned the index into -1. Moving from entry 2
  // onto a separator therefore reports -1 once, and moving on within the separator reports
  // nothing.
  if (fHighlight != before) Report(kMenuHover, fHighlight);
}

void MenuListView::MouseUp(BPoint where) {
  // Letting go outside the list picks nothing.
  if (!Bounds().Contains(where)) return;
  int32 index = MenuEntryAt(fEntries, where.y);
  if (IsPickable(fEntries, index)) Report(kMenuPick, index);
}

}  // namespace interface_private
