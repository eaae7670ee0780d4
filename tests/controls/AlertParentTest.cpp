// The window an alert opens over, while Go() keeps its thread waiting: it
// follows the user's resizes and moves, shows its focus as inactive, and
// is the active window again, focus and all, once the alert closes.

#include "AlertTestSupport.h"

namespace controls_test {
namespace {

class AlertParentTest : public ControlsTest {
 protected:
  void TearDown() override {
    // A failed check may leave the alert up, with Go() holding the parent's
    // lock: answer it first.
    display::WindowId alertId = Display().FindWindow("Question");
    if (parent != nullptr && alertId != 0) AnswerAndClose(Display(), alertId, parent);
    if (parent != nullptr && parent->Lock()) parent->Quit();
    parent = nullptr;
    ControlsTest::TearDown();
  }

  // Runs `action` with the parent locked (only while no alert is up: Go()
  // holds the lock while it waits).
  void LockedParent(const std::function<void()> &action) {
    ASSERT_TRUE(parent->Lock());
    action();
    parent->Unlock();
  }

  ParentWindow *parent = nullptr;
};

constexpr uint32_t kRed = Argb(255, 0, 0);

TEST_F(AlertParentTest, TheParentFollowsResizesAndMovesWhileTheAlertWaits) {
  parent = new ParentWindow(BRect(100, 100, 499, 399));
  // A red square held to the bottom right corner by its resizing mode.
  BView *corner =
      new BView(BRect(360, 260, 399, 299), "corner", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW);
  corner->SetViewColor(255, 0, 0);
  parent->AddChild(corner);
  display::WindowId alertId = OpenAlertOver(Display(), parent);
  ASSERT_NE(alertId, 0u);
  display::WindowId parentId = Display().FindWindow("Parent");
  auto frameShows = [&](int32_t width, int32_t height) {
    return WaitFor([&] {
      std::vector<uint32_t> pixels;
      int32_t w = 0, h = 0;
      return Display().CopyFrame(parentId, &pixels, &w, &h) && w == width && h == height &&
             pixels[size_t(h - 5) * w + (w - 5)] == kRed;
    });
  };
  // Two resizes in turn, and a move, all while Go() waits.
  Display().InjectResize(parentId, 600, 450);
  Display().InjectMove(parentId, 150, 120);
  ASSERT_TRUE(frameShows(600, 450));
  EXPECT_EQ(Display().Pixel(parentId, 380, 280), Display().Pixel(parentId, 10, 10));
  Display().InjectResize(parentId, 500, 350);
  ASSERT_TRUE(frameShows(500, 350));
  EXPECT_EQ(parent->resizedTo.load(), BPoint(499, 349));
  EXPECT_TRUE(WaitFor([&] { return parent->movedTo.load() == BPoint(150, 120); }));
  EXPECT_EQ(parent->result.load(), -2);  // the alert is still up
  ASSERT_TRUE(AnswerAndClose(Display(), alertId, parent));
  // The resizes still queued when Go() returned do not undo the last one.
  LockedParent([&] {
    EXPECT_EQ(parent->Frame(), BRect(150, 120, 649, 469));
    EXPECT_EQ(corner->Frame(), BRect(460, 310, 499, 349));
  });
  EXPECT_TRUE(frameShows(500, 350));
}

struct InactiveFocusCase {
  const char *name;
  const char *text;
  bool selectAll;  // else the caret shows in the empty field
};

TEST_F(AlertParentTest, TheParentShowsItsFocusAsInactiveAndGetsItBackWhenTheAlertCloses) {
  const uint32_t ring = [] {
    rgb_color c = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
    return Argb(c.red, c.green, c.blue);
  }();
  const uint32_t activeSelection = Argb(170, 196, 240);
  const uint32_t caret = Argb(0, 0, 0);
  const InactiveFocusCase cases[] = {
      {"the caret of an empty field", "", false},
      {"a selection", "selected words", true},
  };
  for (const InactiveFocusCase &test : cases) {
    SCOPED_TRACE(test.name);
    parent = new ParentWindow(BRect(100, 100, 499, 399));
    // No label: the caret is then the only black in the window.
    auto *field = new BTextControl(BRect(10, 10, 209, 33), "field", NULL, test.text, NULL);
    parent->AddChild(field);
    field->MakeFocus(true);
    if (test.selectAll) field->Select(0, static_cast<int32>(strlen(test.text)));
    display::WindowId parentId = Display().FindWindow("Parent");
    auto count = [&](uint32_t colour) { return CountPixels(parentId, colour); };
    auto looksFocused = [&] {
      return count(ring) > 0 && (test.selectAll ? count(activeSelection) > 0 : count(caret) > 0);
    };
    auto looksInactive = [&] {
      return count(ring) == 0 && count(activeSelection) == 0 && count(caret) == 0;
    };

    display::WindowId alertId = OpenAlertOver(Display(), parent);
    ASSERT_NE(alertId, 0u);
    EXPECT_TRUE(WaitFor(looksInactive));
    display::MemoryWindowInfo info;
    ASSERT_TRUE(Display().GetWindowInfo(parentId, &info));
    EXPECT_FALSE(info.active);

    ASSERT_TRUE(AnswerAndClose(Display(), alertId, parent));
    ASSERT_TRUE(Display().GetWindowInfo(parentId, &info));
    EXPECT_TRUE(info.active);
    LockedParent([&] {
      EXPECT_TRUE(parent->IsActive());
      ASSERT_NE(parent->CurrentFocus(), nullptr);
      EXPECT_EQ(parent->CurrentFocus()->Parent(), field);
    });
    // The caret blinks: wait for its visible phase.
    EXPECT_TRUE(WaitFor(looksFocused));
    // Typing reaches the field again.
    Display().InjectTextInput(parentId, "typed");
    ASSERT_TRUE(parent->Settle());
    LockedParent([&] { EXPECT_STREQ(field->Text(), "typed"); });
    if (parent->Lock()) parent->Quit();
    parent = nullptr;
  }
}

// Opens its alert with Go(invoker), which returns at once; the answer
// comes back as a message.
class LaterParentWindow : public ParentWindow {
 public:
  static constexpr uint32 kAskLater = PLATFORM_FOUR_CHAR('L', 'a', 't', 'r');
  static constexpr uint32 kAnswer = PLATFORM_FOUR_CHAR('A', 'n', 's', 'w');
  LaterParentWindow() : ParentWindow(BRect(100, 100, 499, 399)) {}
  void MessageReceived(BMessage *message) override {
    if (message->what == kAskLater) {
      auto *alert = new BAlert("Question", "Placed where?", "No", "Yes");
      alert->Go(new BInvoker(new BMessage(kAnswer), this));
      return;
    }
    if (message->what == kAnswer) {
      int32 which = -1;
      message->FindInt32("which", &which);
      result = which;
      return;
    }
    ParentWindow::MessageReceived(message);
  }
};

TEST_F(AlertParentTest, AnAlertOpenedWithAnInvokerAlsoGivesTheActivationBack) {
  auto *later = new LaterParentWindow;
  parent = later;
  display::WindowId parentId = Display().FindWindow("Parent");
  auto active = [&](display::WindowId id) {
    display::MemoryWindowInfo info;
    return Display().GetWindowInfo(id, &info) && info.active;
  };
  later->Show();
  ASSERT_TRUE(Display().WaitForFrameCount(parentId, 0, kTimeout));
  later->PostMessage(LaterParentWindow::kAskLater);
  display::WindowId alertId = Display().WaitForWindow("Question", kTimeout);
  ASSERT_NE(alertId, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(alertId, 0, kTimeout));
  EXPECT_TRUE(active(alertId));
  EXPECT_FALSE(active(parentId));
  Display().InjectKeyDown(alertId, display::kKeyEscape);
  ASSERT_TRUE(WaitFor([&] { return later->result.load() == 0; }));
  EXPECT_TRUE(WaitFor([&] { return Display().FindWindow("Question") == 0; }));
  EXPECT_TRUE(WaitFor([&] { return active(parentId); }));
  ASSERT_TRUE(later->Settle());
  LockedParent([&] { EXPECT_TRUE(later->IsActive()); });
}

// A view that opens an alert from its Draw() the first time it is drawn
// after being armed, as a view whose layout fails while drawing reports it.
class AskingView : public BView {
 public:
  explicit AskingView(BRect frame) : BView(frame, "asking", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}
  void Draw(BRect) override {
    SetHighColor(0, 0, 255);
    FillRect(Bounds());
    if (!armed.exchange(false)) return;
    result = (new BAlert("Question", "Drawn?", "No", "Yes"))->Go();
  }
  std::atomic<bool> armed{false};
  std::atomic<int32> result{-2};
};

TEST_F(AlertParentTest, AResizeWhileAnAlertOpenedFromADrawWaitsIsFollowedSafely) {
  parent = new ParentWindow(BRect(100, 100, 499, 399));
  auto *view = new AskingView(BRect(0, 0, 399, 299));
  parent->AddChild(view);
  display::WindowId parentId = Display().FindWindow("Parent");
  parent->Show();
  ASSERT_TRUE(Display().WaitForFrameCount(parentId, 0, kTimeout));
  LockedParent([&] {
    view->armed = true;
    view->Invalidate();
  });
  display::WindowId alertId = Display().WaitForWindow("Question", kTimeout);
  ASSERT_NE(alertId, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(alertId, 0, kTimeout));
  // Smaller, then larger than at first, while the update that asked waits.
  Display().InjectResize(parentId, 200, 150);
  Display().InjectResize(parentId, 600, 450);
  // The window follows while the update that asked still waits.
  EXPECT_TRUE(WaitFor([&] { return parent->resizedTo.load() == BPoint(599, 449); }));
  EXPECT_EQ(view->result.load(), -2);
  Display().InjectKeyDown(alertId, display::kKeyEscape);
  ASSERT_TRUE(WaitFor([&] { return view->result.load() == 0; }));
  ASSERT_TRUE(parent->Settle());
  LockedParent([&] {
    EXPECT_EQ(parent->Frame().Width(), 599);
    EXPECT_EQ(view->Frame(), BRect(0, 0, 599, 449));
  });
  const uint32_t blue = Argb(0, 0, 255);
  EXPECT_TRUE(WaitFor([&] {
    std::vector<uint32_t> pixels;
    int32_t w = 0, h = 0;
    return Display().CopyFrame(parentId, &pixels, &w, &h) && w == 600 && h == 450 &&
           pixels[size_t(h - 1) * w + (w - 1)] == blue;
  }));
}

}  // namespace
}  // namespace controls_test
