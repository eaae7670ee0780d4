// The editable state of a one-line text field: its UTF-8 text, the caret
// and the selection, and the edits a user makes with the keyboard.
//
// Offsets are byte offsets into the text and always lie on the cursor
// positions Pango finds for the text in the field's font: the caret moves,
// and Backspace and Delete erase, by user-perceived characters (a letter
// with its combining marks, an emoji with its modifier, a flag, a ligature
// such as lām-alif). Words are Pango's words. The arrows move the caret
// across the screen, the way they point, also through text of both
// directions. Two exceptions: where Pango's rules say so (after an Indic
// vowel sign or virama, an Arabic haraka) Backspace erases only the last
// character (code point), so that the letter before it stays; and an edit
// may join the characters on either side of the caret into one (typing a
// letter before a combining mark, erasing the letter that carried one). The
// caret then stays where the edit left it, on a code point boundary, and
// the next move takes it to a cursor position.
// The selection runs between the anchor and the caret (either may come
// first); it is empty when they are equal. Text given to the field (typed,
// pasted or set) is made valid UTF-8 first, and line breaks and tabs become
// spaces (so does NEL, U+0085), since the field holds a single line; other
// control characters, ASCII's and U+0080 to U+009F, are dropped.
//
// A field holds at most kMaxCharacters characters (code points) in a line
// at most kMaxLineWidth pixels wide: past about two million pixels Pango's
// coordinates overflow and glyphs are drawn over each other. The plain
// font's characters are at most about 15 pixels wide (emoji; letters 3 to
// 12), so only a larger font or unusually wide characters reach the width
// first. Typing or pasting that would go past the limit is refused whole
// (Insert() returns false and nothing changes); a text set (SetText()) is
// cut to the limit. A font made larger afterwards keeps the text.
//
// A plain value: no locking of its own.
#ifndef PLATFORM_INTERFACE_TEXT_EDITING_H
#define PLATFORM_INTERFACE_TEXT_EDITING_H

#include <string>

#include "platform/interface/Font.h"
#include "platform/interface/TextLayout.h"
#include "platform/kernel/KernelKit.h"

namespace interface_private {

class TextEditing {
 public:
  static constexpr int32 kMaxCharacters = 100000;
  static constexpr double kMaxLineWidth = 1600000;

  // The font the text is laid out in (the plain font until set); the
  // cursor positions follow it.
  void SetFont(const BFont &font);
  const BFont &Font() const { return fFont; }

  // Replaces the text (cut to the limit); the caret goes to its end, with
  // nothing selected.
  void SetText(const std::string &text);
  const std::string &Text() const { return fText; }

  int32 Caret() const { return fCaret; }
  int32 SelectionStart() const { return fCaret < fAnchor ? fCaret : fAnchor; }
  int32 SelectionEnd() const { return fCaret < fAnchor ? fAnchor : fCaret; }
  bool HasSelection() const { return fCaret != fAnchor; }
  std::string SelectedText() const;

  // Selects from `start` to `end` (clamped, moved back to boundaries); the
  // caret goes to `end`.
  void Select(int32 start, int32 end);
  void SelectAll() { Select(0, Length()); }
  // Puts the caret at `offset`; with `extend` the anchor stays, so the
  // selection grows or shrinks to the new caret.
  void MoveCaretTo(int32 offset, bool extend);
  // Selects the word (or run of spaces, or single other character) at
  // `offset`.
  void SelectWordAt(int32 offset);

  // The arrow keys, Home and End; with `extend` (Shift) the selection grows.
  // Left and Right go to the cursor position next on the screen in that
  // direction (TextLayout::VisuallyNext()); without Shift a selection
  // collapses to its start or end instead. Home and End go to the start and
  // the end of the text, whose carets are drawn at the line's two ends.
  void Left(bool extend);
  void Right(bool extend);
  // Ctrl with the arrows: to the start of this or the previous word, to the
  // end of this or the next one.
  void WordLeft(bool extend);
  void WordRight(bool extend);
  void Home(bool extend) { MoveCaretTo(0, extend); }
  void End(bool extend) { MoveCaretTo(Length(), extend); }

  // Typing and pasting: the text replaces the selection, the caret follows
  // it. A text that cleans to nothing changes nothing. False, with nothing
  // changed, when the result would not fit in the field.
  bool Insert(const std::string &text);
  // Backspace and Delete: the selection, else the character before / after
  // the caret (for Backspace, only its last code point where
  // TextStops::backspaceOne says so). False when nothing changed.
  bool Backspace();
  bool Delete();
  // Removes the selection; false when there was none.
  bool DeleteSelection();

  // The cursor positions next to `offset`.
  int32 PreviousBoundary(int32 offset) const;
  int32 NextBoundary(int32 offset) const;
  // `offset` clamped to the text and moved back to a cursor position.
  int32 Boundary(int32 offset) const;
  // The cursor position whose caret is nearest to `x`, in pixels from the
  // line's left end (see TextLayout::OffsetAt()).
  int32 OffsetAt(float x) const;

  int32 Length() const { return static_cast<int32>(fText.size()); }

  // What a field may hold for the given input (see the top of this header).
  static std::string SingleLine(const std::string &text);
  // Whether field text (as SingleLine() makes it) fits in the field in its
  // font: within kMaxCharacters and kMaxLineWidth.
  bool Holds(const std::string &text) const;

 private:
  // Whether the segment [start, end) of the text is a word.
  bool IsWord(int32 start, int32 end) const;
  // Sets the text and finds its cursor positions and words.
  void Lay(std::string text);
  // The longest start of field text that the field holds.
  std::string CutToLimit(std::string text) const;

  BFont fFont;
  std::string fText;
  TextStops fStops{{0}, {0}, {}};  // of fText in fFont
  int32 fCaret = 0;
  int32 fAnchor = 0;
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_TEXT_EDITING_H
