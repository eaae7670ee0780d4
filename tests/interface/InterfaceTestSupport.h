// Shared helpers of the interface kit's tests: a memory display installed
// for each test, windows that can be waited on, and pixel counting.
#ifndef TESTS_INTERFACE_INTERFACE_TEST_SUPPORT_H
#define TESTS_INTERFACE_INTERFACE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/display/memory/MemoryDisplay.h"
#include "platform/interface/InterfaceKit.h"

namespace interface_test {

constexpr bigtime_t kTimeout = 5000000;  // generous: sanitizer builds are slow
constexpr uint32 kSyncMessage = PLATFORM_FOUR_CHAR('s', 'y', 'n', 'c');

// 0xAARRGGBB of an opaque colour, as the memory display reports pixels.
constexpr uint32_t Argb(uint8 r, uint8 g, uint8 b) {
  return 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// A window whose queue can be drained: Sync() returns once every message
// posted before it has been handled.
class TestWindow : public BWindow {
 public:
  explicit TestWindow(BRect frame = BRect(100, 100, 299, 199), const char *title = "Test Window",
                      uint32 flags = 0, window_type type = B_TITLED_WINDOW)
      : BWindow(frame, title, type, flags), fSynced(create_sem(0, "synced")) {}
  ~TestWindow() override { delete_sem(fSynced); }

  bool Sync() {
    if (PostMessage(kSyncMessage) != B_OK) return false;
    return acquire_sem_etc(fSynced, 1, B_RELATIVE_TIMEOUT, kTimeout) == B_OK;
  }

  void MessageReceived(BMessage *message) override {
    if (message->what == kSyncMessage) {
      release_sem(fSynced);
      return;
    }
    BWindow::MessageReceived(message);
  }

 private:
  sem_id fSynced;
};

// Installs a fresh memory display for each test and removes it after.
class InterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto memory = std::make_unique<display::MemoryDisplay>();
    fDisplay = memory.get();
    display::Display::Install(std::move(memory));
  }
  void TearDown() override { display::Display::Reset(); }

  display::MemoryDisplay &Display() { return *fDisplay; }

  // The display window of a BWindow, found by its title.
  display::WindowId IdOf(BWindow *window) { return fDisplay->FindWindow(window->Title()); }

  // Shows the window and waits for its first frame.
  display::WindowId ShowAndWait(BWindow *window) {
    display::WindowId id = IdOf(window);
    window->Show();
    EXPECT_TRUE(fDisplay->WaitForFrameCount(id, 0, kTimeout));
    return id;
  }

  // Runs `change` with the window locked, then waits for the frame that
  // shows it.
  void ChangeAndWait(BWindow *window, const std::function<void()> &change) {
    display::WindowId id = IdOf(window);
    int64_t frames = fDisplay->FrameCount(id);
    ASSERT_TRUE(window->Lock());
    change();
    window->Unlock();
    ASSERT_TRUE(fDisplay->WaitForFrameCount(id, frames, kTimeout));
  }

  static void QuitWindow(BWindow *window) {
    if (window->Lock()) window->Quit();
  }

  // The pixels of the window's last frame equal to `color`, and their
  // bounding box (invalid when there are none).
  int64_t CountPixels(display::WindowId id, uint32_t color, BRect *box = nullptr) {
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    if (!fDisplay->CopyFrame(id, &pixels, &width, &height)) return 0;
    int64_t count = 0;
    BRect bounds;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        if (pixels[size_t(y) * width + x] != color) continue;
        if (count++ == 0) {
          bounds = BRect(x, y, x, y);
        } else {
          bounds = bounds | BRect(x, y, x, y);
        }
      }
    }
    if (box != nullptr) *box = bounds;
    return count;
  }

 private:
  display::MemoryDisplay *fDisplay = nullptr;
};

// A view that runs a drawing function and records its Draw() calls.
class PaintView : public BView {
 public:
  PaintView(BRect frame, std::function<void(BView *)> paint = nullptr,
            uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW)
      : BView(frame, "paint", mode, flags), fPaint(std::move(paint)) {}

  void Draw(BRect updateRect) override {
    ++drawCount;
    lastUpdate = updateRect;
    if (fPaint) fPaint(this);
  }

  int drawCount = 0;
  BRect lastUpdate;

 private:
  std::function<void(BView *)> fPaint;
};

}  // namespace interface_test

#endif  // TESTS_INTERFACE_INTERFACE_TEST_SUPPORT_H
