// Window-wide keyboard shortcuts: a key typed with Control or Command that
// a shortcut names sends its message to its target before the focus view
// sees the key; letters match in either case, Shift counts only for
// letters, Caps Lock never; a view target is forgotten when it leaves.

#include <string>
#include <vector>

#include "InterfaceTestSupport.h"

namespace interface_test {
namespace {

// The codes differ from one another, so a recorded code alone tells which shortcut fired. A new
// code must also be added to the recorder that is to receive it, or the message falls through to
// the base class and leaves no trace in the results.
constexpr uint32 kQuitCode = PLATFORM_FOUR_CHAR('t', 'Q', 'u', 'i');
constexpr uint32 kPlusCode = PLATFORM_FOUR_CHAR('t', 'P', 'l', 's');
constexpr uint32 kEqualsCode = PLATFORM_FOUR_CHAR('t', 'E', 'q', 'u');
constexpr uint32 kMinusCode = PLATFORM_FOUR_CHAR('t', 'M', 'i', 'n');
constexpr uint32 kZeroCode = PLATFORM_FOUR_CHAR('t', 'Z', 'e', 'r');
constexpr uint32 kFindCode = PLATFORM_FOUR_CHAR('t', 'F', 'n', 'd');

// Records the codes of the messages it receives (on the window's thread;
// read with the window locked).
class RecordingView : public BView {
 public:
  RecordingView() : BView(BRect(0, 0, 9, 9), "recorder", B_FOLLOW_NONE, 0) {}
  void MessageReceived(BMessage *message) override {
    // Only the test's own codes are kept. Other messages go on to BView, so the view's normal
    // handling still works and the expected lists hold nothing but shortcuts.
    if (message->what == kQuitCode || message->what == kPlusCode || message->what == kEqualsCode ||
        message->what == kMinusCode || message->what == kZeroCode || message->what == kFindCode) {
      received.push_back(message->what);
      return;
    }
    BView::MessageReceived(message);
  }
  std::vector<uint32> received;
};

// Only the quit code is recorded, because its shortcut is the one added without a target, which
// makes the window itself the receiver. The rest belong to the view.
class RecordingWindow : public TestWindow {
 public:
  void MessageReceived(BMessage *message) override {
    if (message->what == kQuitCode) {
      received.push_back(message->what);
      return;
    }
    TestWindow::MessageReceived(message);
  }
  std::vector<uint32> received;
};

class ShortcutTest : public InterfaceTest {
 protected:
  // Views and shortcuts are added under the lock and before the window is shown, so they are
  // complete when the first key is injected.
  void SetUp() override {
    InterfaceTest::SetUp();
    fWindow = new RecordingWindow;
    fView = new RecordingView;
    fField = new BTextControl(BRect(20, 20, 180, 40), "field", NULL, "text", NULL);
    ASSERT_TRUE(fWindow->Lock());
    fWindow->AddChild(fView);
    fWindow->AddChild(fField);
    // The field holds the focus so that a key which is not taken as a shortcut has a view to land
    // in.
    fField->MakeFocus(true);
    fWindow->AddShortcut('q', B_CONTROL_KEY, new BMessage(kQuitCode));
    fWindow->AddShortcut('+', B_CONTROL_KEY, new BMessage(kPlusCode), fView);
    fWindow->AddShortcut('=', B_CONTROL_KEY, new BMessage(kEqualsCode), fView);
    fWindow->AddShortcut('-', B_CONTROL_KEY, new BMessage(kMinusCode), fView);
    fWindow->AddShortcut('0', B_CONTROL_KEY, new BMessage(kZeroCode), fView);
    fWindow->AddShortcut('f', 0, new BMessage(kFindCode), fView);  // Command, as in the kits
    fWindow->Unlock();
    fId = ShowAndWait(fWindow);
  }
  // The window is quit before the base class tears down the display it uses. The views still
  // attached go with it, so they are not deleted here.
  void TearDown() override {
    QuitWindow(fWindow);
    InterfaceTest::TearDown();
  }
  // A character key typed with modifiers, down and up.
  void Type(char key, uint32 modifiers) {
    const std::string text(1, key);
    Display().InjectKeyDown(fId, key, text, modifiers);
    Display().InjectKeyUp(fId, key, text, modifiers);
    // Twice: the key's handling posts the shortcut's message after the
    // first sync message.
    ASSERT_TRUE(fWindow->Sync());
    ASSERT_TRUE(fWindow->Sync());
  }
  // What the window and the view received since the last call.
  std::vector<uint32> TakeReceived() {
    std::vector<uint32> all;
    EXPECT_TRUE(fWindow->Lock());
    all = fWindow->received;
    all.insert(all.end(), fView->received.begin(), fView->received.end());
    fWindow->received.clear();
    fView->received.clear();
    fWindow->Unlock();
    return all;
  }
  std::string FieldText() {
    EXPECT_TRUE(fWindow->Lock());
    // The text is copied into a string while the lock is held, since Text() only points into the
    // field's own buffer.
    std::string text = fField->Text();
    fWindow->Unlock();
    return text;
  }

  RecordingWindow *fWindow = nullptr;
  RecordingView *fView = nullptr;
  BTextControl *fField = nullptr;
  display::WindowId fId = 0;
};

// All cases run against one window, so each relies on TakeReceived() having emptied the recorders.
// An empty expected list means the key matched nothing: Ctrl+Shift+Q fails on Shift, while
// Ctrl+Shift+= still gives kEqualsCode because '=' is no letter.
TEST_F(ShortcutTest, AMatchingKeyReachesItsTargetAndOthersDoNot) {
  const struct {
    const char *what;
    char key;
    uint32 modifiers;
    std::vector<uint32> expected;
  } kCases[] = {
      {"Ctrl+Q to the window", 'q', B_CONTROL_KEY, {kQuitCode}},
      {"a capital letter is the same key", 'Q', B_CONTROL_KEY, {kQuitCode}},
      {"Caps Lock does not count", 'q', B_CONTROL_KEY | B_CAPS_LOCK, {kQuitCode}},
      {"Shift counts for letters", 'q', B_CONTROL_KEY | B_SHIFT_KEY, {}},
      {"another modifier is another key", 'q', B_COMMAND_KEY, {}},
      {"Ctrl+plus to the view", '+', B_CONTROL_KEY, {kPlusCode}},
      {"Ctrl+plus typed with Shift", '+', B_CONTROL_KEY | B_SHIFT_KEY, {kPlusCode}},
      {"Ctrl+= typed with Shift (plus on the same key)",
       '=',
       B_CONTROL_KEY | B_SHIFT_KEY,
       {kEqualsCode}},
      {"Ctrl+minus", '-', B_CONTROL_KEY, {kMinusCode}},
      {"Ctrl+0", '0', B_CONTROL_KEY, {kZeroCode}},
      {"no modifiers means Command", 'f', B_COMMAND_KEY, {kFindCode}},
      {"and not Control", 'f', B_CONTROL_KEY, {}},
      {"a key no shortcut names", 'k', B_CONTROL_KEY, {}},
  };
  for (const auto &Case : kCases) {
    SCOPED_TRACE(Case.what);
    // A failed ASSERT inside Type() returns only from Type(); this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(Type(Case.key, Case.modifiers));
    EXPECT_EQ(TakeReceived(), Case.expected);
  }
}

TEST_F(ShortcutTest, TheFocusViewDoesNotSeeAShortcutButGetsPlainKeys) {
  ASSERT_TRUE(fWindow->Lock());
  // All four characters of "text" are selected, so a typed key would replace them. A 0 that
  // slipped through to the field would leave "0" instead of "text".
  fField->Select(0, 4);
  fWindow->Unlock();
  ASSERT_NO_FATAL_FAILURE(Type('0', B_CONTROL_KEY));
  EXPECT_EQ(TakeReceived(), std::vector<uint32>({kZeroCode}));
  EXPECT_EQ(FieldText(), "text");
  // The same key without Control is typed into the field.
  Display().InjectTextInput(fId, "0");
  ASSERT_TRUE(fWindow->Sync());
  EXPECT_EQ(TakeReceived(), std::vector<uint32>());
  EXPECT_EQ(FieldText(), "0");
}

TEST_F(ShortcutTest, ShortcutsCanBeReplacedAndRemoved) {
  ASSERT_TRUE(fWindow->Lock());
  // The shortcut was added as 'q', so finding it as 'Q' shows that the lookup ignores case just as
  // typing does.
  EXPECT_TRUE(fWindow->HasShortcut('Q', B_CONTROL_KEY));
  EXPECT_TRUE(fWindow->HasShortcut('f', B_COMMAND_KEY));
  EXPECT_FALSE(fWindow->HasShortcut('f', B_CONTROL_KEY));
  // Adding the same key and modifiers again replaces the earlier entry, target included. The later
  // check expects kFindCode alone, without a kQuitCode from the window.
  fWindow->AddShortcut('q', B_CONTROL_KEY, new BMessage(kFindCode), fView);
  fWindow->RemoveShortcut('0', B_CONTROL_KEY);
  EXPECT_FALSE(fWindow->HasShortcut('0', B_CONTROL_KEY));
  fWindow->Unlock();
  ASSERT_NO_FATAL_FAILURE(Type('q', B_CONTROL_KEY));
  EXPECT_EQ(TakeReceived(), std::vector<uint32>({kFindCode}));
  ASSERT_NO_FATAL_FAILURE(Type('0', B_CONTROL_KEY));
  EXPECT_EQ(TakeReceived(), std::vector<uint32>());
}

TEST_F(ShortcutTest, AViewTargetThatLeavesTheWindowTakesItsShortcutsWithIt) {
  ASSERT_TRUE(fWindow->Lock());
  // RemoveSelf() hands the view back to the test, which must then delete it.
  ASSERT_TRUE(fView->RemoveSelf());
  delete fView;
  fView = new RecordingView;  // an empty recorder for TakeReceived()
  EXPECT_FALSE(fWindow->HasShortcut('+', B_CONTROL_KEY));
  EXPECT_TRUE(fWindow->HasShortcut('q', B_CONTROL_KEY));
  fWindow->Unlock();
  // Both keys are typed before the results are taken, so the single kQuitCode shows at once that
  // plus went nowhere and that the window's own shortcut survived.
  ASSERT_NO_FATAL_FAILURE(Type('+', B_CONTROL_KEY));
  ASSERT_NO_FATAL_FAILURE(Type('q', B_CONTROL_KEY));
  EXPECT_EQ(TakeReceived(), std::vector<uint32>({kQuitCode}));
  // This recorder was not added to the window, so quitting the window would not delete it.
  delete fView;
  fView = nullptr;
}

}  // namespace
}  // namespace interface_test
