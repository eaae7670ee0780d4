// The editable field inside a BTextControl: it draws the text, the
// selection and a blinking caret, scrolls the text sideways to keep the
// caret in view, and turns mouse and keyboard input into edits.
//
// Keys: Left/Right/Home/End move the caret (with Shift they select; with
// Ctrl the arrows move by words),
// Backspace and Delete erase, Ctrl (or Alt) with A, C, X, V select all,
// copy, cut and paste through the display's clipboard, Enter invokes the
// owning control when it has a message and is otherwise passed on (so it
// reaches the window's default button). Typed text replaces the selection.
// A paste of nothing changes nothing; typing or a paste past the field's
// limit (TextEditing.h), or of a clipboard text that cannot be read whole,
// is refused with a beep (the display's alert sound, which takes no focus
// and needs no answer) and leaves the field as it was.
// Mouse: a click places the caret at the nearest cursor position, Shift+click and dragging select
// (a drag held past either end of the field keeps scrolling and selecting), a double click selects
// a word and a triple click everything.
// Primary selection: what the user selects (by mouse, Shift with a move or
// Ctrl+A) is offered as the display's primary selection, and a middle
// click inserts the primary selection's text where it is clicked, refused
// as a paste is.
//
// Owned by its BTextControl as a child view; used with the window locked.
#ifndef PLATFORM_INTERFACE_TEXT_INPUT_H
#define PLATFORM_INTERFACE_TEXT_INPUT_H

#include "platform/interface/RepeatTimer.h"
#include "platform/interface/TextEditing.h"
#include "platform/interface/View.h"

class BTextControl;

namespace interface_private {

class TextInput : public BView {
 public:
  TextInput(BRect frame, BTextControl *owner);
  ~TextInput() override;

  TextEditing &Editing() { return fEditing; }
  const TextEditing &Editing() const { return fEditing; }
  // Call after changing Editing() from outside: scrolls and redraws.
  void EditingChanged();

  void SetEnabled(bool enabled);
  // The left edge of the text, in this view's coordinates.
  float TextLeft() const;
  // The width (Bounds().Width()) of a field that shows `textWidth` pixels
  // of its text at once.
  static float WidthShowing(float textWidth);

  // The text is laid out in the view's font: its cursor positions follow it.
  void SetFont(const BFont *font, uint32 mask = B_FONT_ALL) override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage *dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char *bytes, int32 numBytes) override;
  void MakeFocus(bool focus = true) override;
  void Pulse() override;
  void FrameResized(float newWidth, float newHeight) override;
  void WindowActivated(bool active) override;
  void MessageReceived(BMessage *message) override;
  void DetachedFromWindow() override;

 private:
  // Offers the selected text, if any, as the screen's primary selection:
  // after the user selected it (a drag, a double or triple click, Shift
  // with a move, Ctrl+A).
  void OfferSelection();
  // A middle click: the primary selection's text inserted at `offset`.
  void PastePrimaryAt(int32 offset);
  // How many pixels of the text show at once.
  float VisibleWidth() const;
  // Where the caret at `offset` is drawn, from the text's left end.
  float CaretX(int32 offset) const;
  // The cursor position nearest to x (view coordinates).
  int32 OffsetAt(float x) const;
  void DrawSelection(BRect bounds, bool focused);
  // Lays the text out in the view's current font (also when it changed
  // through SetFontSize() or the state stack).
  void FollowFont();
  void ScrollToCaret();
  // Handles Ctrl/Alt shortcuts; false for keys that are not one.
  bool Shortcut(char key);
  void ShowCaretNow();
  // True while the window handles the Tab key that moves the focus.
  bool ArrivedByTab() const;

  BTextControl *fOwner;  // the control this field belongs to (its parent)
  TextEditing fEditing;
  float fScrollX = 0;      // how far the text is scrolled to the left
  bool fCaretOn = true;    // blink phase
  bool fTracking = false;  // a drag selection is under way
  bool fEnabled = true;
  float fDragX = 0;                            // where the drag is, while it is past an end
  interface_private::RepeatTimer fAutoScroll;  // runs while a drag is past an end
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_TEXT_INPUT_H
