// Buttons: one message per click to the window or to a chosen target, none
// when disabled or released elsewhere; keyboard and default-button presses.

#include <atomic>

#include "ControlsTestSupport.h"

namespace controls_test {
namespace {

// Clicks, drags and types at a real button on the in-memory display, then judges the result by the
// number of kPressed messages in the window's log, the button's Value() and sampled pixels.
// OpenWithButton(), or Open() in the key press test, has to come first, because it sets the
// window, its display id and the views that the other helpers use. Injected input is handled apart
// from the test thread, so the tests drain the window with Settle() before they count messages.
// Views are mostly reached inside Locked().
constexpr uint32 kPressed = PLATFORM_FOUR_CHAR('P', 'r', 's', 's');

class ButtonTest : public ControlsTest {
 protected:
  // The callback adds the button before the window is shown, so the first frame that Open() waits
  // for already contains it.
  void OpenWithButton(uint32 flags = B_WILL_DRAW | B_NAVIGABLE) {
    Open([&](BWindow *w) {
      // BRect edges are inclusive: the button is 100 by 24 pixels and its own coordinates run from
      // (0, 0) to (99, 23). So (50, 12) lies near the centre and (150, 12) lies outside.
      button = new BButton(BRect(10, 10, 109, 33), "button", "Press", new BMessage(kPressed),
                           B_FOLLOW_LEFT | B_FOLLOW_TOP, flags);
      w->AddChild(button);
    });
  }
  // Belongs to the window once added, so it is valid only until the window quits.
  BButton *button = nullptr;
};

TEST_F(ButtonTest, EachClickSendsOneMessageToTheWindowWithItsFields) {
  OpenWithButton();
  Click(button, BPoint(50, 12));
  Click(button, BPoint(5, 5));
  // A copy of the log, so the pointer taken into it below stays valid whatever the window logs
  // later.
  std::vector<BMessage> messages = window->log.Messages();
  // Fatal on purpose: with two matches certain, the loop is sure to set `first` before it is
  // dereferenced.
  ASSERT_EQ(window->log.Count(kPressed), 2);
  const BMessage *first = nullptr;
  for (const BMessage &message : messages) {
    if (message.what == kPressed && first == nullptr) first = &message;
  }
  void *source = nullptr;
  EXPECT_EQ(first->FindPointer("source", &source), B_OK);
  // The field holds an untyped pointer to the invoker part of the button. With several base
  // classes that address can differ from the button's own, hence the cast before comparing.
  EXPECT_EQ(source, static_cast<BInvoker *>(button));
  EXPECT_TRUE(first->HasInt64("when"));
}

TEST_F(ButtonTest, ReleaseOutsideTheButtonSendsNothing) {
  OpenWithButton();
  // The Inject calls take window coordinates, so both points are converted from the button's own.
  BPoint inside = InWindow(button, BPoint(50, 12));
  BPoint outside = InWindow(button, BPoint(150, 12));
  Display().InjectMouseDown(id, inside.x, inside.y);
  ASSERT_TRUE(window->Settle());
  bool pressedLook = false;
  Locked([&] { pressedLook = button->Value() == B_CONTROL_ON; });
  EXPECT_TRUE(pressedLook);
  // The primary button is passed as still held, which makes this move a drag out of the button
  // rather than a plain hover.
  Display().InjectMouseMoved(id, outside.x, outside.y, display::kButtonPrimary);
  Display().InjectMouseUp(id, outside.x, outside.y);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(window->log.Count(kPressed), 0);
  Locked([&] { EXPECT_EQ(button->Value(), B_CONTROL_OFF); });
}

TEST_F(ButtonTest, AButtonTakenOutWhilePressedComesBackUnpressed) {
  OpenWithButton();
  BPoint inside = InWindow(button, BPoint(50, 12));
  Display().InjectMouseDown(id, inside.x, inside.y);
  ASSERT_TRUE(window->Settle());
  // Removing and adding back happen under one lock, so the window cannot handle another message
  // while the button is detached.
  Locked([&] {
    window->RemoveChild(button);
    window->AddChild(button);
    EXPECT_EQ(button->Value(), B_CONTROL_OFF);
  });
  // The release of a press made before it came back is not a click.
  Display().InjectMouseUp(id, inside.x, inside.y);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(window->log.Count(kPressed), 0);
}

TEST_F(ButtonTest, DisabledButtonIgnoresClicksAndKeys) {
  OpenWithButton();
  Locked([&] {
    // Focus is given first so that the checks below can show that disabling takes it away,
    // together with B_NAVIGABLE.
    button->MakeFocus(true);
    button->SetEnabled(false);
    EXPECT_FALSE(button->IsFocus());
    EXPECT_FALSE(button->Flags() & B_NAVIGABLE);
  });
  Click(button, BPoint(50, 12));
  Type(" ");
  Key(display::kKeyTab);
  // Click() settles by itself, but Type() and Key() only inject. Without this the zero count could
  // be read before the keys were handled.
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(window->log.Count(kPressed), 0);
  Locked([&] {
    EXPECT_FALSE(button->IsFocus());
    button->SetEnabled(true);
    EXPECT_TRUE(button->Flags() & B_NAVIGABLE);
  });
  Click(button, BPoint(50, 12));
  EXPECT_EQ(window->log.Count(kPressed), 1);
}

TEST_F(ButtonTest, HandlerOnAnotherLooperReceivesTheMessage) {
  OpenWithButton();
  BLooper *other = new BLooper("other");
  auto *handler = new LoggingHandler;
  other->Lock();
  // The handler needs a looper before it can become a target, and the looper has to be locked to
  // take it in.
  other->AddHandler(handler);
  other->Unlock();
  other->Run();
  Locked([&] { EXPECT_EQ(button->SetTarget(handler), B_OK); });
  Click(button, BPoint(50, 12));
  // The message goes to the other looper's thread, which Settle() does not drain, so the handler's
  // own log is polled.
  ASSERT_TRUE(WaitForCount(handler, 1));
  EXPECT_EQ(window->log.Count(kPressed), 0);
  other->Lock();
  // Taken out before the looper quits, so that deleting the handler stays with the test. Quit()
  // needs the lock and ends the looper, so no Unlock() follows.
  other->RemoveHandler(handler);
  other->Quit();
  delete handler;
}

TEST_F(ButtonTest, SpaceOrEnterInvokeTheFocusedButton) {
  OpenWithButton();
  Locked([&] { button->MakeFocus(true); });
  Type(" ");
  Key(display::kKeyEnter);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(window->log.Count(kPressed), 2);
}

TEST_F(ButtonTest, EnterAnywhereInvokesTheDefaultButtonWhichLooksHeavier) {
  BButton *other = nullptr;
  OpenWithButton();
  // Frame count and pixel are both read before the change: the wait below needs a frame newer than
  // this one, and the pixel, one step inside the button's corner at (10, 10), is the plain look to
  // compare with.
  int64_t frames = Display().FrameCount(id);
  uint32_t before = Display().Pixel(id, 11, 11);
  Locked([&] {
    other = new BButton(BRect(10, 50, 109, 73), "other", "Other",
                        new BMessage(PLATFORM_FOUR_CHAR('O', 't', 'h', 'r')));
    window->AddChild(other);
    window->SetDefaultButton(button);
    EXPECT_TRUE(button->IsDefault());
    other->MakeFocus(true);
  });
  ASSERT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
  ASSERT_TRUE(window->Settle());
  // The default ring darkens the corner that a plain button leaves lighter.
  EXPECT_NE(Display().Pixel(id, 11, 11), before);
  // A focused other button keeps Enter for itself...
  Key(display::kKeyEnter);
  ASSERT_TRUE(window->Settle());
  // Being the default button does not win over focus: the one Enter is counted for the other
  // button and none for this one.
  EXPECT_EQ(window->log.Count(PLATFORM_FOUR_CHAR('O', 't', 'h', 'r')), 1);
  EXPECT_EQ(window->log.Count(kPressed), 0);
  // ...and without a focus view Enter reaches the default button.
  Locked([&] { other->MakeFocus(false); });
  Key(display::kKeyEnter);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(window->log.Count(kPressed), 1);
}

// A button that notes whether it was ever drawn pressed.
class WatchedButton : public BButton {
 public:
  WatchedButton(BRect frame, const char *label, uint32 what)
      : BButton(frame, label, label, new BMessage(what)) {}
  // The pressed state is over by the time Settle() returns, so reading Value() afterwards would
  // miss it. Noting it while drawing proves that it reached the screen.
  void Draw(BRect updateRect) override {
    if (Value() == B_CONTROL_ON) drawnPressed = true;
    BButton::Draw(updateRect);
  }
  // Atomic because the window's thread sets it and the test thread reads it.
  std::atomic<bool> drawnPressed{false};
};

struct KeyPressCase {
  const char *name;
  bool focusTheButton;  // else a text field has the focus and passes Enter on
  int32 key;
  // Used only for the Space case, which is sent as typed text; the Enter cases are sent as a bare
  // key.
  const char *text;
};

TEST_F(ButtonTest, AKeyPressShowsThePressedLookBeforeTheButtonActs) {
  const KeyPressCase cases[] = {
      {"Space on the focused button", true, display::kKeySpace, " "},
      {"Enter on the focused button", true, display::kKeyEnter, ""},
      {"Enter in a field reaching the default button", false, display::kKeyEnter, ""},
  };
  for (const KeyPressCase &test : cases) {
    SCOPED_TRACE(test.name);
    WatchedButton *watched = nullptr;
    Open([&](BWindow *w) {
      watched = new WatchedButton(BRect(10, 10, 109, 33), "Watched", kPressed);
      w->AddChild(watched);
      w->AddChild(new BTextControl(BRect(10, 50, 209, 73), "field", "Field:", "", NULL));
      w->SetDefaultButton(watched);
    });
    Locked([&] {
      if (test.focusTheButton) {
        watched->MakeFocus(true);
      } else {
        window->FindView("field")->MakeFocus(true);
      }
    });
    ASSERT_TRUE(window->Settle());
    // The unpressed face, sampled 8 pixels right of and 6 below the button's corner, to compare
    // with after the key press.
    uint32_t upFace = Display().Pixel(id, 18, 16);
    EXPECT_FALSE(watched->drawnPressed.load());
    if (test.key == display::kKeySpace) {
      Type(test.text);
    } else {
      Key(test.key);
    }
    ASSERT_TRUE(window->Settle());
    EXPECT_TRUE(watched->drawnPressed.load());
    EXPECT_EQ(window->log.Count(kPressed), 1);
    // Up again afterwards.
    Locked([&] { EXPECT_EQ(watched->Value(), B_CONTROL_OFF); });
    EXPECT_EQ(Display().Pixel(id, 18, 16), upFace);
    // Each case opens its own window, and Open() looks it up by title, so the last one has to go
    // first. Quit() needs the lock, and clearing the pointer keeps TearDown() from using a deleted
    // window.
    if (window->Lock()) window->Quit();
    window = nullptr;
  }
}

TEST_F(ButtonTest, PreferredSizeFollowsTheLabel) {
  OpenWithButton();
  Locked([&] {
    float shortWidth = 0, height = 0, longWidth = 0;
    button->GetPreferredSize(&shortWidth, &height);
    button->SetLabel("A much longer label than before");
    button->GetPreferredSize(&longWidth, NULL);
    EXPECT_GE(shortWidth, 75);
    // Limits rather than exact sizes, since the numbers depend on the font. The width must exceed
    // the bare text, which leaves room around the label.
    EXPECT_GT(longWidth, be_plain_font->StringWidth("A much longer label than before"));
    EXPECT_GT(height, 14);
    EXPECT_LT(height, 40);
  });
}

}  // namespace
}  // namespace controls_test
