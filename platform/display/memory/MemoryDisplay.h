// A display without a screen, for tests.
//
// Windows are pixel buffers holding the last frame the interface kit
// presented. Tests drive windows by injecting input at window coordinates;
// each injection calls the window's event sink synchronously on the calling
// thread (the sink only posts a message, so the call returns at once). Tests
// read pixels, wait for frames and write PNG files.
//
// Threading: every member function may be called from any thread. One mutex
// guards the window table; sinks are called with it released. DestroyWindow()
// waits for sink calls already in flight for that window on other threads,
// so after it returns the sink is never called again; a sink may destroy its
// own window while it handles an event.
#ifndef PLATFORM_DISPLAY_MEMORY_MEMORY_DISPLAY_H
#define PLATFORM_DISPLAY_MEMORY_MEMORY_DISPLAY_H

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Display.h"

namespace display {

// What a test can see of one window.
struct MemoryWindowInfo {
  WindowId id = 0;
  std::string title;
  int32_t x = 0, y = 0, width = 0, height = 0;  // content area, screen coordinates
  WindowKind kind = WindowKind::kNormal;
  bool resizable = true;
  bool closable = true;
  bool shown = false;
  bool active = false;
  WindowId modalParent = 0;  // see SetModalParent()
  int64_t framesPresented = 0;
};

class MemoryDisplay : public Display {
 public:
  explicit MemoryDisplay(int32_t screenWidth = 1024, int32_t screenHeight = 768);
  ~MemoryDisplay() override;

  MemoryDisplay(const MemoryDisplay &) = delete;
  MemoryDisplay &operator=(const MemoryDisplay &) = delete;

  // Display
  void SetApplicationName(const std::string &signature) override;
  WindowId CreateWindow(const WindowSpec &windowSpec, EventSink *sink) override;
  void DestroyWindow(WindowId window) override;
  void SetWindowTitle(WindowId window, const std::string &title) override;
  void SetWindowFrame(WindowId window, int32_t x, int32_t y, int32_t width,
                      int32_t height) override;
  void SetWindowSizeLimits(WindowId window, int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                           int32_t maxHeight) override;
  // Showing a window also activates it, as a window manager would; a
  // pop-up (kPopUp) is shown without taking the activation. Hiding the
  // active window deactivates it.
  void ShowWindow(WindowId window, bool show) override;
  // Activates the window and deactivates the previously active one; both
  // receive their kActivated / kDeactivated event.
  void ActivateWindow(WindowId window) override;
  // Only records the parent (MemoryWindowInfo::modalParent): clicks and
  // activation are injected by the test as it means them.
  void SetModalParent(WindowId window, WindowId parent) override;
  void PresentFrame(WindowId window, const uint32_t *pixels, int32_t width, int32_t height,
                    int32_t strideBytes) override;
  void SetWindowIcon(WindowId window, const uint32_t *argb32x32) override;
  void SetClipboardText(const std::string &utf8) override;
  // Fails, as a real clipboard does, for a text over kMaxClipboardBytes.
  bool ReadClipboardText(std::string *utf8) override;
  // A primary selection of its own, beside the clipboard.
  void SetPrimaryText(const std::string &utf8) override;
  bool ReadPrimaryText(std::string *utf8) override;
  // Counts the beeps (see BeepCount()).
  void Beep() override;
  void ScreenSize(int32_t *width, int32_t *height) override;
  ScreenArea UsableScreenArea() override;

  // The screen. A new size makes the whole screen usable; a usable area
  // (panels reserving the rest) is kept within the screen.
  void SetScreenSize(int32_t width, int32_t height);
  void SetUsableScreenArea(const ScreenArea &area);

  // Inspection.
  std::string ApplicationName();
  std::vector<MemoryWindowInfo> Windows();
  // The first window with this exact title, or 0.
  WindowId FindWindow(const std::string &title);
  // False when the window does not exist.
  bool GetWindowInfo(WindowId window, MemoryWindowInfo *info);
  bool HasIcon(WindowId window);
  // How often Beep() was called.
  int64_t BeepCount();

  // Frames. A pixel is native-endian ARGB (0xAARRGGBB); Pixel() returns 0
  // outside the last frame or when none was presented yet.
  uint32_t Pixel(WindowId window, int32_t x, int32_t y);
  // Copies the last frame (tightly packed rows). False when there is none.
  bool CopyFrame(WindowId window, std::vector<uint32_t> *pixels, int32_t *width, int32_t *height);
  int64_t FrameCount(WindowId window);
  // Waits until the window has presented more than `count` frames. Returns
  // false on timeout or when the window is destroyed meanwhile.
  bool WaitForFrameCount(WindowId window, int64_t count, int64_t timeoutMicroseconds);
  // Waits for a frame presented after this call.
  bool WaitForNextFrame(WindowId window, int64_t timeoutMicroseconds);
  // Waits until a window with this title exists; returns its id or 0.
  WindowId WaitForWindow(const std::string &title, int64_t timeoutMicroseconds);
  // Writes the last frame as a PNG file. False when there is no frame or
  // the file cannot be written.
  bool WriteFrameToPng(WindowId window, const std::string &path);

  // Input, at window coordinates. Each returns false when the window does
  // not exist (nothing is sent then).
  bool InjectMouseDown(WindowId window, float x, float y, int32_t buttons = kButtonPrimary,
                       int32_t clicks = 1, uint32_t modifiers = 0);
  // buttons: the buttons still held after the release.
  bool InjectMouseUp(WindowId window, float x, float y, int32_t buttons = 0,
                     uint32_t modifiers = 0);
  bool InjectMouseMoved(WindowId window, float x, float y, int32_t buttons = 0);
  bool InjectMouseExited(WindowId window);
  bool InjectWheel(WindowId window, float x, float y, float deltaX, float deltaY,
                   uint32_t modifiers = 0);
  // key: a display::Key or a character's code point; text: the character
  // it stands for. As with a real keyboard, typing a character is a key
  // down plus a text input: the interface kit takes typed characters from
  // InjectTextInput() and reports character keys' downs only as shortcuts
  // (with Command or Control).
  bool InjectKeyDown(WindowId window, int32_t key, const std::string &text = "",
                     uint32_t modifiers = 0, int32_t functionKey = 0);
  bool InjectKeyUp(WindowId window, int32_t key, const std::string &text = "",
                   uint32_t modifiers = 0, int32_t functionKey = 0);
  bool InjectTextInput(WindowId window, const std::string &utf8);
  // A resize or move by the user: the window's frame changes, then the
  // event is sent. The size is clamped to the window's limits.
  bool InjectResize(WindowId window, int32_t width, int32_t height);
  bool InjectMove(WindowId window, int32_t x, int32_t y);
  bool InjectCloseRequest(WindowId window);
  // Activation by the user; deactivates the previously active window.
  bool InjectActivation(WindowId window);
  // Any event; its window field names the target.
  bool Inject(const Event &event);

 private:
  // The clipboard's or the primary selection's text, kept in `kept` (one of the
  // fields below), as a read of the clipboard gives it.
  bool ReadKept(const std::string &kept, std::string *utf8);
  struct WindowState {
    MemoryWindowInfo info;
    WindowSpec limits;
    EventSink *sink = nullptr;
    std::vector<uint32_t> frame;  // tightly packed, frameWidth x frameHeight
    int32_t frameWidth = 0, frameHeight = 0;
    bool hasIcon = false;
    std::vector<std::thread::id> sinkCallers;  // threads inside the sink now
  };

  WindowState *FindLocked(WindowId window);
  // Sends one event to its window's sink; the mutex must not be held.
  bool Deliver(const Event &event);
  // Makes `window` the active one; returns the events to send. Mutex held.
  std::vector<Event> ActivateLocked(WindowId window);
  void DeliverAll(const std::vector<Event> &events);

  std::mutex fMutex;
  std::condition_variable fChanged;  // frames, window table, sink calls
  std::map<WindowId, WindowState> fWindows;
  WindowId fNextId = 1;
  WindowId fActive = 0;
  std::string fApplicationName;
  std::string fClipboard;
  std::string fPrimary;
  int64_t fBeeps = 0;
  int32_t fScreenWidth, fScreenHeight;  // guarded by fMutex
  ScreenArea fUsable;                   // guarded by fMutex
};

}  // namespace display

#endif  // PLATFORM_DISPLAY_MEMORY_MEMORY_DISPLAY_H
