// The editing rules of the text fields on arbitrary bytes and key
// sequences: texts set, typed and pasted (any bytes, broken UTF-8 and
// control characters included), the arrow keys with and without Shift and
// Ctrl, Home, End, Backspace, Delete, select all, cut, copy and paste, and
// the mouse's caret placing, extending and word selection at any offset.
//
// After every step: the text is valid UTF-8 (checked against the table of
// well-formed sequences, not the editor's own decoder) and holds no control
// character; the caret and the anchor lie inside it on character
// boundaries; a typed text lands in place of the selection, cleaned as the
// field cleans it; a single-step caret move or erase crosses exactly one
// character.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "platform/interface/TextEditing.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using interface_private::TextEditing;

// The length of the well-formed UTF-8 sequence at Text[At], or 0 when
// there is none (Unicode's table of well-formed byte sequences).
size_t WellFormedLength(const std::string &Text, size_t At) {
  auto Byte = [&](size_t I) -> unsigned {
    return At + I < Text.size() ? static_cast<unsigned char>(Text[At + I]) : 0x100;
  };
  auto In = [](unsigned Value, unsigned Low, unsigned High) {
    return Value >= Low && Value <= High;
  };
  const unsigned B0 = Byte(0), B1 = Byte(1), B2 = Byte(2), B3 = Byte(3);
  if (B0 <= 0x7F) return 1;
  if (In(B0, 0xC2, 0xDF)) return In(B1, 0x80, 0xBF) ? 2 : 0;
  if (B0 == 0xE0) return In(B1, 0xA0, 0xBF) && In(B2, 0x80, 0xBF) ? 3 : 0;
  if (In(B0, 0xE1, 0xEC) || In(B0, 0xEE, 0xEF)) {
    return In(B1, 0x80, 0xBF) && In(B2, 0x80, 0xBF) ? 3 : 0;
  }
  if (B0 == 0xED) return In(B1, 0x80, 0x9F) && In(B2, 0x80, 0xBF) ? 3 : 0;
  if (B0 == 0xF0) return In(B1, 0x90, 0xBF) && In(B2, 0x80, 0xBF) && In(B3, 0x80, 0xBF) ? 4 : 0;
  if (In(B0, 0xF1, 0xF3)) {
    return In(B1, 0x80, 0xBF) && In(B2, 0x80, 0xBF) && In(B3, 0x80, 0xBF) ? 4 : 0;
  }
  if (B0 == 0xF4) return In(B1, 0x80, 0x8F) && In(B2, 0x80, 0xBF) && In(B3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

bool IsControl(const std::string &Text, size_t At, size_t Length) {
  const auto B0 = static_cast<unsigned char>(Text[At]);
  if (Length == 1) return B0 < 0x20 || B0 == 0x7F;
  return Length == 2 && B0 == 0xC2 && static_cast<unsigned char>(Text[At + 1]) <= 0x9F;
}

// Valid UTF-8 without control characters.
bool IsFieldText(const std::string &Text) {
  for (size_t At = 0; At < Text.size();) {
    const size_t Length = WellFormedLength(Text, At);
    if (Length == 0 || IsControl(Text, At, Length)) return false;
    At += Length;
  }
  return true;
}

bool IsBoundary(const std::string &Text, int32 Offset) {
  if (Offset < 0 || Offset > static_cast<int32>(Text.size())) return false;
  if (Offset == 0 || Offset == static_cast<int32>(Text.size())) return true;
  return (static_cast<unsigned char>(Text[Offset]) & 0xC0) != 0x80;
}

// True when Text[From, To) is exactly one character.
bool OneCharacter(const std::string &Text, int32 From, int32 To) {
  return From < To &&
         WellFormedLength(Text, static_cast<size_t>(From)) == static_cast<size_t>(To - From);
}

void CheckState(const TextEditing &Field) {
  const std::string &Text = Field.Text();
  FUZZ_CHECK(IsFieldText(Text));
  FUZZ_CHECK(IsBoundary(Text, Field.Caret()));
  FUZZ_CHECK(IsBoundary(Text, Field.SelectionStart()));
  FUZZ_CHECK(IsBoundary(Text, Field.SelectionEnd()));
  FUZZ_CHECK(Field.SelectionStart() <= Field.SelectionEnd());
  FUZZ_CHECK(Field.HasSelection() == (Field.SelectionStart() != Field.SelectionEnd()));
  FUZZ_CHECK(Field.SelectedText() ==
             Text.substr(Field.SelectionStart(), Field.SelectionEnd() - Field.SelectionStart()));
}

// What the field makes of any text: field text, unchanged when it already
// was, and the same when cleaned twice.
void CheckCleaning(const std::string &Input) {
  const std::string Clean = TextEditing::SingleLine(Input);
  FUZZ_CHECK(IsFieldText(Clean));
  FUZZ_CHECK(TextEditing::SingleLine(Clean) == Clean);
  if (IsFieldText(Input)) FUZZ_CHECK(Clean == Input);
}

class EditingSession {
 public:
  explicit EditingSession(FuzzedDataProvider *Input) : input_(Input) {}

  void Run() {
    while (input_->remaining_bytes() > 0) {
      Step();
      CheckState(field_);
    }
  }

 private:
  std::string Bytes() { return input_->ConsumeRandomLengthString(64); }
  int32 AnyOffset() {
    const int32 Length = field_.Length();
    switch (input_->ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        return input_->ConsumeIntegral<int32>();  // far outside, negative too
      default:
        return input_->ConsumeIntegralInRange<int32>(-1, Length + 1);
    }
  }

  void Type(const std::string &Text) {
    const std::string Before = field_.Text();
    const int32 Start = field_.SelectionStart(), End = field_.SelectionEnd();
    const std::string Clean = TextEditing::SingleLine(Text);
    field_.Insert(Text);
    FUZZ_CHECK(field_.Text() == Before.substr(0, Start) + Clean + Before.substr(End));
    FUZZ_CHECK(field_.Caret() == Start + static_cast<int32>(Clean.size()));
    FUZZ_CHECK(!field_.HasSelection());
  }

  // Left or Right without Shift and without a selection: one character.
  void Arrow(bool Right, bool Extend) {
    const int32 Before = field_.Caret();
    const bool Selected = field_.HasSelection();
    if (Right) {
      field_.Right(Extend);
    } else {
      field_.Left(Extend);
    }
    if (Selected && !Extend) return;  // collapses the selection instead
    const int32 After = field_.Caret();
    if (After == Before) {
      FUZZ_CHECK(Before == (Right ? field_.Length() : 0));
    } else {
      FUZZ_CHECK(Right ? OneCharacter(field_.Text(), Before, After)
                       : OneCharacter(field_.Text(), After, Before));
    }
  }

  // Backspace or Delete without a selection erases one character.
  void Erase(bool Forward) {
    const std::string Before = field_.Text();
    const int32 Caret = field_.Caret();
    const bool Selected = field_.HasSelection();
    const bool Changed = Forward ? field_.Delete() : field_.Backspace();
    if (Selected) {
      FUZZ_CHECK(Changed);
      return;
    }
    FUZZ_CHECK(Changed == (Forward ? Caret < static_cast<int32>(Before.size()) : Caret > 0));
    if (!Changed) {
      FUZZ_CHECK(field_.Text() == Before);
      return;
    }
    const int32 From = Forward ? Caret : field_.Caret();
    const int32 To = From + static_cast<int32>(Before.size() - field_.Text().size());
    FUZZ_CHECK(OneCharacter(Before, From, To));
    FUZZ_CHECK(field_.Text() == Before.substr(0, From) + Before.substr(To));
    FUZZ_CHECK(field_.Caret() == From);
  }

  void Step() {
    const bool Extend = input_->ConsumeBool();
    switch (input_->ConsumeIntegralInRange<int>(0, 15)) {
      case 0:
      case 1: {
        const std::string Text = Bytes();
        CheckCleaning(Text);
        Type(Text);
        break;
      }
      case 2:
        Arrow(false, Extend);
        break;
      case 3:
        Arrow(true, Extend);
        break;
      case 4:
        field_.WordLeft(Extend);
        break;
      case 5:
        field_.WordRight(Extend);
        break;
      case 6:
        field_.Home(Extend);
        FUZZ_CHECK(field_.Caret() == 0);
        break;
      case 7:
        field_.End(Extend);
        FUZZ_CHECK(field_.Caret() == field_.Length());
        break;
      case 8:
        Erase(false);
        break;
      case 9:
        Erase(true);
        break;
      case 10: {
        const int32 Start = AnyOffset();
        field_.Select(Start, AnyOffset());
        break;
      }
      case 11:
        field_.MoveCaretTo(AnyOffset(), Extend);  // a click, or a Shift-click or drag
        break;
      case 12:
        field_.SelectWordAt(AnyOffset());  // a double click
        break;
      case 13:
        field_.SelectAll();
        FUZZ_CHECK(field_.SelectedText() == field_.Text());
        break;
      case 14:
        // Copy, or cut with Extend.
        if (field_.HasSelection()) clipboard_ = field_.SelectedText();
        if (Extend) field_.DeleteSelection();
        break;
      default:
        if (Extend) {
          Type(clipboard_);  // paste
        } else {
          field_.SetText(Bytes());
          FUZZ_CHECK(field_.Caret() == field_.Length() && !field_.HasSelection());
        }
    }
  }

  FuzzedDataProvider *input_;
  TextEditing field_;
  std::string clipboard_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  FuzzedDataProvider Input(Data, Size);
  EditingSession Session(&Input);
  Session.Run();
  return 0;
}
