// Shared helpers of the controls' tests: a memory display per test, a
// window that records the messages it receives and can be drained, input
// injection at view coordinates, and pixel counting.
#ifndef TESTS_CONTROLS_CONTROLS_TEST_SUPPORT_H
#define TESTS_CONTROLS_CONTROLS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/display/memory/MemoryDisplay.h"
#include "platform/interface/InterfaceKit.h"

namespace controls_test {

constexpr bigtime_t kTimeout = 5000000;  // generous: sanitizer builds are slow
constexpr uint32 kSyncMessage = PLATFORM_FOUR_CHAR('s', 'y', 'n', 'c');

constexpr uint32_t Argb(uint8 r, uint8 g, uint8 b) {
  return 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// Copies of the messages a looper or handler received, safe to read from the
// test thread.
class MessageLog {
 public:
  void Add(const BMessage *message) {
    std::lock_guard<std::mutex> lock(fMutex);
    fMessages.push_back(*message);
  }
  std::vector<BMessage> Messages() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fMessages;
  }
  int32 Count(uint32 what) {
    std::lock_guard<std::mutex> lock(fMutex);
    int32 count = 0;
    for (const BMessage &message : fMessages) count += message.what == what;
    return count;
  }

 private:
  std::mutex fMutex;
  std::vector<BMessage> fMessages;
};

// A window that logs every message its own MessageReceived() sees, and whose
// queue can be drained with Settle().
class TestWindow : public BWindow {
 public:
  explicit TestWindow(BRect frame = BRect(100, 100, 499, 399), const char *title = "Controls")
      : BWindow(frame, title, B_TITLED_WINDOW, 0), fSynced(create_sem(0, "synced")) {}
  ~TestWindow() override { delete_sem(fSynced); }

  // Returns once the messages posted before it, and those they posted in
  // turn (a few rounds deep), have been handled.
  bool Settle(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) {
      if (PostMessage(kSyncMessage) != B_OK) return false;
      if (acquire_sem_etc(fSynced, 1, B_RELATIVE_TIMEOUT, kTimeout) != B_OK) return false;
    }
    return true;
  }

  void MessageReceived(BMessage *message) override {
    if (message->what == kSyncMessage) {
      release_sem(fSynced);
      return;
    }
    log.Add(message);
    BWindow::MessageReceived(message);
  }

  MessageLog log;

 private:
  sem_id fSynced;
};

// Polls `condition` until it holds or the timeout passes.
inline bool WaitFor(const std::function<bool()> &condition, bigtime_t limit = kTimeout) {
  const bigtime_t deadline = system_time() + limit;
  while (!condition()) {
    if (system_time() > deadline) return false;
    snooze(500);
  }
  return true;
}

// A plain handler that logs its messages (to be added to some looper).
class LoggingHandler : public BHandler {
 public:
  LoggingHandler() : BHandler("logger") {}
  void MessageReceived(BMessage *message) override { log.Add(message); }
  MessageLog log;
};

inline bool WaitForCount(LoggingHandler *handler, size_t count) {
  return WaitFor([&] { return handler->log.Messages().size() >= count; });
}

// Installs a fresh memory display for each test and quits the test's
// window after it.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto memory = std::make_unique<display::MemoryDisplay>();
    fDisplay = memory.get();
    display::Display::Install(std::move(memory));
  }
  void TearDown() override {
    if (window != nullptr && window->Lock()) window->Quit();
    window = nullptr;
    display::Display::Reset();
  }

  display::MemoryDisplay &Display() { return *fDisplay; }

  // Makes the test's window, lets `build` fill it, shows it and waits for
  // its first frame.
  void Open(const std::function<void(BWindow *)> &build, BRect frame = BRect(100, 100, 499, 399)) {
    window = new TestWindow(frame);
    build(window);
    id = fDisplay->FindWindow(window->Title());
    window->Show();
    ASSERT_TRUE(fDisplay->WaitForFrameCount(id, 0, kTimeout));
    ASSERT_TRUE(window->Settle());
  }

  // Runs `action` with the window locked.
  void Locked(const std::function<void()> &action) {
    ASSERT_TRUE(window->Lock());
    action();
    window->Unlock();
  }

  // The view with the keyboard focus; a text control's own input counts as
  // the control.
  BView *Focus() {
    BView *focus = nullptr;
    Locked([&] {
      focus = window->CurrentFocus();
      if (focus != nullptr && dynamic_cast<BTextControl *>(focus->Parent()) != nullptr) {
        focus = focus->Parent();
      }
    });
    return focus;
  }

  // A point of `view` (its own coordinates) in window coordinates.
  BPoint InWindow(BView *view, BPoint where) {
    BPoint result;
    Locked([&] { result = view->ConvertToScreen(where) - window->Frame().LeftTop(); });
    return result;
  }

  void Click(BView *view, BPoint where, int32 clicks = 1, uint32 modifiers = 0) {
    BPoint at = InWindow(view, where);
    fDisplay->InjectMouseMoved(id, at.x, at.y);
    fDisplay->InjectMouseDown(id, at.x, at.y, display::kButtonPrimary, clicks, modifiers);
    fDisplay->InjectMouseUp(id, at.x, at.y, 0, modifiers);
    ASSERT_TRUE(window->Settle());
  }

  // A key that types no text (arrows, Backspace...) or a shortcut.
  void Key(int32 key, uint32 modifiers = 0, const std::string &text = "") {
    fDisplay->InjectKeyDown(id, key, text, modifiers);
    fDisplay->InjectKeyUp(id, key, text, modifiers);
  }
  void Type(const std::string &utf8) { fDisplay->InjectTextInput(id, utf8); }

  int64_t CountPixels(display::WindowId windowId, uint32_t color, BRect *box = nullptr) {
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    if (!fDisplay->CopyFrame(windowId, &pixels, &width, &height)) return 0;
    int64_t count = 0;
    BRect bounds;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        if (pixels[size_t(y) * width + x] != color) continue;
        bounds = count++ == 0 ? BRect(x, y, x, y) : bounds | BRect(x, y, x, y);
      }
    }
    if (box != nullptr) *box = bounds;
    return count;
  }

  TestWindow *window = nullptr;
  display::WindowId id = 0;

 private:
  display::MemoryDisplay *fDisplay = nullptr;
};

}  // namespace controls_test

#endif  // TESTS_CONTROLS_CONTROLS_TEST_SUPPORT_H
