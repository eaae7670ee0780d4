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
// field cleans it, and one that cleans to nothing (or would not fit)
// changes nothing; a single-step caret move or erase crosses whole
// characters (one user-perceived character: a letter with its marks, an
// emoji sequence) and lands on the field's next cursor position. Where the
// caret is placed, clicks at and beside its place find the stop whose
// caret is nearest, as asking for every stop's caret on its own finds.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/interface/TextEditing.h"
#include "platform/interface/TextLayout.h"
#include "tests/fuzz/FieldTextCheck.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using interface_private::TextEditing;
using interface_private::TextLayout;

constexpr size_t kLongestText = 16384;
// Asking for every stop's caret is quadratic: only in texts this short.
constexpr size_t kMostStopsToCompare = 64;

using field_text::IsBoundary;
using field_text::IsFieldText;
using field_text::WellFormedLength;
using field_text::WholeCharacters;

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
    const int32 Caret = field_.Caret();
    const std::string Clean = TextEditing::SingleLine(Text);
    const std::string Joined = Before.substr(0, Start) + Clean + Before.substr(End);
    const bool Taken = field_.Insert(Text);
    if (Clean.empty() || !Taken) {
      FUZZ_CHECK(Taken == Clean.empty());
      FUZZ_CHECK(Taken || !field_.Holds(Joined));
      FUZZ_CHECK(field_.Text() == Before);
      FUZZ_CHECK(field_.SelectionStart() == Start && field_.SelectionEnd() == End);
      FUZZ_CHECK(field_.Caret() == Caret);
      return;
    }
    FUZZ_CHECK(field_.Text() == Joined);
    FUZZ_CHECK(field_.Caret() == Start + static_cast<int32>(Clean.size()));
    FUZZ_CHECK(!field_.HasSelection());
  }

  // Clicks on the caret's place and beside it, against the answer of every
  // stop's caret asked on its own (the nearest, the first of equals).
  void CheckClicksAtTheCaret() {
    const TextEditing &Field = field_;
    const std::vector<int32> Stops = TextLayout::Stops(Field.Font(), Field.Text()).cursor;
    if (Stops.size() > kMostStopsToCompare) return;
    const float CaretX = TextLayout::CaretX(Field.Font(), Field.Text(), Field.Caret());
    for (float Beside : {0.0f, -0.5f, 2.5f, -9.0f}) {
      const float X = CaretX + Beside;
      int32 Nearest = 0;
      float NearestDistance = INFINITY;
      for (int32 Stop : Stops) {
        const float Distance = std::fabs(TextLayout::CaretX(Field.Font(), Field.Text(), Stop) - X);
        if (Distance < NearestDistance) {
          NearestDistance = Distance;
          Nearest = Stop;
        }
      }
      FUZZ_CHECK(Field.OffsetAt(X) == Nearest);
    }
  }

  // Left or Right without a selection to collapse: the cursor position next
  // on the screen that way, as Pango finds it, or none at the line's end.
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
    const TextEditing &Field = field_;
    FUZZ_CHECK(After == Field.Boundary(After));
    FUZZ_CHECK(After ==
               TextLayout::VisuallyNext(Field.Font(), Field.Text(),
                                        TextLayout::Stops(Field.Font(), Field.Text()).cursor,
                                        Field.Boundary(Before), Right));
    FUZZ_CHECK(Extend || !Field.HasSelection());
  }

  // Backspace or Delete without a selection erases one cursor step.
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
    const std::vector<int32> One = TextLayout::Stops(field_.Font(), Before).backspaceOne;
    if (!Forward && std::binary_search(One.begin(), One.end(), Caret)) {
      // Only the last code point of the character before the caret.
      FUZZ_CHECK(To == Caret && From < To && To - From <= 4);
      FUZZ_CHECK(From == 0 || (static_cast<unsigned char>(Before[From]) & 0xC0) != 0x80);
    } else {
      FUZZ_CHECK(WholeCharacters(Before, From, To));
    }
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
        CheckClicksAtTheCaret();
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
          // Paste; copying and pasting the whole text again and again would
          // double it each time, so it stops at a length that keeps the
          // checks of every step fast.
          if (field_.Length() + clipboard_.size() <= kLongestText) Type(clipboard_);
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
