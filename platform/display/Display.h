// The boundary between the interface kit and a screen.
//
// A Display owns native windows and turns their input into Events. The
// interface kit (BWindow) is its only client: it creates one display window
// per BWindow, hands it finished frames, and receives its input through an
// EventSink. Two backends implement it: SdlDisplay (real windows, one display
// thread that alone talks to SDL; the target platform_display_sdl) and
// MemoryDisplay (pixel buffers, events injected by tests; part of this
// library).
//
// Threading: every member function may be called from any thread. Event
// sinks are called from the backend's own thread (SDL) or from the thread
// that injects an event (memory). A sink must never block on a looper's lock:
// it only posts messages. After DestroyWindow() returns, the window's sink is
// never called again, so its owner may be destroyed.
#ifndef PLATFORM_DISPLAY_DISPLAY_H
#define PLATFORM_DISPLAY_DISPLAY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace display {

// 0 is never a valid window.
using WindowId = uint32_t;

// Keys that produce no text of their own. Their values are the single bytes
// the interface kit reports in KeyDown(), so they can be passed through.
enum Key : int32_t {
  kKeyNone = 0,
  kKeyHome = 0x01,
  kKeyEnd = 0x04,
  kKeyInsert = 0x05,
  kKeyBackspace = 0x08,
  kKeyTab = 0x09,
  kKeyEnter = 0x0a,
  kKeyPageUp = 0x0b,
  kKeyPageDown = 0x0c,
  kKeyFunction = 0x10,  // F1..F12: see Event::functionKey
  kKeyMenu = 0x11,      // the Menu key, which opens a context menu
  kKeyEscape = 0x1b,
  kKeyLeft = 0x1c,
  kKeyRight = 0x1d,
  kKeyUp = 0x1e,
  kKeyDown = 0x1f,
  kKeySpace = 0x20,
  kKeyDelete = 0x7f,
};

// Modifier bits, the same values as the interface kit's B_*_KEY constants.
enum Modifier : uint32_t {
  kModShift = 0x00000001,
  kModCommand = 0x00000002,  // the Alt key
  kModControl = 0x00000004,
  kModCapsLock = 0x00000008,
  kModOption = 0x00000040,  // the Super key
};

// Mouse buttons, the same values as B_PRIMARY_MOUSE_BUTTON and friends.
enum MouseButton : int32_t {
  kButtonPrimary = 1,
  kButtonSecondary = 2,
  kButtonTertiary = 4,
};

enum class EventType {
  kMouseDown,       // x, y, buttons (after the press), clicks, modifiers
  kMouseUp,         // x, y, buttons (after the release), modifiers
  kMouseMoved,      // x, y, buttons held
  kMouseExited,     // the pointer left the window
  kMouseWheel,      // x, y of the pointer; wheelX, wheelY: positive scrolls right / down
  kKeyDown,         // key (a Key or, for a character key, its Unicode code point), text, modifiers
  kKeyUp,           // the same fields
  kTextInput,       // text: UTF-8 typed by the user (after key composition)
  kResized,         // width, height: the new content size chosen by the user
  kMoved,           // x, y: the content area's new top-left in screen coordinates
  kCloseRequested,  // the close box was clicked
  kActivated,       // the window gained keyboard focus
  kDeactivated,     // the window lost keyboard focus
};

struct Event {
  EventType type = EventType::kMouseMoved;
  WindowId window = 0;
  float x = 0, y = 0;  // window coordinates (screen coordinates for kMoved)
  int32_t buttons = 0;
  int32_t clicks = 0;
  float wheelX = 0, wheelY = 0;
  uint32_t modifiers = 0;
  int32_t key = kKeyNone;
  int32_t functionKey = 0;  // 1..12 when key is kKeyFunction
  std::string text;
  int32_t width = 0, height = 0;
};

// Receives a window's events. Implemented by the interface kit's window.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void HandleDisplayEvent(const Event &event) = 0;
};

enum class WindowKind {
  kNormal,  // a titled, decorated window
  kPopUp,   // borderless, above every other window, takes no focus (menus)
  kModal,   // a dialog (alerts): stays above its parent, see SetModalParent(); its
            // close box reports the Escape key (a key down and up), as it means cancel
};

// A rectangle of the screen, in screen coordinates.
struct ScreenArea {
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
};

struct WindowSpec {
  std::string title;
  int32_t x = 0, y = 0;           // content area's top-left, screen coordinates
  int32_t width = 1, height = 1;  // content area size in pixels
  WindowKind kind = WindowKind::kNormal;
  bool resizable = true;
  bool closable = true;
  int32_t minWidth = 1, minHeight = 1;
  int32_t maxWidth = 32768, maxHeight = 32768;
};

class Display {
 public:
  virtual ~Display() = default;

  // The display every window uses, nullptr until one is installed. Tests
  // Install() a MemoryDisplay before they make the application object; a
  // program opens the screen through a backend it links (SdlDisplay, in
  // platform_display_sdl) and installs that.
  static Display *Current();
  static void Install(std::unique_ptr<Display> display);
  // Destroys the current display (all its windows must be gone).
  static void Reset();

  // The application's signature; real windows use it as their window class.
  virtual void SetApplicationName(const std::string &signature) = 0;

  // Creates a hidden window. The sink must outlive the window (see above).
  // Returns 0 on failure.
  virtual WindowId CreateWindow(const WindowSpec &windowSpec, EventSink *sink) = 0;
  virtual void DestroyWindow(WindowId window) = 0;

  virtual void SetWindowTitle(WindowId window, const std::string &title) = 0;
  // Moves and resizes the content area (screen coordinates).
  virtual void SetWindowFrame(WindowId window, int32_t x, int32_t y, int32_t width,
                              int32_t height) = 0;
  virtual void SetWindowSizeLimits(WindowId window, int32_t minWidth, int32_t minHeight,
                                   int32_t maxWidth, int32_t maxHeight) = 0;
  // A shown window appears once its first frame has been presented.
  virtual void ShowWindow(WindowId window, bool show) = 0;
  virtual void ActivateWindow(WindowId window) = 0;
  // Makes a kModal window the dialog of `parent` (0: of no window). While
  // the dialog is shown it stays above its parent, and a click in the parent
  // or the parent's activation raises and activates the dialog instead.
  // Call it before the dialog is first shown.
  virtual void SetModalParent(WindowId window, WindowId parent) = 0;

  // Copies a frame of 32-bit native-endian ARGB pixels (cairo's ARGB32 and
  // SDL's ARGB8888 layout) to the window. strideBytes is the distance
  // between rows. The caller keeps its buffer.
  virtual void PresentFrame(WindowId window, const uint32_t *pixels, int32_t width, int32_t height,
                            int32_t strideBytes) = 0;

  // A 32 x 32 ARGB icon (same layout as frames, stride 128).
  virtual void SetWindowIcon(WindowId window, const uint32_t *argb32x32) = 0;

  // The largest clipboard text ReadClipboardText() takes: 16 MiB.
  static constexpr size_t kMaxClipboardBytes = size_t{16} << 20;
  virtual void SetClipboardText(const std::string &utf8) = 0;
  // Fills *utf8 with the clipboard's text, "" when the clipboard holds no
  // text. False, with *utf8 emptied, when it holds a text that cannot be
  // read whole: one of more than kMaxClipboardBytes, or one whose owner
  // stopped sending it.
  virtual bool ReadClipboardText(std::string *utf8) = 0;
  // The clipboard's text; "" also when it cannot be read.
  std::string ClipboardText();

  // The primary selection (X's PRIMARY): the text last selected on the
  // screen, which a middle click pastes. Set and read as the clipboard is;
  // a screen without one keeps nothing and reads "".
  virtual void SetPrimaryText(const std::string &) {}
  virtual bool ReadPrimaryText(std::string *utf8) {
    utf8->clear();
    return true;
  }

  // Tells the user, unobtrusively, that what they asked was refused: the
  // system's alert sound (or flash). By default nothing.
  virtual void Beep() {}

  // Size of the screen that windows open on.
  virtual void ScreenSize(int32_t *width, int32_t *height) = 0;
  // The part of that screen windows should keep to: the screen less the
  // panels and docks the desktop reserves. By default the whole screen.
  virtual ScreenArea UsableScreenArea();

  // How much larger than on a screen of 96 dots per inch text should be
  // drawn on this one, as the desktop asks (1 by default). Set it before
  // any window opens: the interface kit sizes its system fonts by the
  // current display's scale when it is installed, and again when the
  // current display's scale is set (scales at or below 0 count as 1).
  float TextScale() const { return fTextScale; }
  void SetTextScale(float scale);
  // Who is told the current display's scale: at Install(), at SetTextScale()
  // of the current display and (with 1) at Reset(), on the calling thread.
  // One observer; the interface kit sets it when the program starts.
  using TextScaleObserver = void (*)(float scale);
  static void SetTextScaleObserver(TextScaleObserver observer);

 private:
  float fTextScale = 1;
};

}  // namespace display

#endif  // PLATFORM_DISPLAY_DISPLAY_H
