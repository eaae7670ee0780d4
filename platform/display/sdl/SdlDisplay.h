// Real windows through SDL2.
//
// One display thread, started by Open() and ended by the destructor, alone
// calls SDL. Every member function may be called from any thread: it posts
// a request to the display thread (see SdlRequestQueue) and, when it returns
// a value, waits for the answer. The display thread never takes a looper's
// lock; it turns SDL events into display Events and hands them to the
// window's EventSink.
//
// Windows are known by SDL's window id. Events are routed through a table of
// sinks keyed by that id (events of a destroyed window still arrive and are
// dropped). The sink table's mutex is held while a sink runs, so once
// DestroyWindow() has removed the sink it is never called again.
//
// Until SetApplicationName() is called, windows take their class from the
// program's own resources (its signature), and every window starts with the
// program's icon from them.
//
// Frames: PresentFrame() copies the pixels into the window's pending frame
// under fFrameMutex and queues at most one present request per window. The
// display thread keeps the last frame it showed to repaint exposed windows
// without asking the window's thread.
//
// Dialogs and focus: a kModal window is marked as a dialog for window
// managers (X11WindowRoles.h). While a dialog of a window is shown, a click
// in that window or its activation raises and activates the dialog. Where no
// window manager runs, the backend hands out the keyboard focus itself: a
// click gives it to the window clicked, and when a window goes away leaving
// the focus with no window, it goes to that window's parent (a dialog's) or
// else to the window that had it last.
//
// Clipboard: on X11 the clipboard is read through a connection of the
// backend's own (X11Connection.h), which takes texts of any size up to
// kMaxClipboardBytes, sent in one piece or in many; elsewhere through SDL.
// The primary selection likewise.
// Beep() rings the X bell on that connection.
//
// Only one SdlDisplay exists at a time in a process (SDL is process-wide).
#ifndef PLATFORM_DISPLAY_SDL_SDLDISPLAY_H
#define PLATFORM_DISPLAY_SDL_SDLDISPLAY_H

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/sdl/SdlInputEvents.h"
#include "platform/display/sdl/SdlRequestQueue.h"
#include "platform/display/sdl/X11Connection.h"

union SDL_Event;
struct SDL_Window;
struct SDL_WindowEvent;

namespace display {

class SdlDisplay : public Display {
 public:
  // Starts the display thread and opens the screen. Returns nullptr and one
  // line in *error when no real screen can be opened (no DISPLAY, SDL fails,
  // or SDL would only draw off screen).
  static std::unique_ptr<SdlDisplay> Open(std::string *error);

  // Destroys the windows that are left and ends the display thread.
  ~SdlDisplay() override;

  SdlDisplay(const SdlDisplay &) = delete;
  SdlDisplay &operator=(const SdlDisplay &) = delete;

  void SetApplicationName(const std::string &signature) override;
  WindowId CreateWindow(const WindowSpec &windowSpec, EventSink *sink) override;
  void DestroyWindow(WindowId window) override;
  void SetWindowTitle(WindowId window, const std::string &title) override;
  void SetWindowFrame(WindowId window, int32_t x, int32_t y, int32_t width,
                      int32_t height) override;
  void SetWindowSizeLimits(WindowId window, int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                           int32_t maxHeight) override;
  void ShowWindow(WindowId window, bool show) override;
  void ActivateWindow(WindowId window) override;
  void SetModalParent(WindowId window, WindowId parent) override;
  void PresentFrame(WindowId window, const uint32_t *pixels, int32_t width, int32_t height,
                    int32_t strideBytes) override;
  void SetWindowIcon(WindowId window, const uint32_t *argb32x32) override;
  void SetClipboardText(const std::string &utf8) override;
  bool ReadClipboardText(std::string *utf8) override;
  void SetPrimaryText(const std::string &utf8) override;
  bool ReadPrimaryText(std::string *utf8) override;
  void Beep() override;
  void ScreenSize(int32_t *width, int32_t *height) override;
  ScreenArea UsableScreenArea() override;

 private:
  // The clipboard's or the primary selection's text (ReadClipboardText()).
  bool ReadSelectionText(X11Connection::Selection which, std::string *utf8);
  // A frame waiting for the display thread. Guarded by fFrameMutex.
  struct PendingFrame {
    std::vector<uint32_t> pixels;  // width * height, rows packed
    int32_t width = 0, height = 0;
    bool queued = false;  // a present request for it is on its way
  };

  // What the display thread knows of a window. Display thread only.
  struct NativeWindow {
    SDL_Window *window = nullptr;
    bool closable = true;
    bool popUp = false;              // a menu: shown and hidden without taking the focus
    bool modal = false;              // a dialog (WindowKind::kModal)
    WindowId modalParent = 0;        // the window a dialog belongs to, or 0
    bool wantShown = false;          // ShowWindow(true) was asked
    bool shown = false;              // mapped on screen
    bool activateWhenShown = false;  // ActivateWindow() came before the first frame
    std::vector<uint32_t> frame;     // the last frame presented, for repaints
    int32_t frameWidth = 0, frameHeight = 0;
    int32_t width = 0, height = 0;  // content size last reported or set
    int32_t x = 0, y = 0;           // content position last reported or set
  };

  SdlDisplay();

  // Display thread: initialises SDL, tells Open() how that went (an empty
  // text for success), then handles events and requests until
  // fQuitRequested.
  void Run(std::promise<std::string> started);
  bool StartSdl(std::string *error);
  void StopSdl();
  void HandleSdlEvent(const SDL_Event &event);
  void HandleWindowEvent(const SDL_WindowEvent &event);
  void RunRequests();
  void Deliver(const Event &event);

  // Posts work to the display thread; Call also waits for its result (and
  // runs it at once when already on the display thread).
  void Post(SdlRequestQueue::Request request);
  template <typename Result, typename Work>
  Result Call(Work work);
  bool OnDisplayThread() const;

  // Display thread helpers.
  WindowId CreateNativeWindow(const WindowSpec &windowSpec, EventSink *sink);
  void DestroyNativeWindow(WindowId id);
  NativeWindow *FindWindow(WindowId id);
  void TakePendingFrame(WindowId id);
  void ShowIfReady(NativeWindow *native);
  void Raise(NativeWindow *native);
  void HandleClick(WindowId id);
  void HandleFocusGained(WindowId id);
  // The shown dialog that stands in front of a window (a dialog's own
  // dialog before the dialog), or nullptr when none does.
  NativeWindow *FrontDialogOf(WindowId id);
  // After a window has gone: see "Dialogs and focus" above.
  void ReturnFocus(WindowId preferred);
  void ForgetFocus(WindowId id);
  void DeliverCloseRequest(const NativeWindow &native, WindowId id);
  void Repaint(NativeWindow *native);
  static void ApplyIcon(SDL_Window *window, const uint32_t *argb32x32);

  SdlRequestQueue fRequests;
  uint32_t fWakeEventType = 0;  // written before the thread accepts requests
  std::thread fThread;
  std::thread::id fThreadId;    // written by the thread before it accepts requests
  bool fQuitRequested = false;  // display thread only

  std::string fApplicationName;               // display thread only
  std::vector<uint32_t> fProgramIcon;         // 32 x 32 ARGB or empty; set before the thread starts
  std::map<WindowId, NativeWindow> fWindows;  // display thread only
  InputState fInput;                          // display thread only
  std::vector<WindowId> fFocusOrder;          // display thread only; last focused at the back

  // Held while a sink runs. Recursive: a sink may destroy its own window
  // on the display thread. Lock order: a running sink may take fFrameMutex
  // or the request queue's mutex (by presenting or posting); nothing takes
  // fSinkMutex while holding either.
  std::recursive_mutex fSinkMutex;
  std::map<WindowId, EventSink *> fSinks;  // guarded by fSinkMutex

  X11Connection fX11;  // opened by the display thread at start on X11; thread-safe

  std::mutex fFrameMutex;
  std::map<WindowId, PendingFrame> fPendingFrames;  // guarded by fFrameMutex; live windows only
};

// The screen, for a program to install as its display: SdlDisplay::Open().
std::unique_ptr<Display> OpenSdlDisplay(std::string *error);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_SDLDISPLAY_H
