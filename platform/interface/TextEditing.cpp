// One-line text editing on the cursor positions of the laid-out text.

#include "platform/interface/TextEditing.h"

#include <algorithm>

#include "platform/interface/FontFaces.h"

namespace interface_private {

namespace {

// The last of the ascending offsets that is at most `offset`, or -1.
int32 LastAtMost(const std::vector<int32> &offsets, int32 offset) {
  // upper_bound finds the first offset greater than the given one, so the one before it is the
  // answer: in {0, 3, 5}, 4 gives 3 and -1 gives -1.
  auto after = std::upper_bound(offsets.begin(), offsets.end(), offset);
  return after == offsets.begin() ? -1 : *(after - 1);
}

// The first of the ascending offsets that is greater than `offset`, or -1.
int32 FirstAfter(const std::vector<int32> &offsets, int32 offset) {
  auto after = std::upper_bound(offsets.begin(), offsets.end(), offset);
  return after == offsets.end() ? -1 : *after;
}

// The number of code points of valid UTF-8, and the byte where the one
// numbered `count` starts (the length when there are fewer).
int32 CodePoints(const std::string &utf8) {
  // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts once.
  return static_cast<int32>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}
size_t CodePointStart(const std::string &utf8, int32 count) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    // The count goes down only on bytes that start a code point, because && skips the decrement on
    // the others. In "aéb", count 2 passes bytes 0 and 1 and returns 3.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && count-- == 0) return i;
  }
  return utf8.size();
}

}  // namespace

bool TextEditing::Holds(const std::string &text) const {
  // The count comes first because it is cheap and spares laying out a text that is already too
  // long.
  return CodePoints(text) <= kMaxCharacters && TextLayout::LineWidth(fFont, text) <= kMaxLineWidth;
}

std::string TextEditing::CutToLimit(std::string text) const {
  // Cutting by count first bounds the length of every text laid out below.
  if (CodePoints(text) > kMaxCharacters) text.resize(CodePointStart(text, kMaxCharacters));
  if (Holds(text)) return text;
  // Too wide: the most code points that fit, found by halving (each try
  // lays the text out).
  int32 fits = 0, fitsNot = CodePoints(text);
  // The first `fits` code points are known to fit (none at the start) and the first `fitsNot` are
  // known not to; the loop ends when the two are neighbours. From 100,000 that takes at most 17
  // layouts.
  while (fitsNot - fits > 1) {
    const int32 middle = fits + (fitsNot - fits) / 2;
    if (Holds(text.substr(0, CodePointStart(text, middle)))) {
      fits = middle;
    } else {
      fitsNot = middle;
    }
  }
  text.resize(CodePointStart(text, fits));
  return text;
}

std::string TextEditing::SingleLine(const std::string &text) {
  // The byte tests below rely on valid UTF-8, so this has to come first.
  std::string valid = FontFaces::SanitizedUtf8(text.data(), text.size());
  std::string out;
  out.reserve(valid.size());
  for (size_t i = 0; i < valid.size(); ++i) {
    char byte = valid[i];
    // The '\r' of a "\r\n" pair is dropped and the '\n' makes the space, so the pair becomes one
    // space, not two.
    if (byte == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n') continue;
    // The C1 controls, U+0080 to U+009F, are 0xC2 then 0x80 to 0x9F; of
    // them only NEL (U+0085) breaks a line.
    if (byte == '\xC2' && i + 1 < valid.size() &&
        static_cast<unsigned char>(valid[i + 1]) <= 0x9F) {
      if (valid[i + 1] == '\x85') out += ' ';
      // Skips the second byte as well, which would otherwise pass the last test below and stay
      // behind as a stray continuation byte. A no-break space, 0xC2 0xA0, is not caught here and
      // is kept.
      ++i;
      continue;
    }
    if (byte == '\n' || byte == '\r' || byte == '\t') {
      out += ' ';
    } else if (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f) {
      out += byte;
    }
  }
  return out;
}

// Every change of fText goes through here, so that fStops never describes an older text. The caret
// and anchor are left alone: each caller must set them for the new text.
void TextEditing::Lay(std::string text) {
  fText = std::move(text);
  fStops = TextLayout::Stops(fFont, fText);
}

void TextEditing::SetFont(const BFont &font) {
  if (font == fFont) return;
  fFont = font;
  Lay(std::move(fText));
  // Cursor positions depend on the font, for instance through its ligatures, so an offset that was
  // one before may not be one now.
  fCaret = Boundary(fCaret);
  fAnchor = Boundary(fAnchor);
}

void TextEditing::SetText(const std::string &text) {
  Lay(CutToLimit(SingleLine(text)));
  fCaret = fAnchor = Length();
}

std::string TextEditing::SelectedText() const {
  return fText.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

int32 TextEditing::Boundary(int32 offset) const {
  // With cursor positions {0, 1, 4} in a text of 4 bytes, 3 goes back to 1 and 9 is clamped to 4.
  return std::max(0, LastAtMost(fStops.cursor, std::clamp(offset, 0, Length())));
}

int32 TextEditing::PreviousBoundary(int32 offset) const {
  offset = std::clamp(offset, 0, Length());
  // Searching from offset - 1 makes the result strictly smaller, even when `offset` is itself a
  // cursor position.
  return offset == 0 ? 0 : LastAtMost(fStops.cursor, offset - 1);
}

int32 TextEditing::NextBoundary(int32 offset) const {
  const int32 next = FirstAfter(fStops.cursor, std::clamp(offset, 0, Length()));
  return next < 0 ? Length() : next;
}

int32 TextEditing::OffsetAt(float x) const {
  return TextLayout::OffsetAt(fFont, fText, fStops.cursor, x);
}

void TextEditing::Select(int32 start, int32 end) {
  fAnchor = Boundary(start);
  fCaret = Boundary(end);
}

void TextEditing::MoveCaretTo(int32 offset, bool extend) {
  fCaret = Boundary(offset);
  if (!extend) fAnchor = fCaret;
}

bool TextEditing::IsWord(int32 start, int32 end) const {
  // FirstAfter() is strict, so start - 1 lets a word that begins exactly at `start` count. In "the
  // cat", with word starts {0, 4}, the space [3, 4) finds 4, which is not below its end, and so is
  // no word.
  const int32 first = FirstAfter(fStops.wordStarts, start - 1);
  return first >= 0 && first < end;
}

void TextEditing::SelectWordAt(int32 offset) {
  offset = Boundary(offset);
  if (fText.empty()) {
    Select(0, 0);
    return;
  }
  // Nothing follows the end of the text, so the last character's segment is selected there.
  if (offset == Length()) offset = PreviousBoundary(offset);
  const int32 start = std::max(0, LastAtMost(fStops.segments, offset));
  const int32 end = FirstAfter(fStops.segments, offset);
  Select(start, end < 0 ? Length() : end);
}

void TextEditing::Left(bool extend) {
  if (HasSelection() && !extend) {
    MoveCaretTo(SelectionStart(), false);
  } else {
    // An edit can leave the caret off the cursor positions, so it is brought back to one before
    // the search.
    MoveCaretTo(TextLayout::VisuallyNext(fFont, fText, fStops.cursor, Boundary(fCaret), false),
                extend);
  }
}

void TextEditing::Right(bool extend) {
  if (HasSelection() && !extend) {
    MoveCaretTo(SelectionEnd(), false);
  } else {
    MoveCaretTo(TextLayout::VisuallyNext(fFont, fText, fStops.cursor, Boundary(fCaret), true),
                extend);
  }
}

void TextEditing::WordLeft(bool extend) {
  int32 start = fCaret;
  do {
    // start - 1 steps strictly back a segment, and segments that are not words are passed over:
    // from 4 in "the cat" the space at 3 is skipped and the caret lands at 0.
    start = std::max(0, LastAtMost(fStops.segments, start - 1));
  } while (start > 0 && !IsWord(start, FirstAfter(fStops.segments, start)));
  MoveCaretTo(start, extend);
}

void TextEditing::WordRight(bool extend) {
  int32 end = fCaret;
  do {
    const int32 next = FirstAfter(fStops.segments, end);
    if (next < 0) {
      end = Length();
      break;
    }
    const int32 start = end;
    end = next;
    // The caret may be inside a word, so the test looks at the whole segment. From 1 in "the", [1,
    // 3) holds no word start, but [0, 3) does, and the caret stops at 3.
    if (IsWord(std::max(0, LastAtMost(fStops.segments, start)), end)) break;
  } while (end < Length());
  MoveCaretTo(end, extend);
}

bool TextEditing::Insert(const std::string &text) {
  const std::string clean = SingleLine(text);
  // True, because false is kept for a text that was refused; the selection stays too.
  if (clean.empty()) return true;
  const int32 start = SelectionStart();
  // The result is built in a copy, so a refusal leaves text, stops and selection untouched.
  std::string joined = fText;
  joined.replace(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start), clean);
  if (!Holds(joined)) return false;
  Lay(std::move(joined));
  // Set directly, not through Boundary(), which could move the caret back before the new text if
  // it joined with its neighbour.
  fCaret = fAnchor = start + static_cast<int32>(clean.size());
  return true;
}

bool TextEditing::DeleteSelection() {
  if (!HasSelection()) return false;
  int32 start = SelectionStart();
  std::string rest = fText;
  rest.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
  Lay(std::move(rest));
  fCaret = fAnchor = start;
  return true;
}

bool TextEditing::Backspace() {
  if (DeleteSelection()) return true;
  if (fCaret == 0) return false;
  // binary_search needs backspaceOne in ascending order.
  if (std::binary_search(fStops.backspaceOne.begin(), fStops.backspaceOne.end(), fCaret)) {
    // One code point: the caret stays inside what is left of the character.
    int32 start = fCaret - 1;
    while (start > 0 && (static_cast<unsigned char>(fText[start]) & 0xC0) == 0x80) --start;
    // `start` has moved back over continuation bytes to the code point's first byte: for a
    // three-byte sign ending at caret 6 it is 3, and bytes 3 to 5 go.
    std::string rest = fText;
    rest.erase(static_cast<size_t>(start), static_cast<size_t>(fCaret - start));
    Lay(std::move(rest));
    fCaret = fAnchor = start;
    return true;
  }
  // Selects the character before the caret and lets DeleteSelection() remove it; the caret is
  // above 0 here, so there is something to select.
  fAnchor = PreviousBoundary(fCaret);
  return DeleteSelection();
}

bool TextEditing::Delete() {
  if (DeleteSelection()) return true;
  if (fCaret >= Length()) return false;
  // The anchor goes ahead of the caret, so the caret is the selection's start and keeps its place
  // after the deletion.
  fAnchor = NextBoundary(fCaret);
  return DeleteSelection();
}

}  // namespace interface_private
