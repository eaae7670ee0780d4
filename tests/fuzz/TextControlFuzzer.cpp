// Text fields as a user meets them: two BTextControls (the first with a
// message for Enter) in a window on the memory display, driven by events
// decoded from the bytes -- every editing and navigation key with any of
// Shift, Control and Alt, shortcut letters, typed text of any bytes (broken
// UTF-8 and control characters included), a clipboard of any bytes to
// paste, and clicks, double and triple clicks, Shift-clicks and drags
// anywhere over the fields.
//
// After every event, once the window has handled it: the window still
// answers, and each field's text is valid UTF-8 without control characters
// with its selection inside it on character boundaries; a paste of a
// clipboard that brings no text leaves both fields as they were. One window serves
// the whole fuzzing process; every input starts from texts it sets. (No
// button: a button shows a key press for a tenth of a second, which would
// slow the fuzzing down to a few inputs a second.)
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/memory/MemoryDisplay.h"
#include "platform/interface/InterfaceKit.h"
#include "platform/interface/TextEditing.h"
#include "tests/fuzz/FieldTextCheck.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr bigtime_t kTimeout = 10000000;  // a window that takes this long has hung
constexpr uint32 kSyncMessage = PLATFORM_FOUR_CHAR('s', 'y', 'n', 'c');
constexpr uint32 kFieldMessage = PLATFORM_FOUR_CHAR('f', 'l', 'd', 'm');

// A window that never closes (Alt-W and the like are asked of it) and
// reports, through Settle(), that it has handled everything posted so far.
class FieldWindow : public BWindow {
 public:
  FieldWindow()
      : BWindow(BRect(100, 100, 459, 179), "Fields", B_TITLED_WINDOW, 0),
        synced_(create_sem(0, "synced")) {}

  bool QuitRequested() override { return false; }

  void MessageReceived(BMessage *Message) override {
    if (Message->what == kSyncMessage) {
      release_sem(synced_);
      return;
    }
    BWindow::MessageReceived(Message);
  }

  // Returns once the messages posted before it, and those they posted in
  // turn, have been handled; false when the window no longer answers.
  bool Settle() {
    for (int Round = 0; Round < 2; ++Round) {
      if (PostMessage(kSyncMessage) != B_OK) return false;
      if (acquire_sem_etc(synced_, 1, B_RELATIVE_TIMEOUT, kTimeout) != B_OK) return false;
    }
    return true;
  }

 private:
  sem_id synced_;
};

// The window and its views, made once per process and never closed.
struct Scene {
  display::MemoryDisplay *display = nullptr;
  display::WindowId id = 0;
  FieldWindow *window = nullptr;
  BTextControl *fields[2] = {nullptr, nullptr};

  Scene() {
    auto Memory = std::make_unique<display::MemoryDisplay>();
    display = Memory.get();
    display::Display::Install(std::move(Memory));
    window = new FieldWindow();
    fields[0] =
        new BTextControl(BRect(10, 10, 349, 31), "first", "Key:", "", new BMessage(kFieldMessage));
    fields[1] = new BTextControl(BRect(10, 40, 349, 61), "second", "Value:", "", nullptr);
    window->AddChild(fields[0]);
    window->AddChild(fields[1]);
    id = display->FindWindow("Fields");
    window->Show();
    FUZZ_CHECK(display->WaitForFrameCount(id, 0, kTimeout));
    FUZZ_CHECK(window->Settle());
  }
};

Scene &TheScene() {
  static Scene *Shared = new Scene();  // lives as long as the process
  return *Shared;
}

void CheckField(const BTextControl *Field) {
  const std::string Text = Field->Text();
  int32 Start = -1, End = -1;
  Field->GetSelection(&Start, &End);
  FUZZ_CHECK(field_text::IsFieldText(Text));
  FUZZ_CHECK(Start <= End);
  FUZZ_CHECK(field_text::IsBoundary(Text, Start));
  FUZZ_CHECK(field_text::IsBoundary(Text, End));
}

// Both fields' texts and selections.
struct FieldsState {
  std::string texts[2];
  int32 starts[2] = {0, 0}, ends[2] = {0, 0};
  bool operator==(const FieldsState &Other) const {
    for (int I = 0; I < 2; ++I) {
      if (texts[I] != Other.texts[I] || starts[I] != Other.starts[I] || ends[I] != Other.ends[I]) {
        return false;
      }
    }
    return true;
  }
};

FieldsState ReadFields(Scene *S) {
  FieldsState State;
  FUZZ_CHECK(S->window->Lock());
  for (int I = 0; I < 2; ++I) {
    State.texts[I] = S->fields[I]->Text();
    S->fields[I]->GetSelection(&State.starts[I], &State.ends[I]);
  }
  S->window->Unlock();
  return State;
}

void SettleAndCheck(Scene *S) {
  FUZZ_CHECK(S->window->Settle());
  FUZZ_CHECK(S->window->Lock());
  CheckField(S->fields[0]);
  CheckField(S->fields[1]);
  S->window->Unlock();
}

constexpr int32 kKeys[] = {
    display::kKeyLeft,     display::kKeyRight,  display::kKeyUp,        display::kKeyDown,
    display::kKeyHome,     display::kKeyEnd,    display::kKeyBackspace, display::kKeyDelete,
    display::kKeyTab,      display::kKeyEnter,  display::kKeyEscape,    display::kKeyPageUp,
    display::kKeyPageDown, display::kKeyInsert, display::kKeySpace,
};
constexpr char kShortcutLetters[] = {'a', 'c', 'x', 'v', 'z', 'w', 'q', 'b'};

uint32 Modifiers(FuzzedDataProvider *Input) {
  const uint8_t Bits = Input->ConsumeIntegral<uint8_t>();
  return (Bits & 1 ? display::kModShift : 0) | (Bits & 2 ? display::kModControl : 0) |
         (Bits & 4 ? display::kModCommand : 0);
}

void PressKey(Scene *S, int32 Key, const std::string &Text, uint32 Mods) {
  S->display->InjectKeyDown(S->id, Key, Text, Mods);
  S->display->InjectKeyUp(S->id, Key, Text, Mods);
}

// A point over one of the fields (label, well or just outside them).
BPoint FieldPoint(Scene *S, FuzzedDataProvider *Input) {
  const BTextControl *Field = S->fields[Input->ConsumeBool() ? 1 : 0];
  FUZZ_CHECK(S->window->Lock());
  const BRect Frame = Field->Frame();
  S->window->Unlock();
  const float X = Frame.left - 4 + Input->ConsumeIntegralInRange<int>(0, Frame.IntegerWidth() + 8);
  const float Y = Frame.top + Input->ConsumeIntegralInRange<int>(0, Frame.IntegerHeight());
  return BPoint(X, Y);
}

void Click(Scene *S, FuzzedDataProvider *Input) {
  const BPoint At = FieldPoint(S, Input);
  const int32 Clicks = Input->ConsumeIntegralInRange<int32>(1, 3);
  const uint32 Mods = Modifiers(Input);
  S->display->InjectMouseMoved(S->id, At.x, At.y);
  S->display->InjectMouseDown(S->id, At.x, At.y, display::kButtonPrimary, Clicks, Mods);
  if (Input->ConsumeBool()) {  // a drag to another point before the release
    const BPoint To = FieldPoint(S, Input);
    S->display->InjectMouseMoved(S->id, To.x, To.y, display::kButtonPrimary);
    S->display->InjectMouseUp(S->id, To.x, To.y, 0, Mods);
  } else {
    S->display->InjectMouseUp(S->id, At.x, At.y, 0, Mods);
  }
}

void Step(Scene *S, FuzzedDataProvider *Input) {
  switch (Input->ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
    case 1: {
      const int32 Key = kKeys[Input->ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)];
      PressKey(S, Key, Key == display::kKeySpace ? " " : "", Modifiers(Input));
      break;
    }
    case 2: {
      const char Letter =
          kShortcutLetters[Input->ConsumeIntegralInRange<size_t>(0, sizeof kShortcutLetters - 1)];
      const uint32 Mods = Modifiers(Input) | display::kModControl;
      const bool PastesNothing =
          Letter == 'v' &&
          interface_private::TextEditing::SingleLine(S->display->ClipboardText()).empty();
      const FieldsState Before = PastesNothing ? ReadFields(S) : FieldsState();
      PressKey(S, Letter, std::string(1, Letter), Mods);
      if (PastesNothing) {
        FUZZ_CHECK(S->window->Settle());
        FUZZ_CHECK(ReadFields(S) == Before);
      }
      break;
    }
    case 3:
    case 4:
      S->display->InjectTextInput(S->id, Input->ConsumeRandomLengthString(48));
      break;
    case 5:
      S->display->SetClipboardText(Input->ConsumeRandomLengthString(48));
      break;
    default:
      Click(S, Input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  Scene &S = TheScene();
  FuzzedDataProvider Input(Data, Size);
  FUZZ_CHECK(S.window->Lock());
  S.fields[0]->SetText(Input.ConsumeRandomLengthString(32).c_str());
  S.fields[1]->SetText(Input.ConsumeRandomLengthString(32).c_str());
  S.fields[Input.ConsumeBool() ? 1 : 0]->MakeFocus(true);
  S.window->Unlock();
  SettleAndCheck(&S);
  for (int Steps = 0; Steps < 48 && Input.remaining_bytes() > 0; ++Steps) {
    Step(&S, &Input);
    SettleAndCheck(&S);
  }
  return 0;
}
