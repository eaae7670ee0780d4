// Shared by the alert tests: a window that opens an alert over itself on
// its own thread, as a program reports a result, and helpers that open and
// answer it the way a person would.
#ifndef TESTS_CONTROLS_ALERT_TEST_SUPPORT_H
#define TESTS_CONTROLS_ALERT_TEST_SUPPORT_H

#include <atomic>

#include "ControlsTestSupport.h"

namespace controls_test {

constexpr uint32 kAsk = PLATFORM_FOUR_CHAR('A', 's', 'k', ' ');

// A window that shows an alert on its own thread when asked with kAsk and
// keeps the answer; a test places it and answers the alert.
class ParentWindow : public TestWindow {
 public:
  explicit ParentWindow(BRect frame, const char *title = "Parent") : TestWindow(frame, title) {}
  void MessageReceived(BMessage *message) override {
    if (message->what == kAsk) {
      auto *alert = new BAlert("Question", "Placed where?", "No", "Maybe", "Yes");
      shown = alert;
      result = alert->Go();
      return;
    }
    TestWindow::MessageReceived(message);
  }
  void FrameResized(float width, float height) override {
    resizedTo = BPoint(width, height);
    TestWindow::FrameResized(width, height);
  }
  void FrameMoved(BPoint where) override {
    movedTo = where;
    TestWindow::FrameMoved(where);
  }
  std::atomic<int32> result{-2};
  std::atomic<BAlert *> shown{nullptr};           // valid until the alert is answered
  std::atomic<BPoint> resizedTo{BPoint(-1, -1)};  // the last FrameResized()
  std::atomic<BPoint> movedTo{BPoint(-1, -1)};    // the last FrameMoved()
};

// Shows `parent`, asks it for an alert and returns the alert's window (0 on
// failure).
inline display::WindowId OpenAlertOver(display::MemoryDisplay &display, ParentWindow *parent) {
  display::WindowId parentId = display.FindWindow(parent->Title());
  parent->Show();
  if (!display.WaitForFrameCount(parentId, 0, kTimeout) || !parent->Settle()) return 0;
  parent->PostMessage(kAsk);
  display::WindowId alertId = display.WaitForWindow("Question", kTimeout);
  if (alertId == 0 || !display.WaitForFrameCount(alertId, 0, kTimeout)) return 0;
  return alertId;
}

// Answers the alert with Escape and waits until Go() has returned.
inline bool AnswerAndClose(display::MemoryDisplay &display, display::WindowId alertId,
                           ParentWindow *parent) {
  display.InjectKeyDown(alertId, display::kKeyEscape);
  return WaitFor([&] { return parent->result.load() == 0; }) && parent->Settle();
}

}  // namespace controls_test

#endif  // TESTS_CONTROLS_ALERT_TEST_SUPPORT_H
