// One-line text editing on UTF-8 code point boundaries.

#include "platform/interface/TextEditing.h"

#include <algorithm>

#include "platform/interface/FontFaces.h"

namespace interface_private {

namespace {

bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Word characters: letters, digits, underscores and anything beyond ASCII.
bool IsWordByte(char byte) {
  unsigned char value = static_cast<unsigned char>(byte);
  return value >= 0x80 || (value >= '0' && value <= '9') || (value >= 'a' && value <= 'z') ||
         (value >= 'A' && value <= 'Z') || value == '_';
}

enum class CharClass { kWord, kSpace, kOther };

CharClass ClassOf(char byte) {
  if (IsWordByte(byte)) return CharClass::kWord;
  if (byte == ' ') return CharClass::kSpace;
  return CharClass::kOther;
}

}  // namespace

std::string TextEditing::SingleLine(const std::string &text) {
  std::string valid = FontFaces::SanitizedUtf8(text.data(), text.size());
  std::string out;
  out.reserve(valid.size());
  for (size_t i = 0; i < valid.size(); ++i) {
    char byte = valid[i];
    if (byte == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n') continue;
    // The C1 controls, U+0080 to U+009F, are 0xC2 then 0x80 to 0x9F; of
    // them only NEL (U+0085) breaks a line.
    if (byte == '\xC2' && i + 1 < valid.size() &&
        static_cast<unsigned char>(valid[i + 1]) <= 0x9F) {
      if (valid[i + 1] == '\x85') out += ' ';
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

void TextEditing::SetText(const std::string &text) {
  fText = SingleLine(text);
  fCaret = fAnchor = Length();
}

std::string TextEditing::SelectedText() const {
  return fText.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

int32 TextEditing::Boundary(int32 offset) const {
  offset = std::clamp(offset, 0, Length());
  while (offset > 0 && offset < Length() && IsContinuation(fText[offset])) --offset;
  return offset;
}

int32 TextEditing::PreviousBoundary(int32 offset) const {
  offset = Boundary(offset);
  if (offset == 0) return 0;
  return Boundary(offset - 1);
}

int32 TextEditing::NextBoundary(int32 offset) const {
  offset = Boundary(offset);
  if (offset >= Length()) return Length();
  ++offset;
  while (offset < Length() && IsContinuation(fText[offset])) ++offset;
  return offset;
}

void TextEditing::Select(int32 start, int32 end) {
  fAnchor = Boundary(start);
  fCaret = Boundary(end);
}

void TextEditing::MoveCaretTo(int32 offset, bool extend) {
  fCaret = Boundary(offset);
  if (!extend) fAnchor = fCaret;
}

void TextEditing::SelectWordAt(int32 offset) {
  offset = Boundary(offset);
  if (fText.empty()) {
    Select(0, 0);
    return;
  }
  if (offset == Length()) offset = PreviousBoundary(offset);
  CharClass kind = ClassOf(fText[offset]);
  if (kind == CharClass::kOther) {
    Select(offset, NextBoundary(offset));
    return;
  }
  int32 start = offset, end = NextBoundary(offset);
  while (start > 0) {
    int32 before = PreviousBoundary(start);
    if (ClassOf(fText[before]) != kind) break;
    start = before;
  }
  while (end < Length() && ClassOf(fText[end]) == kind) end = NextBoundary(end);
  Select(start, end);
}

void TextEditing::Left(bool extend) {
  if (HasSelection() && !extend) {
    MoveCaretTo(SelectionStart(), false);
  } else {
    MoveCaretTo(PreviousBoundary(fCaret), extend);
  }
}

void TextEditing::Right(bool extend) {
  if (HasSelection() && !extend) {
    MoveCaretTo(SelectionEnd(), false);
  } else {
    MoveCaretTo(NextBoundary(fCaret), extend);
  }
}

void TextEditing::WordLeft(bool extend) {
  int32 offset = fCaret;
  while (offset > 0 && !IsWordByte(fText[PreviousBoundary(offset)])) {
    offset = PreviousBoundary(offset);
  }
  while (offset > 0 && IsWordByte(fText[PreviousBoundary(offset)])) {
    offset = PreviousBoundary(offset);
  }
  MoveCaretTo(offset, extend);
}

void TextEditing::WordRight(bool extend) {
  int32 offset = fCaret;
  while (offset < Length() && !IsWordByte(fText[offset])) offset = NextBoundary(offset);
  while (offset < Length() && IsWordByte(fText[offset])) offset = NextBoundary(offset);
  MoveCaretTo(offset, extend);
}

void TextEditing::Insert(const std::string &text) {
  std::string clean = SingleLine(text);
  DeleteSelection();
  fText.insert(static_cast<size_t>(fCaret), clean);
  fCaret = fAnchor = fCaret + static_cast<int32>(clean.size());
}

bool TextEditing::DeleteSelection() {
  if (!HasSelection()) return false;
  int32 start = SelectionStart();
  fText.erase(static_cast<size_t>(start), static_cast<size_t>(SelectionEnd() - start));
  fCaret = fAnchor = start;
  return true;
}

bool TextEditing::Backspace() {
  if (DeleteSelection()) return true;
  if (fCaret == 0) return false;
  fAnchor = PreviousBoundary(fCaret);
  return DeleteSelection();
}

bool TextEditing::Delete() {
  if (DeleteSelection()) return true;
  if (fCaret >= Length()) return false;
  fAnchor = NextBoundary(fCaret);
  return DeleteSelection();
}

}  // namespace interface_private
