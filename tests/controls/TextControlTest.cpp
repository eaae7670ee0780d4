// Text controls: editing by keys, mouse and clipboard, on cursor
// positions, and the text round trip.

#include <functional>

#include "ControlsTestSupport.h"
#include "platform/interface/TextEditing.h"
#include "platform/interface/TextInput.h"
#include "platform/interface/TextLayout.h"

namespace controls_test {
namespace {

using display::kModControl;
using display::kModShift;

// One user action: a key (with modifiers) or, when key is 0, typed text.
struct Step {
  int32 key;
  uint32 modifiers;
  // Filled in for typed text and left empty for key presses, since Run reads it only when the key
  // is 0.
  std::string text;
};

Step Press(int32 key, uint32 modifiers = 0) {
  return Step{key, modifiers, ""};
}
// The zero key is what routes this step to Type instead of Key in Run, so a real key press must
// carry a nonzero code.
Step Typed(const std::string &text) {
  return Step{0, 0, text};
}
// The letter's own character code serves as the key code, as in Ctrl('a') for select all.
Step Ctrl(char letter) {
  return Step{letter, kModControl, ""};
}

struct EditCase {
  const char *name;
  std::string initial;  // the caret starts at its end
  std::vector<Step> steps;
  std::string text;
  // Byte offsets into the UTF-8 text, not character counts, with the lower one first whichever way
  // the selection was made. In "a😀b", two Shift+Left presses from the end at 6 step over "b" to 5
  // and over the 4-byte emoji to 1, giving 1 and 6.
  int32 selectionStart, selectionEnd;
};

// Drives one field in a real window. Input goes through the window's queue, so a test settles the
// window before it compares state, and it touches the field inside Locked because the window's
// thread uses it too.
class TextControlTest : public ControlsTest {
 protected:
  // The field starts with empty text. Without a message, Enter has nothing of the field's own to
  // send, which the default button test relies on.
  void OpenWithField(BMessage *message = nullptr) {
    Open([&](BWindow *w) {
      field = new BTextControl(BRect(10, 10, 309, 31), "field", "Name:", "", message,
                               B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
      w->AddChild(field);
    });
  }
  // Steps are queued in order and settled once at the end, so intermediate states go unchecked. A
  // failed assertion here returns from this helper alone; the calling test carries on to its next
  // statement.
  void Run(const std::vector<Step> &steps) {
    for (const Step &step : steps) {
      if (step.key == 0) {
        Type(step.text);
      } else {
        Key(step.key, step.modifiers);
      }
    }
    ASSERT_TRUE(window->Settle());
  }
  void Expect(const std::string &text, int32 start, int32 end) {
    Locked([&] {
      // Starting at -1 makes the comparison fail if GetSelection leaves an output untouched, since
      // 0 is a valid offset.
      int32 s = -1, e = -1;
      field->GetSelection(&s, &e);
      EXPECT_EQ(field->Text(), text);
      EXPECT_EQ(s, start);
      EXPECT_EQ(e, end);
    });
  }
  BTextControl *field = nullptr;
};

// The expected offsets follow from byte lengths. "Grüße€" ends at 10: three one-byte letters, two
// of 2 bytes and one of 3. In "one two  three", two Ctrl+Left presses go from 14 to 9 and then to
// 4, so the typed X leaves the caret at 5.
TEST_F(TextControlTest, KeySequencesLeaveTheExpectedTextAndSelection) {
  using display::kKeyBackspace, display::kKeyDelete, display::kKeyLeft, display::kKeyRight,
      display::kKeyHome, display::kKeyEnd;
  // "é" is 2 bytes, "€" 3, "😀" 4.
  const EditCase cases[] = {
      {"typing appends", "ab", {Typed("c"), Typed("d")}, "abcd", 4, 4},
      {"backspace erases one character", "abc", {Press(kKeyBackspace)}, "ab", 2, 2},
      {"backspace erases a whole multibyte character", "a€", {Press(kKeyBackspace)}, "a", 1, 1},
      {"left steps over a whole character", "aé", {Press(kKeyLeft), Typed("x")}, "axé", 2, 2},
      {"home then delete", "abc", {Press(kKeyHome), Press(kKeyDelete)}, "bc", 0, 0},
      {"delete at the end does nothing", "abc", {Press(kKeyDelete)}, "abc", 3, 3},
      {"backspace at the start does nothing",
       "abc",
       {Press(kKeyHome), Press(kKeyBackspace)},
       "abc",
       0,
       0},
      {"shift-left selects characters",
       "a😀b",
       {Press(kKeyLeft, kModShift), Press(kKeyLeft, kModShift)},
       "a😀b",
       1,
       6},
      {"typing replaces the selection",
       "hello",
       {Press(kKeyHome), Press(kKeyRight, kModShift), Press(kKeyRight, kModShift), Typed("J")},
       "Jllo",
       1,
       1},
      {"select all then type", "old", {Ctrl('a'), Typed("new")}, "new", 3, 3},
      {"shift-end selects to the end",
       "abcd",
       {Press(kKeyHome), Press(kKeyRight), Press(kKeyEnd, kModShift)},
       "abcd",
       1,
       4},
      {"right collapses a selection to its end",
       "abcd",
       {Press(kKeyHome), Press(kKeyRight, kModShift), Press(kKeyRight)},
       "abcd",
       1,
       1},
      {"backspace erases the selection",
       "abcd",
       {Press(kKeyLeft, kModShift), Press(kKeyLeft, kModShift), Press(kKeyBackspace)},
       "ab",
       2,
       2},
      {"non-ASCII typing", "", {Typed("Grüße"), Typed("€")}, "Grüße€", 10, 10},
      {"cut then paste moves text",
       "abcdef",
       {Press(kKeyLeft, kModShift), Press(kKeyLeft, kModShift), Ctrl('x'), Press(kKeyHome),
        Ctrl('v')},
       "efabcd",
       2,
       2},
      {"ctrl-left jumps to word starts",
       "one two  three",
       {Press(kKeyLeft, kModControl), Press(kKeyLeft, kModControl), Typed("X")},
       "one Xtwo  three",
       5,
       5},
      {"ctrl-shift-right selects a word",
       "alpha beta",
       {Press(kKeyHome), Press(kKeyRight, kModControl | kModShift)},
       "alpha beta",
       0,
       5},
      {"copy keeps the text",
       "xy",
       {Ctrl('a'), Ctrl('c'), Press(kKeyEnd), Ctrl('v')},
       "xyxy",
       4,
       4},
  };
  // All cases share this one field, so each must set text, focus and selection itself. The
  // clipboard carries over between cases; those that paste cut or copy first.
  OpenWithField();
  for (const EditCase &test : cases) {
    SCOPED_TRACE(test.name);
    Locked([&] {
      field->SetText(test.initial.c_str());
      field->MakeFocus(true);
      int32 end = static_cast<int32>(test.initial.size());
      // Places the caret explicitly, so that a case doesn't depend on where SetText leaves it or
      // on the selection left by the case before.
      field->Select(end, end);
    });
    Run(test.steps);
    Expect(test.text, test.selectionStart, test.selectionEnd);
  }
}

TEST_F(TextControlTest, SetTextAndTextRoundTrip) {
  OpenWithField();
  const std::string texts[] = {"", "Some Key", "ünïcödé ✓", std::string(2000, 'x')};
  for (const std::string &text : texts) {
    Locked([&] {
      field->SetText(text.c_str());
      EXPECT_EQ(field->Text(), text);
    });
  }
  Locked([&] {
    // The field holds a single line, so a newline becomes a space instead of being dropped or
    // cutting the text short.
    field->SetText("two\nlines");
    EXPECT_STREQ(field->Text(), "two lines");
    // Null clears the text, and Text() still returns an empty string that callers can read.
    field->SetText(NULL);
    EXPECT_STREQ(field->Text(), "");
  });
}

TEST_F(TextControlTest, PastesLongAndNonAsciiTextWholeAndKeepsTheCaretInView) {
  OpenWithField();
  std::string longText;
  // Builds 5390 bytes: each entry has 8 bytes besides its number, and the 500 numbers add 1390
  // digits. The two-byte "Ω" would expose a paste that cuts a character apart.
  for (int i = 0; i < 500; ++i) longText += "Ωmega-" + std::to_string(i) + " ";
  Display().SetClipboardText(longText + "\n");
  Locked([&] { field->MakeFocus(true); });
  Key('v', kModControl);
  ASSERT_TRUE(window->Settle());
  // The clipboard's final newline arrives as a space, so the text ends in two spaces and the caret
  // sits at byte 5391.
  std::string expected = longText + " ";
  Expect(expected, static_cast<int32>(expected.size()), static_cast<int32>(expected.size()));
  // The end of the text, where the caret is, is what the field shows: its
  // well is not left blank.
  ASSERT_TRUE(window->Settle());
  BPoint wellRight = InWindow(field, BPoint(300, 11));
  int64_t dark = 0;
  for (int x = int(wellRight.x) - 60; x < int(wellRight.x) - 4; ++x) {
    for (int y = int(wellRight.y) - 6; y < int(wellRight.y) + 6; ++y) {
      uint32_t pixel = Display().Pixel(id, x, y);
      // Tests the low colour byte alone. A one-pixel-wide vertical line through the 12 scanned
      // rows would add just 12, so the threshold of 20 below needs more ink than that.
      dark += (pixel & 0xff) < 128;
    }
  }
  EXPECT_GT(dark, 20);
}

// A control that takes pasted lists itself: several lines go to it, one
// line is inserted as in any field.
class ListTakingControl : public BTextControl {
 public:
  using BTextControl::BTextControl;
  bool TakePastedText(const char *text) override {
    if (std::string(text).find('\n') == std::string::npos) return false;
    taken.push_back(text);
    return true;
  }
  std::vector<std::string> taken;
};

TEST_F(TextControlTest, APastedTextTheControlTakesLeavesTheFieldAsItWas) {
  ListTakingControl *taker = nullptr;
  Open([&](BWindow *w) {
    taker = new ListTakingControl(BRect(10, 10, 309, 31), "taker", "List:", "ab", NULL);
    field = taker;
    w->AddChild(taker);
  });
  Locked([&] { taker->MakeFocus(true); });
  Display().SetClipboardText("one\ntwo\n");
  Key('v', kModControl);
  ASSERT_TRUE(window->Settle());
  Expect("ab", 2, 2);
  Display().SetClipboardText("three");
  Key('v', kModControl);
  ASSERT_TRUE(window->Settle());
  Expect("abthree", 7, 7);
  Locked([&] { EXPECT_EQ(taker->taken, std::vector<std::string>{"one\ntwo\n"}); });
}

TEST_F(TextControlTest, ClicksPlaceTheCaretSelectWordsAndDragSelects) {
  OpenWithField();
  float divider = 0;
  Locked([&] {
    field->SetText("alpha beta");
    divider = field->Divider();
  });
  float textLeft = divider + 4;  // the well's edge and the text inset
  float alphaWidth = be_plain_font->StringWidth("alpha");
  // This point falls between "e" and "t", at byte 8. The double click there must widen to the
  // whole word, 6 to 10, while the drag must stop at 8 exactly.
  float betaMiddle = be_plain_font->StringWidth("alpha be");
  Click(field, BPoint(textLeft + alphaWidth, 11));
  Expect("alpha beta", 5, 5);
  Click(field, BPoint(textLeft + betaMiddle, 11), 2);
  Expect("alpha beta", 6, 10);
  // Drag from the start to the middle of "beta".
  BPoint from = InWindow(field, BPoint(textLeft, 11));
  BPoint to = InWindow(field, BPoint(textLeft + betaMiddle, 11));
  Display().InjectMouseDown(id, from.x, from.y);
  // The move has to report the primary button as held for it to count as a drag.
  Display().InjectMouseMoved(id, to.x, to.y, display::kButtonPrimary);
  Display().InjectMouseUp(id, to.x, to.y);
  ASSERT_TRUE(window->Settle());
  Expect("alpha beta", 0, 8);
}

// What the user selects becomes the primary selection, whichever way it
// was selected; the clipboard stays as it was. A middle click pastes the
// primary selection where it is clicked.
TEST_F(TextControlTest, ASelectionIsOfferedAsThePrimarySelectionAndAMiddleClickPastesIt) {
  OpenWithField();
  float divider = 0;
  Locked([&] { divider = field->Divider(); });
  const float textLeft = divider + 4;  // the well's edge and the text inset
  const struct {
    const char *gesture;
    std::function<void()> select;
    const char *offered;
  } kCases[] = {
      {"a double click",
       [&] { Click(field, BPoint(textLeft + be_plain_font->StringWidth("alpha be"), 11), 2); },
       "beta"},
      {"a triple click", [&] { Click(field, BPoint(textLeft + 3, 11), 3); }, "alpha beta"},
      {"a drag",
       [&] {
         const BPoint from = InWindow(field, BPoint(textLeft, 11));
         const BPoint to =
             InWindow(field, BPoint(textLeft + be_plain_font->StringWidth("alp"), 11));
         Display().InjectMouseDown(id, from.x, from.y);
         Display().InjectMouseMoved(id, to.x, to.y, display::kButtonPrimary);
         Display().InjectMouseUp(id, to.x, to.y);
       },
       "alp"},
      {"Shift+Left twice",
       [&] {
         Key(display::kKeyEnd);
         Key(display::kKeyLeft, kModShift);
         Key(display::kKeyLeft, kModShift);
       },
       "ta"},
      {"Shift+End",
       [&] {
         Key(display::kKeyHome);
         Key(display::kKeyRight);
         Key(display::kKeyEnd, kModShift);
       },
       "lpha beta"},
      {"Ctrl+A", [&] { Key('a', kModControl); }, "alpha beta"},
  };
  Display().SetClipboardText("on the clipboard");
  for (const auto &test : kCases) {
    SCOPED_TRACE(test.gesture);
    Locked([&] {
      field->SetText("alpha beta");
      field->MakeFocus(true);
    });
    Display().SetPrimaryText("");
    test.select();
    ASSERT_TRUE(window->Settle());
    std::string primary;
    ASSERT_TRUE(Display().ReadPrimaryText(&primary));
    EXPECT_EQ(primary, test.offered);
    EXPECT_EQ(Display().ClipboardText(), "on the clipboard");
  }
  // A caret moved without Shift offers nothing.
  Display().SetPrimaryText("kept");
  Key(display::kKeyHome);
  Click(field, BPoint(textLeft + 3, 11));
  ASSERT_TRUE(window->Settle());
  std::string primary;
  ASSERT_TRUE(Display().ReadPrimaryText(&primary));
  EXPECT_EQ(primary, "kept");

  // A middle click after "alpha": the text goes in there, the caret after it.
  Display().SetPrimaryText(" gamma");
  const BPoint at = InWindow(field, BPoint(textLeft + be_plain_font->StringWidth("alpha"), 11));
  Display().InjectMouseMoved(id, at.x, at.y);
  Display().InjectMouseDown(id, at.x, at.y, display::kButtonTertiary);
  Display().InjectMouseUp(id, at.x, at.y);
  ASSERT_TRUE(window->Settle());
  Expect("alpha gamma beta", 11, 11);
  // Nothing selected anywhere: a middle click changes nothing.
  Display().SetPrimaryText("");
  Display().InjectMouseDown(id, at.x, at.y, display::kButtonTertiary);
  Display().InjectMouseUp(id, at.x, at.y);
  ASSERT_TRUE(window->Settle());
  Expect("alpha gamma beta", 11, 11);
}

TEST_F(TextControlTest, AClickInRightToLeftTextTakesTheNearestCursorPosition) {
  OpenWithField();
  // "سلام": laid right to left, its start on the right; lām-alif is one
  // character, so the caret stops only at 0, 2, 6 and 8.
  const std::string text = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
  float divider = 0;
  Locked([&] {
    field->SetText(text.c_str());
    divider = field->Divider();
  });
  const float textLeft = divider + 4;  // the well's edge and the text inset
  using interface_private::TextLayout;
  const float width = be_plain_font->StringWidth(text.c_str());
  // CaretX measures from the left edge of the text, so in a right-to-left word the first offset
  // lies at the full width and the last at 0.
  EXPECT_EQ(TextLayout::CaretX(*be_plain_font, text, 0), width);
  EXPECT_EQ(TextLayout::CaretX(*be_plain_font, text, 8), 0);
  // One more than the width, so that the first stop, which lies at the width itself, passes the
  // strict comparison.
  float previous = width + 1;
  for (int32 stop : {0, 2, 6, 8}) {
    const float x = TextLayout::CaretX(*be_plain_font, text, stop);
    EXPECT_LT(x, previous) << "each later character lies further left";
    previous = x;
    // The click lands slightly beside the stop, so the field has to find the nearest position
    // instead of an exact match.
    Click(field, BPoint(textLeft + x + 0.4f, 11));
    Expect(text, stop, stop);
  }
}

TEST_F(TextControlTest, TheSelectionOfRightToLeftCharactersLiesUnderTheirGlyphs) {
  OpenWithField();
  // "سلام", its last two characters (lām-alif and mīm) selected: they are
  // drawn at the left end of the word.
  const std::string text = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
  float divider = 0;
  Locked([&] {
    field->SetText(text.c_str());
    divider = field->Divider();
    field->MakeFocus(true);
  });
  const BPoint textStart = InWindow(field, BPoint(divider + 4, 5));
  const float split = interface_private::TextLayout::CaretX(*be_plain_font, text, 2);
  auto row = [&] {
    std::vector<uint32_t> pixels;
    for (int32 x = 0; x < 320; ++x) pixels.push_back(Display().Pixel(id, x, int32(textStart.y)));
    return pixels;
  };
  // From the end, at the word's left, Shift+Right twice goes back over
  // them: the caret moves across the screen as the arrows point.
  Key(display::kKeyRight, kModShift);
  Key(display::kKeyRight, kModShift);
  ASSERT_TRUE(window->Settle());
  Expect(text, 2, 8);
  const std::vector<uint32_t> selected = row();
  Key(display::kKeyEnd);
  ASSERT_TRUE(window->Settle());
  const std::vector<uint32_t> plain = row();
  int32 left = 1000, right = -1;
  for (int32 x = 0; x < 320; ++x) {
    if (selected[x] == plain[x]) continue;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_EQ(left, int32(textStart.x));
  EXPECT_EQ(right, int32(std::ceil(textStart.x + split)) - 1);
}

TEST_F(TextControlTest, ADragHeldPastTheEndKeepsSelecting) {
  OpenWithField();
  std::string text(200, 'w');
  Locked([&] {
    field->SetText(text.c_str());
    field->MakeFocus(true);
    field->Select(0, 0);
  });
  float divider = 0;
  Locked([&] { divider = field->Divider(); });
  BPoint from = InWindow(field, BPoint(divider + 5, 11));
  BPoint past = InWindow(field, BPoint(380, 11));  // well right of the field
  Display().InjectMouseDown(id, from.x, from.y);
  Display().InjectMouseMoved(id, past.x, past.y, display::kButtonPrimary);
  int32 visibleEnd = 0;
  ASSERT_TRUE(window->Settle());
  // Read before the wait below, to record how far the selection reached at first. The later check
  // that this is short of the text's end shows that the rest was gained while the pointer was held
  // still.
  Locked([&] { field->GetSelection(NULL, &visibleEnd); });
  // Held still, the selection goes on growing to the end of the text.
  EXPECT_TRUE(WaitFor([&] {
    int32 end = 0;
    // The lock is taken anew on each poll, which lets the window's thread extend the selection in
    // between.
    Locked([&] { field->GetSelection(NULL, &end); });
    return end == static_cast<int32>(text.size());
  }));
  EXPECT_LT(visibleEnd, static_cast<int32>(text.size()));
  Display().InjectMouseUp(id, past.x, past.y);
  ASSERT_TRUE(window->Settle());
  int32 start = -1;
  Locked([&] { field->GetSelection(&start, NULL); });
  // The press was one unit inside the text, so the anchor may be at the first character's start or
  // just after it.
  EXPECT_LE(start, 1);
}

TEST_F(TextControlTest, TabFocusesNavigableFieldsOnlyAndSelectsTheirText) {
  BTextControl *disabled = nullptr;
  OpenWithField();
  Locked([&] {
    field->SetText("first");
    disabled = new BTextControl(BRect(10, 40, 309, 61), "off", "Count:", "123", NULL);
    disabled->SetEnabled(false);
    window->AddChild(disabled);
  });
  Key(display::kKeyTab);
  // The second Tab would land on the disabled field if that could take focus. Instead the first
  // field has focus with its text selected, so the typed "x" replaces all of it.
  Key(display::kKeyTab);
  ASSERT_TRUE(window->Settle());
  Expect("first", 0, 5);
  Type("x");
  ASSERT_TRUE(window->Settle());
  Locked([&] { EXPECT_STREQ(disabled->Text(), "123"); });
  Expect("x", 1, 1);
}

TEST_F(TextControlTest, TheFocusRingFollowsTheWindowsActivation) {
  OpenWithField();
  Locked([&] { field->MakeFocus(true); });
  const rgb_color navigation = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
  const uint32_t ring = Argb(navigation.red, navigation.green, navigation.blue);
  // Counts the navigation colour over the whole window, so nothing else in this window may use
  // that exact colour.
  auto ringShown = [&] { return CountPixels(id, ring) > 0; };
  EXPECT_TRUE(WaitFor(ringShown));
  // The activation leaves (another program's window) and comes back later,
  // as it does when the first frame is drawn before the activation arrives.
  Display().ActivateWindow(0);
  EXPECT_TRUE(WaitFor([&] { return !ringShown(); }));
  Display().ActivateWindow(id);
  EXPECT_TRUE(WaitFor(ringShown));
}

TEST_F(TextControlTest, AFieldDisabledAndEnabledAgainTakesTheTabOnceMore) {
  OpenWithField();
  Locked([&] {
    field->SetEnabled(false);
    field->SetEnabled(true);
  });
  // No MakeFocus call comes before this, so the typed letter arrives only if Tab gives the field
  // focus.
  Key(display::kKeyTab);
  Type("x");
  ASSERT_TRUE(window->Settle());
  Expect("x", 1, 1);
}

TEST_F(TextControlTest, EnterInvokesTheMessageOrReachesTheDefaultButton) {
  OpenWithField(new BMessage(PLATFORM_FOUR_CHAR('N', 'a', 'm', 'e')));
  BTextControl *plain = nullptr;
  Locked([&] {
    plain = new BTextControl(BRect(10, 40, 309, 61), "plain", "Key:", "k", NULL);
    window->AddChild(plain);
    auto *button = new BButton(BRect(10, 80, 109, 103), "add", "Add",
                               new BMessage(PLATFORM_FOUR_CHAR('A', 'd', 'd', ' ')));
    window->AddChild(button);
    window->SetDefaultButton(button);
    field->MakeFocus(true);
  });
  Key(display::kKeyEnter);
  // The first Enter must be handled before the focus moves, or it could reach the second field
  // instead.
  ASSERT_TRUE(window->Settle());
  Locked([&] { plain->MakeFocus(true); });
  Key(display::kKeyEnter);
  ASSERT_TRUE(window->Settle());
  // Exactly one of each shows that Enter in the field with a message didn't also press the default
  // button.
  EXPECT_EQ(window->log.Count(PLATFORM_FOUR_CHAR('N', 'a', 'm', 'e')), 1);
  EXPECT_EQ(window->log.Count(PLATFORM_FOUR_CHAR('A', 'd', 'd', ' ')), 1);
}

// Select all, then paste what brings no text: the field keeps its text and
// selection, and nothing is refused.
TEST_F(TextControlTest, APasteThatBringsNoTextChangesNothing) {
  const struct {
    const char *name;
    std::string clipboard;
  } cases[] = {
      {"nothing on the clipboard", ""},
      {"only control characters", "\x01\x02\x7f\xC2\x80"},
  };
  OpenWithField();
  for (const auto &test : cases) {
    SCOPED_TRACE(test.name);
    Locked([&] {
      field->SetText("keep me");
      field->MakeFocus(true);
    });
    Display().SetClipboardText(test.clipboard);
    Run({Ctrl('a'), Ctrl('v')});
    Expect("keep me", 0, 7);
    EXPECT_EQ(Display().BeepCount(), 0);
  }
}

// A paste or typing that would take the field past what it holds is
// refused whole with a beep, and the field stays as it was; up to the limit
// everything is taken.
TEST_F(TextControlTest, InputPastTheFieldsLimitIsRefusedWithABeep) {
  using interface_private::TextEditing;
  const int32 kMost = TextEditing::kMaxCharacters;
  std::string accents;  // "é" a thousand times: 2 bytes, one character each
  for (int i = 0; i < 1000; ++i) accents += "\xC3\xA9";
  const struct {
    const char *name;
    std::string initial;
    bool selectAll;      // else the caret is at the end
    std::string pasted;  // on the clipboard, pasted with Ctrl+V
    std::string typed;   // typed after the paste
    bool taken;
  } cases[] = {
      {"a clipboard over the display's limit", "keep me", true,
       std::string(display::Display::kMaxClipboardBytes + 1, 'x'), "", false},
      {"a paste one past the limit", "abc", false, std::string(kMost - 2, 'y'), "", false},
      {"a paste up to the limit", "abc", false, std::string(kMost - 3, 'y'), "", true},
      {"a paste over a selection, up to the limit", "abc", true, std::string(kMost, 'y'), "", true},
      {"typing one past the limit", std::string(kMost, 'z'), false, "", "x", false},
      {"characters, not bytes, count", std::string(kMost - 1000, 'z'), false, accents, "", true},
  };
  OpenWithField();
  for (const auto &test : cases) {
    SCOPED_TRACE(test.name);
    const int64_t beeps = Display().BeepCount();
    const int32 length = static_cast<int32>(test.initial.size());
    Locked([&] {
      field->SetText(test.initial.c_str());
      field->MakeFocus(true);
      field->Select(test.selectAll ? 0 : length, length);
    });
    Display().SetClipboardText(test.pasted);
    std::vector<Step> steps;
    if (!test.pasted.empty()) steps.push_back(Ctrl('v'));
    if (!test.typed.empty()) steps.push_back(Typed(test.typed));
    Run(steps);
    std::string expected = test.selectAll ? "" : test.initial;
    expected += test.pasted + test.typed;
    if (!test.taken) {
      Expect(test.initial, test.selectAll ? 0 : length, length);
    } else {
      Expect(expected, static_cast<int32>(expected.size()), static_cast<int32>(expected.size()));
    }
    EXPECT_EQ(Display().BeepCount(), beeps + (test.taken ? 0 : 1));
  }
}

// Past about two million pixels Pango's coordinates overflow and glyphs
// are drawn over each other: a field given more text than it holds keeps
// what it draws right, and its end looks as the end of a short field does.
TEST_F(TextControlTest, AFieldGivenTooLongATextDrawsItsEndAsAShortOneDoes) {
  BTextControl *shortField = nullptr;
  Open([&](BWindow *w) {
    field = new BTextControl(BRect(10, 10, 309, 31), "long", NULL, "", NULL);
    shortField = new BTextControl(BRect(10, 40, 309, 61), "short", NULL, "", NULL);
    w->AddChild(field);
    w->AddChild(shortField);
  });
  std::string text;
  // 250,000 characters, 2.75 million pixels in the plain font.
  for (int i = 0; i < 50000; ++i) text += "WWWW" + std::to_string(i % 10);
  Locked([&] {
    field->SetText(text.c_str());
    const std::string kept = field->Text();
    EXPECT_LT(kept.size(), text.size());
    EXPECT_EQ(kept, text.substr(0, kept.size()));
    shortField->SetText(kept.substr(kept.size() - 60).c_str());  // wider than the field
  });
  ASSERT_TRUE(window->Settle());
  // Both show the ends of their texts at the right of their wells.
  const BPoint longWell = InWindow(field, BPoint(2, 2)),
               shortWell = InWindow(shortField, BPoint(2, 2));
  int64_t differing = 0, dark = 0;
  for (int32 y = 0; y < 18; ++y) {
    for (int32 x = 0; x < 296; ++x) {
      const uint32_t pixel = Display().Pixel(id, int32(longWell.x) + x, int32(longWell.y) + y);
      differing += pixel != Display().Pixel(id, int32(shortWell.x) + x, int32(shortWell.y) + y);
      dark += (pixel & 0xff) < 128;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(dark, 200) << "no text drawn";
}

TEST_F(TextControlTest, PreferredHeightFitsALineInAWell) {
  OpenWithField();
  Locked([&] {
    float width = 0, height = 0;
    field->GetPreferredSize(&width, &height);
    EXPECT_GE(height, 14 + 4);
    EXPECT_LE(height, 30);
    // The preferred width must reach past the divider, leaving some room for the well beside the
    // label.
    EXPECT_GT(width, field->Divider());
  });
}

// A field WidthShowing(w) wide shows a text w wide whole, the caret at its
// end and nothing scrolled out; one unit narrower, it scrolls the text's
// start out of sight.
TEST_F(TextControlTest, AFieldWidthShowingATextsWidthShowsItWhole) {
  OpenWithField();
  for (const char *text : {"W", "Some Key", "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmm", "नमस्ते दुनिया"}) {
    SCOPED_TRACE(text);
    Locked([&] {
      auto *input = dynamic_cast<interface_private::TextInput *>(field->ChildAt(0));
      ASSERT_NE(input, nullptr);
      const float width = std::ceil(be_plain_font->StringWidth(text));
      const float shown = input->TextLeft();
      field->ResizeTo(field->WidthShowing(width), field->Bounds().Height());
      field->SetText(text);  // the caret at the end
      EXPECT_EQ(input->TextLeft(), shown) << "scrolled at its width";
      field->ResizeTo(field->WidthShowing(width) - 1, field->Bounds().Height());
      field->SetText(text);
      EXPECT_LT(input->TextLeft(), shown) << "not scrolled one unit narrower";
      field->SetText("");
    });
  }
}

}  // namespace
}  // namespace controls_test
