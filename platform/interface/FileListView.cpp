#include "platform/interface/FileListView.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/Font.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Window.h"

namespace interface_private {

namespace {

constexpr float kTextLeft = 24;                 // after the mark
constexpr bigtime_t kTypeAheadPause = 1000000;  // typing after this long starts anew

const rgb_color kSelectionFocused = {51, 102, 187, 255};
const rgb_color kSelectionUnfocused = {190, 190, 200, 255};
const rgb_color kFolderColour = {222, 178, 84, 255};

std::string Folded(const std::string &text) {
  std::string folded = text;
  for (char &c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace

FileListView::FileListView(BRect frame)
    : BView(frame, "file list", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS) {
  SetViewColor(255, 255, 255);
}

float FileListView::RowHeight() const {
  return LineHeight(*be_plain_font) + 4;
}

void FileListView::SetEntries(std::vector<FolderEntry> entries) {
  fEntries = std::move(entries);
  fProblem.clear();
  fSelected = -1;
  fTyped.clear();
  ScrollTo(0, 0);
  UpdateScrollBar();
  Invalidate();
}

void FileListView::SetProblem(const std::string &text) {
  SetEntries({});
  fProblem = text;
  Invalidate();
}

int32 FileListView::IndexOf(const std::string &name) const {
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (fEntries[i].name == name) return static_cast<int32>(i);
  }
  return -1;
}

int32 FileListView::RowAt(BPoint where) const {
  if (where.y < 0) return -1;
  const int32 row = static_cast<int32>(std::floor(where.y / RowHeight()));
  return row < static_cast<int32>(fEntries.size()) ? row : -1;
}

void FileListView::Select(int32 index) {
  if (index < -1 || index >= static_cast<int32>(fEntries.size())) return;
  fSelected = index;
  if (index >= 0) {
    // Into sight: the row's top below the view's top, its bottom above
    // the view's bottom.
    const BRect bounds = Bounds();
    const float top = index * RowHeight(), bottom = top + RowHeight() - 1;
    if (top < bounds.top) {
      ScrollTo(0, top);
    } else if (bottom > bounds.bottom) {
      ScrollTo(0, std::max(0.0f, bottom - bounds.Height()));
    }
  }
  Invalidate();
}

void FileListView::UserSelects(int32 index) {
  if (fEntries.empty()) return;
  index = std::clamp(index, int32(0), static_cast<int32>(fEntries.size()) - 1);
  Select(index);
  Post(kSelected, index);
}

void FileListView::Post(uint32 what, int32 index) {
  if (Window() == NULL) return;
  BMessage message(what);
  message.AddInt32("index", index);
  Window()->PostMessage(&message);
}

void FileListView::Draw(BRect) {
  const BRect bounds = Bounds();
  const float rowHeight = RowHeight();
  font_height height;
  be_plain_font->GetHeight(&height);
  if (!fProblem.empty()) {
    SetHighColor(120, 0, 0);
    MovePenTo(8, bounds.top + 8 + height.ascent);
    DrawString(fProblem.c_str());
  }
  const int32 first = std::max(int32(0), static_cast<int32>(bounds.top / rowHeight));
  const int32 last = std::min(static_cast<int32>(fEntries.size()) - 1,
                              static_cast<int32>(bounds.bottom / rowHeight));
  for (int32 i = first; i <= last; ++i) {
    const BRect row(bounds.left, i * rowHeight, bounds.right, (i + 1) * rowHeight - 1);
    const bool selected = i == fSelected;
    if (selected) {
      SetHighColor(IsFocus() ? kSelectionFocused : kSelectionUnfocused);
      FillRect(row);
    }
    if (fEntries[i].isFolder) {
      DrawFolderMark(row);
    } else {
      DrawFileMark(row);
    }
    if (selected && IsFocus()) {
      SetHighColor(255, 255, 255);
    } else {
      SetHighColor(0, 0, 0);
    }
    MovePenTo(kTextLeft, row.top + 2 + height.ascent);
    DrawString(fEntries[i].name.c_str());
  }
  if (IsFocus() && fEntries.empty() && fProblem.empty()) DrawFocusOutline(this, bounds);
}

void FileListView::DrawFolderMark(BRect row) {
  const float top = row.top + std::floor((row.Height() - 10) / 2);
  SetHighColor(kFolderColour);
  FillRect(BRect(5, top, 10, top + 1));
  FillRect(BRect(5, top + 2, 18, top + 10));
  SetHighColor(120, 90, 30);
  StrokeRect(BRect(5, top + 2, 18, top + 10));
}

void FileListView::DrawFileMark(BRect row) {
  const float top = row.top + std::floor((row.Height() - 12) / 2);
  SetHighColor(255, 255, 255);
  FillRect(BRect(7, top, 16, top + 12));
  SetHighColor(110, 110, 110);
  StrokeRect(BRect(7, top, 16, top + 12));
  StrokeLine(BPoint(9, top + 4), BPoint(14, top + 4));
  StrokeLine(BPoint(9, top + 7), BPoint(14, top + 7));
}

void FileListView::MouseDown(BPoint where) {
  MakeFocus(true);
  const int32 row = RowAt(where);
  if (row < 0) return;
  UserSelects(row);
  if (CurrentClicks(this) >= 2) Post(kInvoked, row);
}

void FileListView::KeyDown(const char *bytes, int32 numBytes) {
  if (numBytes < 1) return;
  const int32 page = std::max(1, static_cast<int32>(Bounds().Height() / RowHeight()) - 1);
  const int32 count = static_cast<int32>(fEntries.size());
  switch (static_cast<unsigned char>(bytes[0])) {
    case B_UP_ARROW:
      UserSelects(fSelected < 0 ? count - 1 : fSelected - 1);
      return;
    case B_DOWN_ARROW:
      UserSelects(fSelected + 1);
      return;
    case B_PAGE_UP:
      UserSelects(fSelected - page);
      return;
    case B_PAGE_DOWN:
      UserSelects(fSelected < 0 ? page : fSelected + page);
      return;
    case B_HOME:
      UserSelects(0);
      return;
    case B_END:
      UserSelects(count - 1);
      return;
    case B_ENTER:
      if (fSelected >= 0) {
        Post(kInvoked, fSelected);
        return;
      }
      break;  // on to the window's default button
    case B_BACKSPACE:
      Post(kGoUp, -1);
      return;
    default:
      if (static_cast<unsigned char>(bytes[0]) >= 0x20 &&
          !(CurrentModifiers(this) & B_CONTROL_KEY)) {
        TypeAhead(bytes, numBytes);
        return;
      }
      break;
  }
  BView::KeyDown(bytes, numBytes);
}

void FileListView::TypeAhead(const char *bytes, int32 numBytes) {
  const bigtime_t now = system_time();
  if (now - fTypedAt > kTypeAheadPause) fTyped.clear();
  fTypedAt = now;
  fTyped.append(bytes, numBytes);
  const std::string wanted = Folded(fTyped);
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (Folded(fEntries[i].name).rfind(wanted, 0) == 0) {
      UserSelects(static_cast<int32>(i));
      return;
    }
  }
}

void FileListView::MakeFocus(bool focus) {
  BView::MakeFocus(focus);
  Invalidate();
}

void FileListView::FrameResized(float, float) {
  UpdateScrollBar();
}

void FileListView::TargetedByScrollView(BScrollView *scrollView) {
  fScrollView = scrollView;
}

void FileListView::UpdateScrollBar() {
  if (fScrollView == NULL) return;
  BScrollBar *bar = fScrollView->ScrollBar(B_VERTICAL);
  if (bar == NULL) return;
  const float total = fEntries.size() * RowHeight();
  const float visible = Bounds().Height() + 1;
  bar->SetRange(0, std::max(0.0f, total - visible));
  bar->SetProportion(total > 0 ? std::min(1.0f, visible / total) : 1.0f);
  bar->SetSteps(RowHeight(), std::max(RowHeight(), visible - RowHeight()));
}

}  // namespace interface_private
