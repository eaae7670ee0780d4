/*
 * Runs SDL and its native windows on one display thread, which Open() starts and the destructor
 * ends. Other threads hand it closures through Post(), or through Call() when they need the
 * answer, and a user event pushed to SDL wakes its loop. The window table and the focus order are
 * touched on that thread alone and need no lock, while sinks and pending frames have a mutex each.
 * Input goes from HandleSdlEvent() through Deliver() to the window's sink. Pixels go the other
 * way: PresentFrame() copies them, TakePendingFrame() swaps them in and Repaint() draws them.
 */
#include "platform/display/sdl/SdlDisplay.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <future>
#include <utility>

#include "platform/display/sdl/ProgramIdentity.h"
#include "platform/display/sdl/SdlInputEvents.h"
#include "platform/display/sdl/X11PopUpMapping.h"
#include "platform/display/sdl/X11ServerProbe.h"
#include "platform/display/sdl/X11WindowClass.h"
#include "platform/display/sdl/X11WindowName.h"
#include "platform/display/sdl/X11WindowRoles.h"

namespace display {

namespace {

// Set while an SdlDisplay exists: SDL is process-wide, so there is one.
std::atomic<bool> gDisplayOpen{false};

const char *const kErrorPrefix = "cannot open a display: ";

// Why DISPLAY cannot be used, or "" when it can, or when a Wayland display
// or a driver the user chose (SDL_VIDEODRIVER) may serve instead: the one
// line the user sees, naming the display.
std::string X11DisplayFault() {
  const char *x11 = std::getenv("DISPLAY");
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  const char *chosen = std::getenv("SDL_VIDEODRIVER");
  // These two tests come before the probe, so an X server that does not answer is no fault when
  // something else may serve. An empty variable counts as unset throughout.
  if (wayland != nullptr && *wayland != '\0') return std::string();
  if (chosen != nullptr && *chosen != '\0') return std::string();
  if (x11 == nullptr || *x11 == '\0') return "DISPLAY is not set";
  if (X11ServerAnswers(x11)) return std::string();
  return std::string("no X server answers at DISPLAY \"") + x11 + "\"";
}

// SDL_VIDEODRIVER alone is not enough here: without DISPLAY or WAYLAND_DISPLAY, Open() refuses
// before SDL is started.
bool HasScreenEnvironment() {
  const char *x11 = std::getenv("DISPLAY");
  const char *wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// SDL's "offscreen" and "dummy" drivers start without any screen, so a successful SDL_Init() alone
// proves nothing. Null, when no driver is running, also gives false.
bool IsScreenDriver(const char *driver) {
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

// SDL fell back to a driver without a screen although DISPLAY names an X
// server and the user chose no driver: ask for X11 itself a few times, since
// a server still busy starting (or under heavy load) can refuse the first
// connection. Returns the driver now in use, or null with X11's own reason.
const char *RetryX11(std::string *reason) {
  constexpr int kAttempts = 5;
  constexpr Uint32 kPauseMs = 200;
  const char *x11 = std::getenv("DISPLAY");
  const char *chosen = std::getenv("SDL_VIDEODRIVER");
  // Returns without touching `reason`, so StartSdl() adds no X11 part to its message when X11 was
  // not tried.
  if (x11 == nullptr || *x11 == '\0' || (chosen != nullptr && *chosen != '\0')) return nullptr;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The fallback driver has to be shut down before another can be started. The pause comes
    // before each attempt, so five failures cost at least 5 * 200 ms = 1 second, and `reason`
    // keeps the last one's error.
    SDL_VideoQuit();
    SDL_Delay(kPauseMs);
    if (SDL_VideoInit("x11") == 0) return SDL_GetCurrentVideoDriver();
    *reason = SDL_GetError();
  }
  return nullptr;
}

Uint32 SdlWindowFlags(const WindowSpec &windowSpec) {
  // Windows start hidden whatever their kind; ShowIfReady() maps them once a frame is there.
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (windowSpec.resizable) flags |= SDL_WINDOW_RESIZABLE;
  switch (windowSpec.kind) {
    case WindowKind::kNormal:
      break;
    case WindowKind::kPopUp:
      flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_POPUP_MENU |
               SDL_WINDOW_SKIP_TASKBAR;
      break;
    case WindowKind::kModal:
      flags |= SDL_WINDOW_ALWAYS_ON_TOP;
      break;
  }
  return flags;
}

int32_t AtLeastOne(int32_t value) {
  return value < 1 ? 1 : value;
}

}  // namespace

SdlDisplay::SdlDisplay()
    : fRequests([this] {
        // Runs on whichever thread posts a request, which is allowed because SDL_PushEvent() is
        // thread-safe. fWakeEventType is read at that moment, not at construction, since
        // StartSdl() registers it later. SDL returns 1 when the event was queued, and 0 or a
        // negative value when it was filtered out or failed.
        SDL_Event wake;
        SDL_zero(wake);
        wake.type = fWakeEventType;
        return SDL_PushEvent(&wake) == 1;
      }) {}

std::unique_ptr<SdlDisplay> SdlDisplay::Open(std::string *error) {
  std::string reason;
  if (!HasScreenEnvironment()) {
    reason = std::string(kErrorPrefix) + "DISPLAY is not set";
  } else if (const std::string fault = X11DisplayFault(); !fault.empty()) {
    reason = std::string(kErrorPrefix) + fault;
  } else if (gDisplayOpen.exchange(true)) {
    // The exchange left the flag true for the display that exists. Returning before an SdlDisplay
    // is constructed matters, because the destructor would clear the flag.
    reason = std::string(kErrorPrefix) + "this program has one open already";
  }
  if (!reason.empty()) {
    if (error != nullptr) *error = reason;
    return nullptr;
  }

  std::unique_ptr<SdlDisplay> display(new SdlDisplay());
  ProgramIdentity identity = ReadProgramIdentity();
  // Set before the thread starts, so they need no lock; from then on the display thread owns them.
  display->fApplicationName = std::move(identity.signature);
  display->fProgramIcon = std::move(identity.icon);
  std::promise<std::string> started;
  std::future<std::string> startResult = started.get_future();
  display->fThread = std::thread(&SdlDisplay::Run, display.get(), std::move(started));
  // Blocks until StartSdl() has succeeded or failed on the new thread. An empty string means
  // success, so a display is handed out only once it accepts requests.
  reason = startResult.get();
  if (reason.empty()) return display;

  display->fThread.join();  // Run has returned after failing to start
  // With the thread joined, the destructor posts no quit request, which nobody would run, and just
  // clears gDisplayOpen so that a later Open() can try again.
  display.reset();
  if (error != nullptr) *error = reason;
  return nullptr;
}

SdlDisplay::~SdlDisplay() {
  if (fThread.joinable()) {
    // The flag is set by a request, so the loop's own thread both writes and reads it. The
    // destructor must run on another thread, since a thread cannot join itself.
    Post([this] { fQuitRequested = true; });
    fThread.join();
  }
  gDisplayOpen = false;
}

// ---- The display thread ----

void SdlDisplay::Run(std::promise<std::string> started) {
  // Written before the promise is fulfilled, so Open() and the threads that get the display from
  // it see the value without a lock.
  fThreadId = std::this_thread::get_id();
  std::string error;
  if (!StartSdl(&error)) {
    started.set_value(error);
    return;
  }
  started.set_value(std::string());

  // Tested again after an event has been handled, so requests taken in the same batch as the quit
  // request still run.
  while (!fQuitRequested) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) {
      SDL_Delay(10);  // an error from the event queue: do not spin on it
      continue;
    }
    HandleSdlEvent(event);
  }
  StopSdl();
}

bool SdlDisplay::StartSdl(std::string *error) {
  // Before SDL_Init: the locale makes Xlib accept UTF-8 titles; the hints
  // keep SDL from quitting or installing signal handlers on its own, and make
  // it present through plain X11 images instead of software OpenGL. A click
  // that activates a window is still a click.
  std::setlocale(LC_ALL, "");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL_MAIN_HANDLED keeps SDL from replacing main(), and SDL then expects this call before
  // SDL_Init().
  SDL_SetMainReady();
  InstallX11ErrorHandler();  // what SDL keeps as the handler to pass on to and put back
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *error = kErrorPrefix + std::string(SDL_GetError());
    SDL_Quit();
    return false;
  }
  const char *driver = SDL_GetCurrentVideoDriver();
  std::string x11Reason;
  if (!IsScreenDriver(driver)) driver = RetryX11(&x11Reason);
  if (!IsScreenDriver(driver)) {
    *error = kErrorPrefix + std::string("no screen, only SDL's off-screen driver");
    if (!x11Reason.empty()) *error += " (X11: " + x11Reason + ")";
    SDL_Quit();
    return false;
  }
  if (std::strcmp(driver, "x11") == 0) {
    // Installed a second time because SDL's X11 driver sets a handler of its own while it starts.
    InstallX11ErrorHandler();
    fX11.Open();  // without it the clipboard is read through SDL
  }
  // Must be done before Open() returns, because a posted request wakes the loop with this event
  // type. SDL answers with the largest Uint32 when no event number is free.
  fWakeEventType = SDL_RegisterEvents(1);
  if (fWakeEventType == static_cast<Uint32>(-1)) {
    *error = kErrorPrefix + std::string("SDL has no user event left");
    SDL_Quit();
    return false;
  }
  SDL_StartTextInput();
  return true;
}

void SdlDisplay::StopSdl() {
  {
    // The sinks go first, so nothing is delivered during the teardown. With the pending frames
    // gone too, PresentFrame() finds no entry and returns. The windows must be destroyed before
    // SDL_Quit().
    std::lock_guard<std::recursive_mutex> lock(fSinkMutex);
    fSinks.clear();
  }
  {
    std::lock_guard<std::mutex> lock(fFrameMutex);
    fPendingFrames.clear();
  }
  for (auto &entry : fWindows) SDL_DestroyWindow(entry.second.window);
  fWindows.clear();
  SDL_Quit();
}

void SdlDisplay::HandleSdlEvent(const SDL_Event &sdlEvent) {
  // The number is handed out at run time, so it cannot be a case label.
  if (sdlEvent.type == fWakeEventType) {
    RunRequests();
    return;
  }
  if (sdlEvent.type == SDL_WINDOWEVENT) {
    HandleWindowEvent(sdlEvent.window);
    return;
  }
  // Focus is settled before the click is delivered. The click still reaches its own window, even
  // when a dialog in front of it is raised instead.
  if (sdlEvent.type == SDL_MOUSEBUTTONDOWN) HandleClick(sdlEvent.button.windowID);
  Event event;
  if (TranslateInputEvent(sdlEvent, &fInput, &event)) Deliver(event);
}

void SdlDisplay::HandleWindowEvent(const SDL_WindowEvent &windowEvent) {
  // An event can still be queued for a window that has been destroyed; it finds no entry and is
  // dropped.
  NativeWindow *native = FindWindow(windowEvent.windowID);
  if (native == nullptr) return;
  Event event;
  event.window = windowEvent.windowID;
  switch (windowEvent.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      Repaint(native);
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Repaint(native);
      // SDL also reports sizes the program set itself. SetWindowFrame() has stored them already,
      // so after a change to 300 x 200 the echo matches and the window is repainted without a
      // kResized event; a resize by the user differs and is sent on.
      if (windowEvent.data1 == native->width && windowEvent.data2 == native->height) return;
      native->width = windowEvent.data1;
      native->height = windowEvent.data2;
      event.type = EventType::kResized;
      event.width = native->width;
      event.height = native->height;
      break;
    case SDL_WINDOWEVENT_MOVED:
      // As with the size, a position that SetWindowFrame() stored comes back equal and is not
      // reported as a move.
      if (windowEvent.data1 == native->x && windowEvent.data2 == native->y) return;
      native->x = windowEvent.data1;
      native->y = windowEvent.data2;
      event.type = EventType::kMoved;
      event.x = static_cast<float>(native->x);
      event.y = static_cast<float>(native->y);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      DeliverCloseRequest(*native, windowEvent.windowID);
      return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      event.type = EventType::kActivated;
      // The window hears of its activation first; then the focus may move on to the dialog that
      // blocks it.
      Deliver(event);
      HandleFocusGained(windowEvent.windowID);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      event.type = EventType::kDeactivated;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      event.type = EventType::kMouseExited;
      break;
    default:
      return;
  }
  Deliver(event);
}

void SdlDisplay::DeliverCloseRequest(const NativeWindow &native, WindowId id) {
  Event event;
  event.window = id;
  // Tested before `closable`, so a dialog's close box works as Escape even for a window marked as
  // not closable.
  if (native.modal) {
    // A dialog's close box cancels it, as Escape does.
    event.key = kKeyEscape;
    event.text = std::string(1, static_cast<char>(kKeyEscape));
    event.type = EventType::kKeyDown;
    Deliver(event);
    event.type = EventType::kKeyUp;
    Deliver(event);
    return;
  }
  if (!native.closable) return;
  event.type = EventType::kCloseRequested;
  Deliver(event);
}

void SdlDisplay::RunRequests() {
  // Called from the event loop, so requests may use SDL and fWindows without a lock.
  for (SdlRequestQueue::Request &request : fRequests.TakeAll()) request();
}

void SdlDisplay::Deliver(const Event &event) {
  // The lock is held during the sink call, which is what makes DestroyWindow() on another thread
  // wait for it. It is recursive so that a sink may destroy its own window from inside the call;
  // the map entry is not used again afterwards.
  std::lock_guard<std::recursive_mutex> lock(fSinkMutex);
  auto found = fSinks.find(event.window);
  if (found != fSinks.end()) found->second->HandleDisplayEvent(event);
}

// ---- Requests ----

void SdlDisplay::Post(SdlRequestQueue::Request request) {
  fRequests.Post(std::move(request));
}

// Runs the work on the display thread and returns its result. On that thread itself it runs
// directly, because waiting there would block the very loop that has to answer. From other threads
// the loop must still be running, or no answer comes.
template <typename Result, typename Work>
Result SdlDisplay::Call(Work work) {
  if (OnDisplayThread()) return work();
  std::promise<Result> promise;
  std::future<Result> answer = promise.get_future();
  // Capturing locals by reference is sound here because the caller stays in answer.get() until the
  // promise is set.
  Post([&promise, &work] { promise.set_value(work()); });
  return answer.get();
}

bool SdlDisplay::OnDisplayThread() const {
  return std::this_thread::get_id() == fThreadId;
}

SdlDisplay::NativeWindow *SdlDisplay::FindWindow(WindowId id) {
  auto found = fWindows.find(id);
  return found == fWindows.end() ? nullptr : &found->second;
}

void SdlDisplay::SetApplicationName(const std::string &signature) {
  // The text is copied into the request, since the caller's string may be gone when it runs.
  // Windows created later take the name from fApplicationName.
  Post([this, signature] {
    fApplicationName = signature;
    for (auto &entry : fWindows) SetX11WindowClass(entry.second.window, signature);
  });
}

WindowId SdlDisplay::CreateWindow(const WindowSpec &windowSpec, EventSink *sink) {
  return Call<WindowId>([&] { return CreateNativeWindow(windowSpec, sink); });
}

WindowId SdlDisplay::CreateNativeWindow(const WindowSpec &windowSpec, EventSink *sink) {
  const int32_t width = AtLeastOne(windowSpec.width);
  const int32_t height = AtLeastOne(windowSpec.height);
  SDL_Window *window = SDL_CreateWindow(windowSpec.title.c_str(), windowSpec.x, windowSpec.y, width,
                                        height, SdlWindowFlags(windowSpec));
  // SDL gives no window the id 0, so 0 can stand for failure.
  if (window == nullptr) return 0;
  if (windowSpec.resizable) {
    SDL_SetWindowMinimumSize(window, AtLeastOne(windowSpec.minWidth),
                             AtLeastOne(windowSpec.minHeight));
    SDL_SetWindowMaximumSize(window, AtLeastOne(windowSpec.maxWidth),
                             AtLeastOne(windowSpec.maxHeight));
  }
  // Class, name, icon and role are set while the window is still hidden, so a window manager finds
  // them when it first appears.
  SetX11WindowClass(window, fApplicationName);
  SetX11WindowName(window, windowSpec.title);
  if (!fProgramIcon.empty()) ApplyIcon(window, fProgramIcon.data());
  if (windowSpec.kind == WindowKind::kModal) {
    // The parent is not known yet; SetModalParent() marks the dialog again with it.
    MarkX11Dialog(window, nullptr);
  } else if (windowSpec.kind == WindowKind::kNormal) {
    ClearX11TransientFor(window);
  }

  const WindowId id = SDL_GetWindowID(window);
  NativeWindow native;
  native.window = window;
  native.closable = windowSpec.closable;
  native.popUp = windowSpec.kind == WindowKind::kPopUp;
  native.modal = windowSpec.kind == WindowKind::kModal;
  native.width = width;
  native.height = height;
  native.x = windowSpec.x;
  native.y = windowSpec.y;
  fWindows[id] = std::move(native);
  {
    std::lock_guard<std::mutex> lock(fFrameMutex);
    // The entry is what allows PresentFrame() to accept pixels for this id. It exists before the
    // id is returned, so the first frame cannot come too early.
    fPendingFrames[id] = PendingFrame();
  }
  std::lock_guard<std::recursive_mutex> lock(fSinkMutex);
  // Events for the new window cannot overtake this, since the thread that would deliver them is
  // the one running here. The sink has to stay alive until DestroyWindow() returns.
  fSinks[id] = sink;
  return id;
}

void SdlDisplay::DestroyWindow(WindowId window) {
  {
    // Waits for a sink call in progress; afterwards the sink is never called.
    std::lock_guard<std::recursive_mutex> lock(fSinkMutex);
    fSinks.erase(window);
  }
  {
    std::lock_guard<std::mutex> lock(fFrameMutex);
    // A TakePendingFrame() request still in the queue finds no entry and does nothing.
    fPendingFrames.erase(window);
  }
  Post([this, window] { DestroyNativeWindow(window); });
}

void SdlDisplay::DestroyNativeWindow(WindowId id) {
  NativeWindow *native = FindWindow(id);
  if (native == nullptr) return;
  // Both values are read before the erase, after which `native` points to nothing. A pop-up does
  // not take the focus, so it has none to give back.
  const bool hadFocusToGive = native->shown && !native->popUp;
  const WindowId parent = native->modalParent;
  SDL_DestroyWindow(native->window);
  fWindows.erase(id);
  ForgetFocus(id);
  // Comes last, when the window is out of both the table and the focus order and cannot be chosen
  // again.
  if (hadFocusToGive) ReturnFocus(parent);
}

void SdlDisplay::SetWindowTitle(WindowId window, const std::string &title) {
  Post([this, window, title] {
    if (NativeWindow *native = FindWindow(window)) {
      SDL_SetWindowTitle(native->window, title.c_str());
      SetX11WindowName(native->window, title);
    }
  });
}

void SdlDisplay::SetWindowFrame(WindowId window, int32_t x, int32_t y, int32_t width,
                                int32_t height) {
  Post([this, window, x, y, width, height] {
    NativeWindow *native = FindWindow(window);
    if (native == nullptr) return;
    // Stored before SDL is told, so that HandleWindowEvent() recognises the resulting events as
    // the program's own change.
    native->x = x;
    native->y = y;
    native->width = AtLeastOne(width);
    native->height = AtLeastOne(height);
    SDL_SetWindowPosition(native->window, x, y);
    SDL_SetWindowSize(native->window, native->width, native->height);
  });
}

void SdlDisplay::SetWindowSizeLimits(WindowId window, int32_t minWidth, int32_t minHeight,
                                     int32_t maxWidth, int32_t maxHeight) {
  Post([this, window, minWidth, minHeight, maxWidth, maxHeight] {
    NativeWindow *native = FindWindow(window);
    if (native == nullptr) return;
    SDL_SetWindowMinimumSize(native->window, AtLeastOne(minWidth), AtLeastOne(minHeight));
    SDL_SetWindowMaximumSize(native->window, AtLeastOne(maxWidth), AtLeastOne(maxHeight));
  });
}

void SdlDisplay::ShowWindow(WindowId window, bool show) {
  Post([this, window, show] {
    NativeWindow *native = FindWindow(window);
    if (native == nullptr) return;
    // Remembered even if nothing can be shown yet: the first frame then shows the window, and a
    // hide that comes before it cancels the show.
    native->wantShown = show;
    if (show) {
      ShowIfReady(native);
    } else if (native->shown) {
      // Pop-ups try the direct X11 way first; SDL hides the window when that returns false, as it
      // does for the other kinds.
      if (!native->popUp || !UnmapX11PopUp(native->window)) SDL_HideWindow(native->window);
      // Cleared before the focus is handed on, because ReturnFocus() and FrontDialogOf() pass over
      // windows that are not shown.
      native->shown = false;
      if (!native->popUp) {
        ForgetFocus(window);
        ReturnFocus(native->modalParent);
      }
    }
  });
}

void SdlDisplay::ShowIfReady(NativeWindow *native) {
  // A window appears only with its first frame, so it never shows black.
  if (!native->wantShown || native->shown || native->frame.empty()) return;
  if (!native->popUp || !MapX11PopUp(native->window)) SDL_ShowWindow(native->window);
  // Has to be set before Repaint(), which draws nothing for a window that is not shown.
  native->shown = true;
  Repaint(native);
  // Carries out an ActivateWindow() that came while the window was still hidden.
  if (native->activateWhenShown) Raise(native);
}

void SdlDisplay::Raise(NativeWindow *native) {
  native->activateWhenShown = false;
  if (native->popUp) return;  // a menu never takes the focus from its window
  SDL_RaiseWindow(native->window);
  SDL_SetWindowInputFocus(native->window);
}

void SdlDisplay::ActivateWindow(WindowId window) {
  Post([this, window] {
    NativeWindow *native = FindWindow(window);
    if (native == nullptr) return;
    // A window blocked by its dialog is activated through the dialog.
    if (NativeWindow *dialog = FrontDialogOf(window)) native = dialog;
    if (native->shown) {
      Raise(native);
    } else {
      native->activateWhenShown = true;  // X refuses focus to unmapped windows
    }
  });
}

void SdlDisplay::SetModalParent(WindowId window, WindowId parent) {
  Post([this, window, parent] {
    NativeWindow *native = FindWindow(window);
    // Only windows created as kModal can have a parent, and not themselves. An unknown parent is
    // stored as 0, which leaves the dialog blocking no window.
    if (native == nullptr || !native->modal || parent == window) return;
    NativeWindow *parentNative = FindWindow(parent);
    native->modalParent = parentNative != nullptr ? parent : 0;
    MarkX11Dialog(native->window, parentNative != nullptr ? parentNative->window : nullptr);
  });
}

// Finds the last shown dialog in the chain starting at `id`, or null if nothing blocks the window.
// If dialog 2 belongs to window 1 and dialog 3 to dialog 2, a call for 1 steps to 2, then to 3,
// finds no further one and returns 3. A hidden dialog ends the chain.
SdlDisplay::NativeWindow *SdlDisplay::FrontDialogOf(WindowId id) {
  NativeWindow *front = nullptr;
  // Each step goes one dialog further; a chain is at most as long as the
  // table, which also ends a cycle of parents.
  for (size_t step = 0; step < fWindows.size(); ++step) {
    NativeWindow *dialog = nullptr;
    for (auto &entry : fWindows) {
      if (entry.second.modal && entry.second.shown && entry.second.modalParent == id) {
        dialog = &entry.second;
        id = entry.first;
        break;
      }
    }
    if (dialog == nullptr) break;
    front = dialog;
  }
  return front;
}

void SdlDisplay::HandleClick(WindowId id) {
  NativeWindow *native = FindWindow(id);
  if (native == nullptr || native->popUp) return;
  if (NativeWindow *dialog = FrontDialogOf(id)) {
    Raise(dialog);
  } else if (!X11WindowManagerRunning(native->window)) {
    // Without a window manager nobody gives a clicked window the keyboard focus, so it is done
    // here.
    FocusX11Window(native->window);
  }
}

void SdlDisplay::HandleFocusGained(WindowId id) {
  // Removing the id before appending it keeps each window in the list once, the latest at the end:
  // with 1, 2, 3 in the list, a focus on 1 gives 2, 3, 1.
  ForgetFocus(id);
  fFocusOrder.push_back(id);
  if (NativeWindow *dialog = FrontDialogOf(id)) Raise(dialog);
}

void SdlDisplay::ForgetFocus(WindowId id) {
  fFocusOrder.erase(std::remove(fFocusOrder.begin(), fFocusOrder.end(), id), fFocusOrder.end());
}

void SdlDisplay::ReturnFocus(WindowId preferred) {
  NativeWindow *target = FindWindow(preferred);
  if (target == nullptr || !target->shown) {
    target = nullptr;
    // Walks from the most recent focus back to the first window that is still shown: with 4, 7, 9
    // in the list and 9 hidden, the focus goes to 7. `preferred` follows the choice because the
    // dialog lookup below starts from it.
    for (auto last = fFocusOrder.rbegin(); last != fFocusOrder.rend() && target == nullptr;
         ++last) {
      NativeWindow *candidate = FindWindow(*last);
      if (candidate != nullptr && candidate->shown && !candidate->popUp) {
        target = candidate;
        preferred = *last;
      }
    }
  }
  if (target == nullptr) return;
  if (NativeWindow *dialog = FrontDialogOf(preferred)) target = dialog;
  // A window manager gives the focus on by itself; and a focus that went
  // to some window (of this program or another) stays there.
  if (X11WindowManagerRunning(target->window) || !X11FocusUnowned(target->window)) return;
  FocusX11Window(target->window);
}

// Copies the pixels, so the caller may reuse its buffer at once, and does not wait for the display
// thread. Frames that arrive faster than they are drawn replace each other: of three presented
// before the request runs, the third is shown and one request serves them all.
void SdlDisplay::PresentFrame(WindowId window, const uint32_t *pixels, int32_t width,
                              int32_t height, int32_t strideBytes) {
  if (pixels == nullptr || width <= 0 || height <= 0 ||
      strideBytes < width * static_cast<int32_t>(sizeof(uint32_t))) {
    return;
  }
  bool needsRequest = false;
  {
    std::lock_guard<std::mutex> lock(fFrameMutex);
    auto found = fPendingFrames.find(window);
    if (found == fPendingFrames.end()) return;
    PendingFrame &pending = found->second;
    pending.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto *source = reinterpret_cast<const unsigned char *>(pixels);
    for (int32_t row = 0; row < height; ++row) {
      std::memcpy(&pending.pixels[static_cast<size_t>(row) * static_cast<size_t>(width)],
                  source + static_cast<size_t>(row) * static_cast<size_t>(strideBytes),
                  static_cast<size_t>(width) * sizeof(uint32_t));
    }
    pending.width = width;
    pending.height = height;
    // `queued` is true from here until TakePendingFrame() takes the frame, and meanwhile no second
    // request is posted.
    needsRequest = !pending.queued;
    pending.queued = true;
  }
  if (needsRequest) Post([this, window] { TakePendingFrame(window); });
}

void SdlDisplay::TakePendingFrame(WindowId id) {
  NativeWindow *native = FindWindow(id);
  if (native == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(fFrameMutex);
    auto found = fPendingFrames.find(id);
    if (found == fPendingFrames.end() || !found->second.queued) return;
    PendingFrame &pending = found->second;
    // Swapping hands the old buffer back for the next frame's copy.
    native->frame.swap(pending.pixels);
    native->frameWidth = pending.width;
    native->frameHeight = pending.height;
    // From now on the next PresentFrame() posts a request again.
    pending.queued = false;
  }
  if (native->shown) {
    Repaint(native);
  } else {
    // This may be the first frame, the one a requested show has been waiting for.
    ShowIfReady(native);
  }
}

void SdlDisplay::Repaint(NativeWindow *native) {
  // The frame is kept after drawing, so an exposed window can be repaired without asking the
  // program for new pixels.
  if (!native->shown || native->frame.empty()) return;
  // The window surface changes when the window is resized: fetch it anew.
  SDL_Surface *target = SDL_GetWindowSurface(native->window);
  if (target == nullptr) return;
  // SDL wraps the frame's memory without copying it, so this surface must be freed before the
  // frame is swapped or resized.
  SDL_Surface *source = SDL_CreateRGBSurfaceWithFormatFrom(
      native->frame.data(), native->frameWidth, native->frameHeight, 32,
      native->frameWidth * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888);
  if (source == nullptr) return;
  // Copies the pixels as they are; otherwise SDL would blend them by their alpha with what the
  // window surface held before.
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  // If a window grows from 300 to 400 pixels in width while its frame is still 300 wide, the 100
  // columns at the right get this fill. A frame larger than the window is clipped by the blit.
  if (native->frameWidth < target->w || native->frameHeight < target->h) {
    // Until the window's next frame arrives, show the panel colour beyond it.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 216, 216, 216));
  }
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(native->window);
}

void SdlDisplay::SetWindowIcon(WindowId window, const uint32_t *argb32x32) {
  if (argb32x32 == nullptr) return;
  // Takes all 1024 pixels now, because the request runs after the caller may have released them.
  // Null returned above and leaves the present icon in place.
  std::vector<uint32_t> icon(argb32x32, argb32x32 + 32 * 32);
  Post([this, window, icon = std::move(icon)]() mutable {
    if (NativeWindow *native = FindWindow(window)) ApplyIcon(native->window, icon.data());
  });
}

void SdlDisplay::ApplyIcon(SDL_Window *window, const uint32_t *argb32x32) {
  // SDL only reads the pixels; it keeps its own copy of the icon.
  SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t *>(argb32x32), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

void SdlDisplay::SetClipboardText(const std::string &utf8) {
  Post([utf8] { SDL_SetClipboardText(utf8.c_str()); });
}

bool SdlDisplay::ReadClipboardText(std::string *utf8) {
  return ReadSelectionText(X11Connection::Selection::kClipboard, utf8);
}

void SdlDisplay::SetPrimaryText(const std::string &utf8) {
  Post([utf8] { SDL_SetPrimarySelectionText(utf8.c_str()); });
}

bool SdlDisplay::ReadPrimaryText(std::string *utf8) {
  return ReadSelectionText(X11Connection::Selection::kPrimary, utf8);
}

bool SdlDisplay::ReadSelectionText(X11Connection::Selection which, std::string *utf8) {
  utf8->clear();
  // A round trip first: a text this program put on the clipboard before
  // is SDL's to give, and SDL's requests go out to the server with it.
  const bool throughX11 = Call<bool>([this] {
    // Without the X11 connection, as under Wayland, the text comes from SDL further down.
    if (!fX11.IsOpen()) return false;
    SDL_PumpEvents();
    return true;
  });
  // When this program owns the clipboard, the display thread answers the
  // request: it must not be the thread that waits for the answer.
  if (throughX11 && !OnDisplayThread()) {
    // Runs on the calling thread, leaving the display thread free to serve the request. Any result
    // other than kFailed counts as a successful read.
    return fX11.ReadClipboard(kMaxClipboardBytes, utf8, which) !=
           X11Connection::ClipboardRead::kFailed;
  }
  *utf8 = Call<std::string>([which] {
    char *text = which == X11Connection::Selection::kPrimary ? SDL_GetPrimarySelectionText()
                                                             : SDL_GetClipboardText();
    // SDL may return null, which becomes an empty text. The buffer is SDL's, so it is copied and
    // then released with SDL_free().
    std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
  });
  // SDL has no size limit of its own here, so the limit is applied afterwards; a text of exactly
  // kMaxClipboardBytes is still accepted.
  if (utf8->size() <= kMaxClipboardBytes) return true;
  utf8->clear();
  return false;
}

void SdlDisplay::Beep() {
  fX11.Bell();
}

void SdlDisplay::ScreenSize(int32_t *width, int32_t *height) {
  SDL_Rect bounds = Call<SDL_Rect>([] {
    // Starts at zero, so a failed query reports 0 x 0 instead of leftover values. Index 0 is SDL's
    // first display; others are not considered.
    SDL_Rect rect{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &rect);
    return rect;
  });
  if (width != nullptr) *width = bounds.w;
  if (height != nullptr) *height = bounds.h;
}

ScreenArea SdlDisplay::UsableScreenArea() {
  SDL_Rect bounds = Call<SDL_Rect>([] {
    SDL_Rect rect{0, 0, 0, 0};
    // Without a desktop's work area the usable bounds are the whole screen.
    if (SDL_GetDisplayUsableBounds(0, &rect) != 0 || rect.w < 1 || rect.h < 1) {
      // Clears whatever the first query left, so that if the second one fails too the result is an
      // empty area.
      rect = SDL_Rect{0, 0, 0, 0};
      SDL_GetDisplayBounds(0, &rect);
    }
    return rect;
  });
  return ScreenArea{bounds.x, bounds.y, bounds.w, bounds.h};
}

std::unique_ptr<Display> OpenSdlDisplay(std::string *error) {
  return SdlDisplay::Open(error);
}

}  // namespace display
