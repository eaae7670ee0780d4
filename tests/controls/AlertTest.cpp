// Alerts: Go() returns the pressed button's index, keeps the calling window
// redrawing while it waits, and leaves no window behind.

#include <algorithm>
#include <atomic>
#include <thread>

#include "AlertTestSupport.h"
#include "platform/app/ToolkitTesting.h"
#include "platform/interface/AlertView.h"
#include "platform/interface/ControlLook.h"

namespace controls_test {
namespace {

constexpr const char *kTitle = "Error Message";
constexpr uint32 kPressed = PLATFORM_FOUR_CHAR('P', 'r', 's', 's');

// A view that counts its Draw() calls (read from the test thread).
class CountingView : public BView {
 public:
  explicit CountingView(BRect frame) : BView(frame, "counter", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}
  void Draw(BRect) override { ++draws; }
  std::atomic<int> draws{0};
};

// A window that, asked with kAsk, invalidates its view and shows a stop
// alert, as a program reports a failure after changing what it shows.
class AskingWindow : public TestWindow {
 public:
  AskingWindow() : TestWindow(BRect(200, 200, 599, 499), "Asker") {}
  void MessageReceived(BMessage *message) override {
    if (message->what == kAsk) {
      view->Invalidate();
      auto *alert = new BAlert(kTitle, "AVLDupAdd failed!", "Acknowledge", NULL, NULL,
                               B_WIDTH_AS_USUAL, B_STOP_ALERT);
      result = alert->Go();
      return;
    }
    TestWindow::MessageReceived(message);
  }
  CountingView *view = nullptr;
  std::atomic<int32> result{-2};
};

class AlertTest : public ControlsTest {};

TEST_F(AlertTest, AWordTooLongForALineIsCutWhereverItFalls) {
  // A long word (a path, say) is cut into lines of the width whether it
  // starts the text or follows a shorter word.
  const std::string word(60, 'W');
  const float width = 100;
  const float line = interface_private::LineHeight(*be_plain_font);
  auto height = [&](const std::string &text) {
    interface_private::AlertView view(BRect(0, 0, 299, 99), B_INFO_ALERT, text);
    return view.WrapText(width);
  };
  float alone = height(word);
  ASSERT_GT(alone, 2 * line);  // it does need cutting
  EXPECT_EQ(height("a " + word), alone + line);
}

TEST_F(AlertTest, TheCallingWindowRedrawsWhileGoWaitsAndTheAlertGoesAfterwards) {
  auto *asker = new AskingWindow;
  asker->view = new CountingView(asker->Bounds());
  asker->AddChild(asker->view);
  auto *button = new BButton(BRect(10, 10, 99, 33), "press", "Press", new BMessage(kPressed));
  asker->view->AddChild(button);
  asker->SetDefaultButton(button);
  display::WindowId askerId = Display().FindWindow("Asker");
  asker->Show();
  ASSERT_TRUE(Display().WaitForFrameCount(askerId, 0, kTimeout));
  ASSERT_TRUE(asker->Settle());
  int drawsBefore = asker->view->draws.load();
  asker->PostMessage(kAsk);
  display::WindowId alertId = Display().WaitForWindow(kTitle, kTimeout);
  ASSERT_NE(alertId, 0u);
  ASSERT_TRUE(WaitFor([&] { return asker->view->draws.load() > drawsBefore; }));
  EXPECT_EQ(asker->result.load(), -2);  // still waiting
  display::MemoryWindowInfo alert, caller;
  ASSERT_TRUE(Display().GetWindowInfo(alertId, &alert));
  ASSERT_TRUE(Display().GetWindowInfo(askerId, &caller));
  EXPECT_EQ(alert.kind, display::WindowKind::kModal);
  // The dialog of the calling window, which itself belongs to no window.
  EXPECT_EQ(alert.modalParent, askerId);
  EXPECT_EQ(caller.modalParent, 0u);
  // Centred across the caller.
  EXPECT_NEAR(alert.x + alert.width / 2.0, caller.x + caller.width / 2.0, 2);
  EXPECT_NEAR(alert.y + alert.height / 2.0, caller.y + caller.height / 2.0, 2);
  ASSERT_TRUE(Display().WaitForFrameCount(alertId, 0, kTimeout));
  // A click and a key given to the waiting window are not acted on later.
  Display().InjectMouseDown(askerId, 20, 20);
  Display().InjectMouseUp(askerId, 20, 20);
  Display().InjectKeyDown(askerId, display::kKeyEnter);
  Display().InjectKeyDown(alertId, display::kKeyEnter);
  ASSERT_TRUE(WaitFor([&] { return asker->result.load() == 0; }));
  EXPECT_EQ(Display().FindWindow(kTitle), 0u);
  ASSERT_TRUE(asker->Settle());
  EXPECT_EQ(asker->log.Count(kPressed), 0);
  // Input given after the alert is handled as usual.
  Display().InjectMouseDown(askerId, 20, 20);
  Display().InjectMouseUp(askerId, 20, 20);
  ASSERT_TRUE(asker->Settle());
  EXPECT_EQ(asker->log.Count(kPressed), 1);
  if (asker->Lock()) asker->Quit();
}

struct PlacementCase {
  const char *name;
  BRect parentFrame;
  display::ScreenArea usable;  // of a 1024 x 768 screen
};

TEST_F(AlertTest, AnAlertLiesWhollyOnTheUsableScreenCentredOverItsParentWhereThatFits) {
  const display::ScreenArea whole{0, 0, 1024, 768};
  const PlacementCase cases[] = {
      {"parent in the middle", BRect(200, 150, 839, 669), whole},
      {"parent near the bottom edge", BRect(100, 675, 739, 1194), whole},
      {"parent past the right edge", BRect(900, 100, 1539, 619), whole},
      {"parent above and left of the screen", BRect(-600, -500, 39, 19), whole},
      {"parent under a top panel", BRect(300, 0, 939, 60), display::ScreenArea{0, 40, 1024, 728}},
      {"parent beside a left dock", BRect(0, 200, 199, 399), display::ScreenArea{64, 0, 960, 768}},
  };
  for (const PlacementCase &test : cases) {
    SCOPED_TRACE(test.name);
    Display().SetUsableScreenArea(test.usable);
    auto *parent = new ParentWindow(test.parentFrame);
    display::WindowId alertId = OpenAlertOver(Display(), parent);
    ASSERT_NE(alertId, 0u);
    display::MemoryWindowInfo alert;
    ASSERT_TRUE(Display().GetWindowInfo(alertId, &alert));
    const display::ScreenArea &area = test.usable;
    EXPECT_GE(alert.x, area.x);
    EXPECT_GE(alert.y, area.y);
    EXPECT_LE(alert.x + alert.width, area.x + area.width);
    EXPECT_LE(alert.y + alert.height, area.y + area.height);
    // On each axis: centred over the parent where that fits, else against
    // the nearer edge of the area.
    const BRect &p = test.parentFrame;
    const float centredX = p.left + (p.Width() + 1 - alert.width) / 2;
    const float centredY = p.top + (p.Height() + 1 - alert.height) / 2;
    EXPECT_NEAR(alert.x, std::clamp<float>(centredX, area.x, area.x + area.width - alert.width), 1);
    EXPECT_NEAR(alert.y, std::clamp<float>(centredY, area.y, area.y + area.height - alert.height),
                1);
    EXPECT_TRUE(AnswerAndClose(Display(), alertId, parent));
    if (parent->Lock()) parent->Quit();
  }
}

TEST_F(AlertTest, TabRunsLeftToRightFromTheDefaultButton) {
  auto *parent = new ParentWindow(BRect(100, 100, 599, 399));
  display::WindowId alertId = OpenAlertOver(Display(), parent);
  ASSERT_NE(alertId, 0u);
  BAlert *alert = parent->shown.load();
  auto focused = [&]() {
    int32 index = -1;
    if (!alert->Lock()) return index;
    for (int32 i = 0; alert->ButtonAt(i) != NULL; ++i) {
      if (alert->ButtonAt(i)->IsFocus()) index = i;
    }
    alert->Unlock();
    return index;
  };
  // The row reads No, Maybe, Yes; Yes is the default and starts with the focus.
  EXPECT_EQ(focused(), 2);
  const struct {
    uint32_t modifiers;
    int32 expected;
  } steps[] = {{0, 0}, {0, 1}, {0, 2}, {0, 0}, {display::kModShift, 2}, {display::kModShift, 1}};
  for (const auto &step : steps) {
    Display().InjectKeyDown(alertId, display::kKeyTab, "", step.modifiers);
    EXPECT_TRUE(WaitFor([&] { return focused() == step.expected; }))
        << "expected button " << step.expected << ", focus on " << focused();
  }
  EXPECT_TRUE(AnswerAndClose(Display(), alertId, parent));
  if (parent->Lock()) parent->Quit();
}

struct PressCase {
  const char *name;
  std::function<void(display::MemoryDisplay &, display::WindowId, BAlert *)> press;
  int32 expected;
};

TEST_F(AlertTest, GoReturnsThePressedButtonsIndex) {
  const PressCase cases[] = {
      {"Enter presses the last button",
       [](display::MemoryDisplay &d, display::WindowId w, BAlert *) {
         d.InjectKeyDown(w, display::kKeyEnter);
       },
       2},
      {"Escape presses the first",
       [](display::MemoryDisplay &d, display::WindowId w, BAlert *) {
         d.InjectKeyDown(w, display::kKeyEscape);
       },
       0},
      {"a click on the middle one",
       [](display::MemoryDisplay &d, display::WindowId w, BAlert *alert) {
         BRect frame;
         if (alert->Lock()) {
           frame = alert->ButtonAt(1)->ConvertToScreen(alert->ButtonAt(1)->Bounds());
           frame.OffsetBy(-alert->Frame().left, -alert->Frame().top);
           alert->Unlock();
         }
         BPoint middle((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
         d.InjectMouseMoved(w, middle.x, middle.y);
         d.InjectMouseDown(w, middle.x, middle.y);
         d.InjectMouseUp(w, middle.x, middle.y);
       },
       1},
  };
  for (const PressCase &test : cases) {
    SCOPED_TRACE(test.name);
    auto *alert = new BAlert("Choose",
                             "Which one? This text is long enough to need wrapping "
                             "over more than one line of the alert.",
                             "Cancel", "Maybe", "OK", B_WIDTH_FROM_WIDEST, B_WARNING_ALERT);
    std::atomic<int32> result{-2};
    std::thread caller([&] { result = alert->Go(); });
    display::WindowId alertId = Display().WaitForWindow("Choose", kTimeout);
    ASSERT_NE(alertId, 0u);
    ASSERT_TRUE(Display().WaitForFrameCount(alertId, 0, kTimeout));
    test.press(Display(), alertId, alert);
    caller.join();
    EXPECT_EQ(result.load(), test.expected);
    EXPECT_EQ(Display().FindWindow("Choose"), 0u);
  }
}

TEST_F(AlertTest, GoWithAnInvokerReturnsAtOnceAndSendsTheChoiceLater) {
  BLooper *looper = new BLooper("answers");
  auto *handler = new LoggingHandler;
  looper->Lock();
  looper->AddHandler(handler);
  looper->Unlock();
  looper->Run();
  auto *alert = new BAlert("Later", "Proceed?", "No", "Yes");
  EXPECT_EQ(alert->Go(new BInvoker(new BMessage(PLATFORM_FOUR_CHAR('A', 'n', 's', 'w')), handler)),
            B_OK);
  display::WindowId alertId = Display().WaitForWindow("Later", kTimeout);
  ASSERT_NE(alertId, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(alertId, 0, kTimeout));
  Display().InjectKeyDown(alertId, display::kKeyEnter);
  ASSERT_TRUE(WaitForCount(handler, 1));
  int32 which = -1;
  EXPECT_EQ(handler->log.Messages()[0].FindInt32("which", &which), B_OK);
  EXPECT_EQ(which, 1);
  EXPECT_TRUE(WaitFor([&] { return Display().FindWindow("Later") == 0; }));
  looper->Lock();
  looper->RemoveHandler(handler);
  looper->Quit();
  delete handler;
}

TEST_F(AlertTest, GoReturnsMinusOneWhenTheAlertIsQuitUnanswered) {
  // As when the application quits every window while a thread waits in Go().
  auto *alert = new BAlert("Dropped", "Nobody answers.", "OK");
  std::atomic<int32> result{-2};
  std::thread caller([&] { result = alert->Go(); });
  display::WindowId alertId = Display().WaitForWindow("Dropped", kTimeout);
  ASSERT_NE(alertId, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(alertId, 0, kTimeout));
  if (alert->Lock()) alert->Quit();
  bool returned = WaitFor([&] { return result.load() != -2; });
  EXPECT_TRUE(returned);
  if (!returned) {
    caller.detach();  // stuck for good; do not hang the suite
    return;
  }
  caller.join();
  EXPECT_EQ(result.load(), -1);
  EXPECT_EQ(Display().FindWindow("Dropped"), 0u);
}

#ifdef AVL_FAULT_INJECTION
// An alert that cannot be shown (its thread cannot start, or the display
// cannot open its window, as under memory pressure) never keeps its caller
// waiting: Go() returns the error at once, below -1, and the alert is gone.
// Called on a window's thread, the window goes on handling its messages.
struct UnshownCase {
  const char *name;
  void (*fail)(int countdown);
  status_t error;
};
const UnshownCase kUnshownCases[] = {
    {"its thread cannot start", toolkit_testing::FailThreadStart, B_NO_MORE_THREADS},
    {"the display cannot open it", toolkit_testing::FailWindowOpen, B_NO_MEMORY},
};

TEST_F(AlertTest, GoOfAnAlertThatCannotBeShownReturnsTheErrorAtOnce) {
  for (const UnshownCase &test : kUnshownCases) {
    SCOPED_TRACE(test.name);
    // On a thread that belongs to no window.
    test.fail(1);
    auto *alert = new BAlert(kTitle, "Nobody sees this.", "Acknowledge");
    std::atomic<int32> result{1};
    std::thread caller([&] { result = alert->Go(); });
    const bool returned = WaitFor([&] { return result.load() != 1; });
    test.fail(0);
    if (!returned) {
      caller.detach();  // waits for good; do not hang the suite
      FAIL() << "Go() waits for an alert that never came";
    }
    caller.join();
    EXPECT_EQ(result.load(), test.error);
    EXPECT_LT(result.load(), -1);
    EXPECT_TRUE(Display().Windows().empty());

    // On a window's thread, which then goes on.
    auto *asker = new AskingWindow;
    asker->view = new CountingView(asker->Bounds());
    asker->AddChild(asker->view);
    ASSERT_EQ(asker->Show(), B_OK);
    ASSERT_TRUE(asker->Settle());
    test.fail(1);
    asker->PostMessage(kAsk);
    const bool settled = asker->Settle(1);
    test.fail(0);
    // A window stuck for good cannot be quit: it is left behind.
    ASSERT_TRUE(settled) << "the window waits for an alert that never came";
    EXPECT_EQ(asker->result.load(), test.error);
    EXPECT_EQ(Display().FindWindow(kTitle), 0u);
    if (asker->Lock()) asker->Quit();
    EXPECT_TRUE(WaitFor([&] { return Display().Windows().empty(); }));
  }
}

TEST_F(AlertTest, GoWithAnInvokerOfAnAlertThatCannotBeShownReturnsTheErrorAndSendsNothing) {
  for (const UnshownCase &test : kUnshownCases) {
    SCOPED_TRACE(test.name);
    BLooper *looper = new BLooper("answers");
    auto *handler = new LoggingHandler;
    looper->Lock();
    looper->AddHandler(handler);
    looper->Unlock();
    ASSERT_GE(looper->Run(), 0);
    test.fail(1);
    auto *alert = new BAlert("Later", "Proceed?", "No", "Yes");
    EXPECT_EQ(
        alert->Go(new BInvoker(new BMessage(PLATFORM_FOUR_CHAR('A', 'n', 's', 'w')), handler)),
        test.error);
    test.fail(0);
    EXPECT_TRUE(Display().Windows().empty());
    looper->Lock();
    EXPECT_EQ(handler->log.Count(PLATFORM_FOUR_CHAR('A', 'n', 's', 'w')), 0);
    looper->RemoveHandler(handler);
    looper->Quit();
    delete handler;
  }
}
#endif

}  // namespace
}  // namespace controls_test
