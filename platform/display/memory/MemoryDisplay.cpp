// The in-memory display: window table, frames and injected input.

#include "MemoryDisplay.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace display {

namespace {

// Turns a relative timeout into one fixed point on the steady clock, so unrelated wake-ups do not
// prolong a wait and a change of the wall clock does not matter. A negative timeout counts as 0:
// the condition is checked, but nothing sleeps for it.
std::chrono::steady_clock::time_point Deadline(int64_t timeoutMicroseconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::microseconds(std::max<int64_t>(0, timeoutMicroseconds));
}

// An event of the given type for the window; the injectors fill in the rest.
Event EventFor(EventType type, WindowId window) {
  Event event;
  event.type = type;
  event.window = window;
  return event;
}

// A key press or release with everything a key event carries.
Event KeyEvent(EventType type, WindowId window, int32_t key, const std::string &text,
               uint32_t modifiers, int32_t functionKey) {
  Event event = EventFor(type, window);
  event.key = key;
  event.text = text;
  event.modifiers = modifiers;
  event.functionKey = functionKey;
  return event;
}

}  // namespace

// The screen fields have no initial values of their own, so SetScreenSize() fills them: a size
// below 1 becomes 1 and the usable area covers the whole screen.
MemoryDisplay::MemoryDisplay(int32_t screenWidth, int32_t screenHeight) {
  SetScreenSize(screenWidth, screenHeight);
}

// Takes no lock and waits for no sink call, so other threads must be done with the object before
// it is destroyed.
MemoryDisplay::~MemoryDisplay() = default;

void MemoryDisplay::SetApplicationName(const std::string &signature) {
  std::lock_guard<std::mutex> lock(fMutex);
  fApplicationName = signature;
}

// Returns 0 for a null sink or an empty size. Ids start at 1 and count up without reuse, so a late
// call with a destroyed window's id finds nothing instead of hitting a newer window.
WindowId MemoryDisplay::CreateWindow(const WindowSpec &windowSpec, EventSink *sink) {
  if (sink == nullptr || windowSpec.width < 1 || windowSpec.height < 1) return 0;
  std::lock_guard<std::mutex> lock(fMutex);
  WindowId id = fNextId++;
  WindowState &state = fWindows[id];
  state.info.id = id;
  state.info.title = windowSpec.title;
  state.info.x = windowSpec.x;
  state.info.y = windowSpec.y;
  state.info.width = windowSpec.width;
  state.info.height = windowSpec.height;
  state.info.kind = windowSpec.kind;
  state.info.resizable = windowSpec.resizable;
  state.info.closable = windowSpec.closable;
  // Keeps the whole spec, but InjectResize() reads the minimum and maximum from here. The size
  // asked for at creation is not clamped to them.
  state.limits = windowSpec;
  state.sink = sink;
  fChanged.notify_all();
  return id;
}

void MemoryDisplay::DestroyWindow(WindowId window) {
  std::unique_lock<std::mutex> lock(fMutex);
  auto found = fWindows.find(window);
  if (found == fWindows.end()) return;
  found->second.sink = nullptr;  // no new deliveries
  const std::thread::id self = std::this_thread::get_id();
  // The wait releases fMutex, so Deliver() on other threads can return from the sink and remove
  // its entry. This thread's own entries do not count, or a sink destroying its own window would
  // wait for itself. With callers {A, A, B} seen from A, the wait ends once B has left.
  fChanged.wait(lock, [&] {
    const auto &callers = found->second.sinkCallers;
    return std::all_of(callers.begin(), callers.end(),
                       [self](std::thread::id caller) { return caller == self; });
  });
  fWindows.erase(found);
  // The active window goes without a kDeactivated event, since its sink may no longer be called,
  // and no other window is activated in its place.
  if (fActive == window) fActive = 0;
  fChanged.notify_all();
}

// The pointer leads into fWindows and holds only while the caller keeps fMutex; after releasing
// it, look the window up again as Deliver() does. Id 0 belongs to no window and gives null, which
// ActivateLocked() relies on when nothing is active.
MemoryDisplay::WindowState *MemoryDisplay::FindLocked(WindowId window) {
  auto found = fWindows.find(window);
  return found == fWindows.end() ? nullptr : &found->second;
}

void MemoryDisplay::SetWindowTitle(WindowId window, const std::string &title) {
  std::lock_guard<std::mutex> lock(fMutex);
  if (WindowState *state = FindLocked(window)) state->info.title = title;
}

// A frame change by the program itself: it sends no event and ignores the size limits, unlike
// InjectResize() and InjectMove(). A size below 1 drops the whole call, the new position included.
void MemoryDisplay::SetWindowFrame(WindowId window, int32_t x, int32_t y, int32_t width,
                                   int32_t height) {
  std::lock_guard<std::mutex> lock(fMutex);
  WindowState *state = FindLocked(window);
  if (state == nullptr || width < 1 || height < 1) return;
  state->info.x = x;
  state->info.y = y;
  state->info.width = width;
  state->info.height = height;
}

void MemoryDisplay::SetWindowSizeLimits(WindowId window, int32_t minWidth, int32_t minHeight,
                                        int32_t maxWidth, int32_t maxHeight) {
  std::lock_guard<std::mutex> lock(fMutex);
  WindowState *state = FindLocked(window);
  if (state == nullptr) return;
  state->limits.minWidth = minWidth;
  state->limits.minHeight = minHeight;
  state->limits.maxWidth = maxWidth;
  state->limits.maxHeight = maxHeight;
}

void MemoryDisplay::ShowWindow(WindowId window, bool show) {
  // Events are gathered under the lock and sent after it is released, because Deliver() takes the
  // non-recursive fMutex itself and a sink may call back into the display.
  std::vector<Event> events;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    WindowState *state = FindLocked(window);
    // Showing a window that is already shown stops here, so it does not activate it again.
    if (state == nullptr || state->info.shown == show) return;
    state->info.shown = show;
    if (show && state->info.kind != WindowKind::kPopUp) {
      events = ActivateLocked(window);
    } else if (!show && fActive == window) {
      state->info.active = false;
      fActive = 0;
      Event deactivated;
      deactivated.type = EventType::kDeactivated;
      deactivated.window = window;
      events.push_back(deactivated);
    }
    fChanged.notify_all();
  }
  DeliverAll(events);
}

// The old window's event comes before the new one's: with fActive 2, a call for 5 returns
// kDeactivated for 2, then kActivated for 5. An unknown id still deactivates 2 and leaves fActive
// at 0. Whether the window is shown is not checked.
std::vector<Event> MemoryDisplay::ActivateLocked(WindowId window) {
  std::vector<Event> events;
  if (fActive == window) return events;
  if (WindowState *previous = FindLocked(fActive)) {
    previous->info.active = false;
    Event deactivated;
    deactivated.type = EventType::kDeactivated;
    deactivated.window = fActive;
    events.push_back(deactivated);
  }
  fActive = 0;
  if (WindowState *state = FindLocked(window)) {
    state->info.active = true;
    fActive = window;
    Event activated;
    activated.type = EventType::kActivated;
    activated.window = window;
    events.push_back(activated);
  }
  return events;
}

void MemoryDisplay::ActivateWindow(WindowId window) {
  std::vector<Event> events;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    events = ActivateLocked(window);
  }
  DeliverAll(events);
}

void MemoryDisplay::SetModalParent(WindowId window, WindowId parent) {
  std::lock_guard<std::mutex> lock(fMutex);
  if (WindowState *state = FindLocked(window)) state->info.modalParent = parent;
}

void MemoryDisplay::PresentFrame(WindowId window, const uint32_t *pixels, int32_t width,
                                 int32_t height, int32_t strideBytes) {
  if (pixels == nullptr || width < 1 || height < 1 || strideBytes < width * 4) return;
  std::lock_guard<std::mutex> lock(fMutex);
  WindowState *state = FindLocked(window);
  if (state == nullptr) return;
  state->frame.resize(static_cast<size_t>(width) * height);
  const auto *row = reinterpret_cast<const unsigned char *>(pixels);
  // The source advances by strideBytes and the copy by width, which drops any padding: a frame 3
  // pixels wide with a stride of 16 copies 12 bytes per row and skips 4.
  for (int32_t y = 0; y < height; ++y, row += strideBytes) {
    std::memcpy(&state->frame[static_cast<size_t>(y) * width], row, width * sizeof(uint32_t));
  }
  state->frameWidth = width;
  state->frameHeight = height;
  // Counted under the same lock as the copy, so a waiter that sees the new count also sees the new
  // pixels.
  ++state->info.framesPresented;
  fChanged.notify_all();
}

void MemoryDisplay::SetWindowIcon(WindowId window, const uint32_t *argb32x32) {
  std::lock_guard<std::mutex> lock(fMutex);
  // Keeps just the fact that an icon was set; the pixels are not read, and null clears it.
  if (WindowState *state = FindLocked(window)) state->hasIcon = argb32x32 != nullptr;
}

void MemoryDisplay::SetClipboardText(const std::string &utf8) {
  std::lock_guard<std::mutex> lock(fMutex);
  fClipboard = utf8;
}

bool MemoryDisplay::ReadClipboardText(std::string *utf8) {
  // fClipboard goes along by reference and is not read here; ReadKept() takes the lock before it
  // touches the text.
  return ReadKept(fClipboard, utf8);
}

void MemoryDisplay::SetPrimaryText(const std::string &utf8) {
  std::lock_guard<std::mutex> lock(fMutex);
  fPrimary = utf8;
}

bool MemoryDisplay::ReadPrimaryText(std::string *utf8) {
  return ReadKept(fPrimary, utf8);
}

bool MemoryDisplay::ReadKept(const std::string &kept, std::string *utf8) {
  std::lock_guard<std::mutex> lock(fMutex);
  // A text of exactly kMaxClipboardBytes still passes. A longer one empties the output and returns
  // false, while the kept text stays as it is.
  const bool whole = kept.size() <= kMaxClipboardBytes;
  *utf8 = whole ? kept : std::string();
  return whole;
}

void MemoryDisplay::Beep() {
  std::lock_guard<std::mutex> lock(fMutex);
  ++fBeeps;
}

int64_t MemoryDisplay::BeepCount() {
  std::lock_guard<std::mutex> lock(fMutex);
  return fBeeps;
}

void MemoryDisplay::ScreenSize(int32_t *width, int32_t *height) {
  std::lock_guard<std::mutex> lock(fMutex);
  if (width != nullptr) *width = fScreenWidth;
  if (height != nullptr) *height = fScreenHeight;
}

ScreenArea MemoryDisplay::UsableScreenArea() {
  std::lock_guard<std::mutex> lock(fMutex);
  return fUsable;
}

void MemoryDisplay::SetScreenSize(int32_t width, int32_t height) {
  std::lock_guard<std::mutex> lock(fMutex);
  fScreenWidth = std::max<int32_t>(1, width);
  fScreenHeight = std::max<int32_t>(1, height);
  // Replaces any area set before, so SetUsableScreenArea() has to follow a change of size, not
  // precede it.
  fUsable = ScreenArea{0, 0, fScreenWidth, fScreenHeight};
}

void MemoryDisplay::SetUsableScreenArea(const ScreenArea &area) {
  std::lock_guard<std::mutex> lock(fMutex);
  // Left and top are clamped first, then right and bottom to at least one pixel beyond them, so
  // the area is never empty. On a 1024 x 768 screen, x 1000 with width 100 gives left 1000, right
  // 1024 and width 24; x -50 with width 100 gives left 0 and width 50.
  int32_t left = std::clamp<int32_t>(area.x, 0, fScreenWidth - 1);
  int32_t top = std::clamp<int32_t>(area.y, 0, fScreenHeight - 1);
  int32_t right =
      std::clamp<int32_t>(area.x + std::max<int32_t>(1, area.width), left + 1, fScreenWidth);
  int32_t bottom =
      std::clamp<int32_t>(area.y + std::max<int32_t>(1, area.height), top + 1, fScreenHeight);
  fUsable = ScreenArea{left, top, right - left, bottom - top};
}

std::string MemoryDisplay::ApplicationName() {
  std::lock_guard<std::mutex> lock(fMutex);
  return fApplicationName;
}

std::vector<MemoryWindowInfo> MemoryDisplay::Windows() {
  std::lock_guard<std::mutex> lock(fMutex);
  std::vector<MemoryWindowInfo> result;
  for (const auto &entry : fWindows) result.push_back(entry.second.info);
  return result;
}

WindowId MemoryDisplay::FindWindow(const std::string &title) {
  std::lock_guard<std::mutex> lock(fMutex);
  // The map is ordered by id, so among equal titles the oldest window wins. Hidden windows count
  // too.
  for (const auto &entry : fWindows) {
    if (entry.second.info.title == title) return entry.first;
  }
  return 0;
}

bool MemoryDisplay::GetWindowInfo(WindowId window, MemoryWindowInfo *info) {
  std::lock_guard<std::mutex> lock(fMutex);
  WindowState *state = FindLocked(window);
  if (state == nullptr) return false;
  if (info != nullptr) *info = state->info;
  return true;
}

bool MemoryDisplay::HasIcon(WindowId window) {
  std::lock_guard<std::mutex> lock(fMutex);
  WindowState *state = FindLocked(window);
  return state != nullptr && state->hasIcon;
}

uint32_t MemoryDisplay::Pixel(WindowId window, int32_t x, int32_t y) {
  std::lock_guard<std::mutex> lock(fMutex);
  WindowState *state = FindLocked(window);
  // The bounds are those of the last frame, not of the window: after InjectResize() to a larger
  // size the new part reads as 0 until a larger frame is presented.
  if (state == nullptr || x < 0 || y < 0 || x >= state->frameWidth || y >= state->frameHeight) {
    return 0;
  }
  // Rows lie end to end: in a frame 100 pixels wide, x 5 and y 2 is element 2 * 100 + 5 = 205.
  return state->frame[static_cast<size_t>(y) * state->frameWidth + x];
}

bool MemoryDisplay::CopyFrame(WindowId window, std::vector<uint32_t> *pixels, int32_t *width,
                              int32_t *height) {
  std::lock_guard<std::mutex> lock(fMutex);
  WindowState *state = FindLocked(window);
  if (state == nullptr || state->frame.empty()) return false;
  if (pixels != nullptr) *pixels = state->frame;
  if (width != nullptr) *width = state->frameWidth;
  if (height != nullptr) *height = state->frameHeight;
  return true;
}

int64_t MemoryDisplay::FrameCount(WindowId window) {
  std::lock_guard<std::mutex> lock(fMutex);
  WindowState *state = FindLocked(window);
  return state == nullptr ? 0 : state->info.framesPresented;
}

bool MemoryDisplay::WaitForFrameCount(WindowId window, int64_t count, int64_t timeoutMicroseconds) {
  std::unique_lock<std::mutex> lock(fMutex);
  // The condition also holds when the window is gone, so that a waiter does not sleep on to its
  // timeout. The lookup after the wait, still under the lock, tells that case from a new frame.
  return fChanged.wait_until(lock, Deadline(timeoutMicroseconds), [&] {
    WindowState *state = FindLocked(window);
    return state == nullptr || state->info.framesPresented > count;
  }) && FindLocked(window) != nullptr;
}

bool MemoryDisplay::WaitForNextFrame(WindowId window, int64_t timeoutMicroseconds) {
  // The count is read before the wait takes the lock again, and a frame arriving in between is not
  // lost: with 3 read and the count now 4, the wait returns at once.
  return WaitForFrameCount(window, FrameCount(window), timeoutMicroseconds);
}

WindowId MemoryDisplay::WaitForWindow(const std::string &title, int64_t timeoutMicroseconds) {
  std::unique_lock<std::mutex> lock(fMutex);
  WindowId found = 0;
  // The loop does not stop at a match, so among equal titles this returns the newest window, where
  // FindWindow() returns the oldest.
  fChanged.wait_until(lock, Deadline(timeoutMicroseconds), [&] {
    for (const auto &entry : fWindows) {
      if (entry.second.info.title == title) found = entry.first;
    }
    return found != 0;
  });
  return found;
}

bool MemoryDisplay::WriteFrameToPng(WindowId window, const std::string &path) {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  // Works on a copy, so fMutex is not held while the file is encoded and written.
  if (!CopyFrame(window, &pixels, &width, &height)) return false;
  // Cairo uses the vector's memory without copying it, so `pixels` must outlive the surface. Its
  // ARGB32 format is also one native-endian 32-bit word per pixel, and the rows are tight, hence
  // the stride of width * 4.
  cairo_surface_t *surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(pixels.data()),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4);
  bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
                 cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  // Cairo reports a failed creation through an error surface, not a null pointer, so the surface
  // is destroyed on success and failure alike.
  cairo_surface_destroy(surface);
  return written;
}

bool MemoryDisplay::Deliver(const Event &event) {
  EventSink *sink = nullptr;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    WindowState *state = FindLocked(event.window);
    if (state == nullptr || state->sink == nullptr) return false;
    sink = state->sink;
    // Entered under the same lock that read the sink. DestroyWindow() therefore either cleared the
    // sink first, and this call returned false, or it sees this entry and waits for it.
    state->sinkCallers.push_back(std::this_thread::get_id());
  }
  sink->HandleDisplayEvent(event);
  std::lock_guard<std::mutex> lock(fMutex);
  if (WindowState *state = FindLocked(event.window)) {  // gone if the sink destroyed it
    auto &callers = state->sinkCallers;
    // Removes one entry, not all of this thread's: a sink that injects another event into its own
    // window is listed twice, and the outer call is still running when the inner one ends.
    callers.erase(std::find(callers.begin(), callers.end(), std::this_thread::get_id()));
  }
  fChanged.notify_all();
  // True means the sink was called, even if it destroyed the window meanwhile.
  return true;
}

void MemoryDisplay::DeliverAll(const std::vector<Event> &events) {
  // A window that an earlier event's sink destroyed is passed over, since Deliver() no longer
  // finds it.
  for (const Event &event : events) Deliver(event);
}

bool MemoryDisplay::Inject(const Event &event) {
  return Deliver(event);
}

bool MemoryDisplay::InjectMouseDown(WindowId window, float x, float y, int32_t buttons,
                                    int32_t clicks, uint32_t modifiers) {
  Event event = EventFor(EventType::kMouseDown, window);
  event.x = x;
  event.y = y;
  event.buttons = buttons;
  event.clicks = clicks;
  event.modifiers = modifiers;
  return Deliver(event);
}

bool MemoryDisplay::InjectMouseUp(WindowId window, float x, float y, int32_t buttons,
                                  uint32_t modifiers) {
  Event event = EventFor(EventType::kMouseUp, window);
  event.x = x;
  event.y = y;
  event.buttons = buttons;
  event.modifiers = modifiers;
  return Deliver(event);
}

bool MemoryDisplay::InjectMouseMoved(WindowId window, float x, float y, int32_t buttons) {
  Event event = EventFor(EventType::kMouseMoved, window);
  event.x = x;
  event.y = y;
  event.buttons = buttons;
  return Deliver(event);
}

bool MemoryDisplay::InjectMouseExited(WindowId window) {
  Event event = EventFor(EventType::kMouseExited, window);
  return Deliver(event);
}

bool MemoryDisplay::InjectWheel(WindowId window, float x, float y, float deltaX, float deltaY,
                                uint32_t modifiers) {
  Event event = EventFor(EventType::kMouseWheel, window);
  event.modifiers = modifiers;
  event.x = x;
  event.y = y;
  event.wheelX = deltaX;
  event.wheelY = deltaY;
  return Deliver(event);
}

bool MemoryDisplay::InjectKeyDown(WindowId window, int32_t key, const std::string &text,
                                  uint32_t modifiers, int32_t functionKey) {
  return Deliver(KeyEvent(EventType::kKeyDown, window, key, text, modifiers, functionKey));
}

bool MemoryDisplay::InjectKeyUp(WindowId window, int32_t key, const std::string &text,
                                uint32_t modifiers, int32_t functionKey) {
  return Deliver(KeyEvent(EventType::kKeyUp, window, key, text, modifiers, functionKey));
}

bool MemoryDisplay::InjectTextInput(WindowId window, const std::string &utf8) {
  Event event = EventFor(EventType::kTextInput, window);
  event.text = utf8;
  return Deliver(event);
}

bool MemoryDisplay::InjectResize(WindowId window, int32_t width, int32_t height) {
  Event event = EventFor(EventType::kResized, window);
  {
    std::lock_guard<std::mutex> lock(fMutex);
    WindowState *state = FindLocked(window);
    if (state == nullptr) return false;
    // Limits below 1 count as 1. With a minimum of 200 and a maximum of 600, a width of 900
    // becomes 600 and one of 50 becomes 200.
    width =
        std::clamp(width, std::max(1, state->limits.minWidth), std::max(1, state->limits.maxWidth));
    height = std::clamp(height, std::max(1, state->limits.minHeight),
                        std::max(1, state->limits.maxHeight));
    state->info.width = width;
    state->info.height = height;
  }
  // The event carries the clamped size, and it is sent even when the size did not change.
  event.width = width;
  event.height = height;
  return Deliver(event);
}

bool MemoryDisplay::InjectMove(WindowId window, int32_t x, int32_t y) {
  {
    std::lock_guard<std::mutex> lock(fMutex);
    WindowState *state = FindLocked(window);
    if (state == nullptr) return false;
    state->info.x = x;
    state->info.y = y;
  }
  Event event = EventFor(EventType::kMoved, window);
  // For this event x and y are the window's new screen position, not a point inside the window.
  event.x = static_cast<float>(x);
  event.y = static_cast<float>(y);
  return Deliver(event);
}

bool MemoryDisplay::InjectCloseRequest(WindowId window) {
  Event event = EventFor(EventType::kCloseRequested, window);
  return Deliver(event);
}

bool MemoryDisplay::InjectActivation(WindowId window) {
  std::vector<Event> events;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    // Checked first because ActivateLocked() would deactivate the current window even for an
    // unknown id. A window that is already active gives true without an event.
    if (FindLocked(window) == nullptr) return false;
    events = ActivateLocked(window);
  }
  DeliverAll(events);
  return true;
}

}  // namespace display
