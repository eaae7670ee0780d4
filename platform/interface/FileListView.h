// The list of a file panel's folder (internal to the interface kit): one
// row per folder or file, a folder's row marked by a folder shape, the
// selected row highlighted; or, when the folder cannot be read, a message
// in its place. It lives in a scroll view with a vertical bar.
//
// Mouse: a click selects a row, a double click invokes it. Keys: Up, Down,
// Page Up, Page Down, Home and End move the selection; Enter invokes the
// selected row; Backspace asks for the folder above; typing selects the
// first row whose name starts with what was typed within the last second
// (letters in either case). What the user does is posted to the window:
// kSelected and kInvoked with the row's "index", kGoUp.
//
// Owned by the panel's view tree; used with the window locked.
#ifndef PLATFORM_INTERFACE_FILE_LIST_VIEW_H
#define PLATFORM_INTERFACE_FILE_LIST_VIEW_H

#include <string>
#include <vector>

#include "platform/interface/FolderEntries.h"
#include "platform/interface/View.h"

namespace interface_private {

class FileListView : public BView {
 public:
  static constexpr uint32 kSelected = PLATFORM_FOUR_CHAR('_', 'F', 'L', 's');
  static constexpr uint32 kInvoked = PLATFORM_FOUR_CHAR('_', 'F', 'L', 'i');
  static constexpr uint32 kGoUp = PLATFORM_FOUR_CHAR('_', 'F', 'L', 'u');

  explicit FileListView(BRect frame);

  // New rows, none selected, scrolled to the top; the message goes.
  void SetEntries(std::vector<FolderEntry> entries);
  // No rows: the text is shown where they would be.
  void SetProblem(const std::string &text);
  const std::vector<FolderEntry> &Entries() const { return fEntries; }
  const std::string &Problem() const { return fProblem; }
  // -1 for none.
  int32 Selected() const { return fSelected; }
  // Selects the row (-1: none) and scrolls it into sight; posts nothing.
  void Select(int32 index);
  // The row of the name, or -1.
  int32 IndexOf(const std::string &name) const;
  // The row under a point of the view, or -1.
  int32 RowAt(BPoint where) const;
  float RowHeight() const;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void KeyDown(const char *bytes, int32 numBytes) override;
  void MakeFocus(bool focus = true) override;
  void FrameResized(float newWidth, float newHeight) override;
  void TargetedByScrollView(BScrollView *scrollView) override;

 private:
  // The user moved the selection: select, scroll, tell the window.
  void UserSelects(int32 index);
  void Post(uint32 what, int32 index);
  void UpdateScrollBar();
  void DrawFolderMark(BRect row);
  void DrawFileMark(BRect row);
  void TypeAhead(const char *bytes, int32 numBytes);

  std::vector<FolderEntry> fEntries;
  std::string fProblem;
  int32 fSelected = -1;
  BScrollView *fScrollView = NULL;  // observed: the view this one scrolls in
  std::string fTyped;               // the type-ahead text so far
  bigtime_t fTypedAt = 0;           // when its last character came
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_FILE_LIST_VIEW_H
