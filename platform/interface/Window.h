// BWindow: a window on the display, its own thread, and its views.
//
// The window is a looper: Show() starts its thread the first time. Every
// message the window receives and every hook of its views runs on that
// thread with the window locked. Another thread that touches the window or
// its views locks it first.
//
// Ownership: the window owns a root view, which owns every view given to
// AddChild(); Quit() deletes them with the window. The focus view, the view
// under the pointer, the view holding the pointer (SetMouseEventMask) and
// the default button are observed, never owned: they are forgotten when
// they leave the window.
//
// Input arrives from the display on another thread and is posted to the
// window as messages: B_MOUSE_DOWN / B_MOUSE_UP / B_MOUSE_MOVED ("where",
// "buttons", "clicks", "modifiers", "when"), B_MOUSE_WHEEL_CHANGED
// ("be:wheel_delta_x", "be:wheel_delta_y", "where", "modifiers"), B_KEY_DOWN / B_KEY_UP
// ("bytes", "key", "modifiers", "when"; "be:function_key" 1..12 when the
// bytes are B_FUNCTION_KEY), B_WINDOW_RESIZED, B_WINDOW_MOVED,
// B_WINDOW_ACTIVATED and, from the close box, B_QUIT_REQUESTED.
// DispatchMessage() turns them into view hooks: mouse messages go to the
// deepest shown view under the pointer (or to the view holding the
// pointer), with "where" changed to that view's coordinates (a click in an
// inactive window other than a pop-up first asks the display to activate
// it, since without a window manager nothing else would); keys go to the
// focus view; the wheel goes to the MessageReceived() of the view under the
// pointer, which passes it on to its parents when it does not use it.
//
// Menu shortcuts: a key typed with the command key (Alt) invokes the first
// enabled item of the window's menu bars (submenus included) that has it as
// its shortcut, before navigation and the focus view see it (MenuShortcut).
// Then the window's own shortcuts (AddShortcut) get a key typed with
// Command or Control, also before navigation and the focus view.
// F10 (without modifiers) opens the window's first row menu bar, or closes
// it when open.
//
// Open menus: while the window's menu tracker (MenuTracker.h) has lists
// open, it gets the keys the focus view would get (after the shortcuts, F10
// and Tab), and, while it holds the pointer, every mouse message in place of
// the views; it also hears of the window's activation and of every change
// of the focus view.
//
// Keyboard navigation: Tab and Shift+Tab (without Command or Control) move
// the focus through the shown B_NAVIGABLE views in tree order, before the
// focus view sees the key. Enter: BView::KeyDown()'s default hands B_ENTER
// to the default button's KeyDown(), so Enter typed in any view that does
// not use it itself (and with no focus view at all) reaches the default
// button; the default button itself, and views that handle Enter, keep it.
//
// Drawing: see BView. Invalidate() collects the area to redraw and makes
// sure one update message is pending; the update redraws that area, view by
// view, into the window's image and presents the image to the display.
#ifndef PLATFORM_INTERFACE_WINDOW_H
#define PLATFORM_INTERFACE_WINDOW_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/app/Looper.h"
#include "platform/display/Display.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/View.h"
#include "platform/support/Rect.h"

class BButton;

// cairo's own names for its context and region types.
typedef struct _cairo cairo_t;
typedef struct _cairo_region cairo_region_t;

class BWindow;

namespace interface_private {
class Canvas;
class MenuTracker;
struct ModalWait;
class WindowEventSink;
class WindowShortcuts;

// The tracker of `window`'s open menus, made the first time it is asked
// for (when a menu first opens there). Window locked.
MenuTracker *MenuTrackerOf(BWindow *window);
// The tracker while it has lists open, else NULL. Window locked.
MenuTracker *OpenMenuTracker(const BWindow *window);
}  // namespace interface_private

class BWindow : public BLooper {
 public:
  // frame: the content area in screen coordinates. The window starts
  // hidden, on the display installed now (see BApplication::OpenScreen()).
  // When there is none, or the display cannot open this window, Show()
  // says so.
  BWindow(BRect frame, const char *title, window_type type, uint32 flags,
          uint32 workspaces = B_CURRENT_WORKSPACE);
  // Windows end with Quit(); the looper deletes them.
  ~BWindow() override;

  // The first Show() starts the window's thread; the window appears once
  // its first frame is drawn. Show and Hide nest: a window hidden twice
  // needs two Show() calls. B_OK, or why the window cannot be shown: the
  // status of a thread that cannot start (see BLooper::Run(), which may be
  // tried again by a later Show()), B_NO_INIT when no display was installed
  // when the window was made, B_NO_MEMORY when the display could not open
  // the window, B_BAD_VALUE when the window is gone. A window that
  // cannot be shown stays hidden and without a thread; Quit() deletes it.
  virtual status_t Show();
  virtual void Hide();
  bool IsHidden() const { return fShowLevel > 0; }

  // Closes the display window, deletes the views and then the window (see
  // BLooper::Quit). With B_QUIT_ON_WINDOW_CLOSE it also asks the
  // application to quit.
  void Quit() override;
  bool QuitRequested() override;

  BRect Frame() const { return fFrame; }
  BRect Bounds() const { return BRect(0, 0, fFrame.Width(), fFrame.Height()); }
  void MoveTo(BPoint where);
  void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
  void MoveBy(float dx, float dy);
  // The size is kept within the size limits, the user's too: the limits
  // are the window manager's size hints, and a display window made smaller
  // or larger without one is given back the size kept. The views follow
  // their modes.
  // B_NOT_RESIZABLE and friends only stop the user, not these calls.
  void ResizeTo(float width, float height);
  void ResizeBy(float dw, float dh);
  void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
  void GetSizeLimits(float *minWidth, float *maxWidth, float *minHeight, float *maxHeight) const;
  const char *Title() const { return fTitle.c_str(); }
  void SetTitle(const char *title);
  // Window coordinates (the content area's) to screen coordinates and back.
  BPoint ConvertToScreen(BPoint point) const;
  BPoint ConvertFromScreen(BPoint point) const;
  BRect ConvertToScreen(BRect rect) const;
  BRect ConvertFromScreen(BRect rect) const;
  // B_BORDERED_WINDOW opens an undecorated pop-up that stays above the
  // others and takes no focus (for menus); B_MODAL_WINDOW stays above the
  // application's other windows.
  window_type Type() const { return fType; }
  uint32 Flags() const { return fFlags; }
  uint32 Workspaces() const { return fWorkspaces; }

  // The views at the top of the window (children of the root view).
  void AddChild(BView *child, BView *before = NULL);
  bool RemoveChild(BView *child);
  int32 CountChildren() const;
  BView *ChildAt(int32 index) const;
  BView *FindView(const char *name) const;
  // The deepest shown view under a point in window coordinates, or NULL.
  BView *FindView(BPoint where) const;

  // Pulse() reaches every shown view with B_PULSE_NEEDED at this interval
  // (microseconds; default 500 000; 0 or less stops the pulses).
  void SetPulseRate(bigtime_t rate);
  bigtime_t PulseRate() const { return fPulseRate; }

  // On the window's thread: redraws the invalid area now (for a loop that
  // keeps the thread busy, such as a modal alert). Elsewhere: nothing.
  void UpdateIfNeeded();
  // Mouse buttons, keys and wheel turns made before `when` (their "when"
  // field) are dropped instead of dispatched: what the user did to this
  // window while a modal alert kept its thread waiting.
  void DiscardInputBefore(bigtime_t when) { fDiscardInputBefore = when; }

  // Drawing goes to the window's image at once; nothing to wait for.
  void Sync() const {}
  void Flush() const {}

  BView *CurrentFocus() const { return fFocus; }

  // Window-wide keyboard shortcuts (matching: WindowShortcuts.h). A key
  // typed with Command (Alt) or Control that matches one posts a copy of
  // its message to `target` (the window when NULL) instead of reaching the
  // focus view. The window takes the message; a shortcut for the same key
  // and modifiers is replaced. A target that is a view of this window is
  // forgotten, with its shortcuts, when it leaves the window; any other
  // target (the application object, say) must outlive the window.
  void AddShortcut(uint32 key, uint32 modifiers, BMessage *message, BHandler *target = NULL);
  void RemoveShortcut(uint32 key, uint32 modifiers);
  bool HasShortcut(uint32 key, uint32 modifiers) const;

  // The button that gets Enter (see above); NULL for none. It must belong
  // to this window. BButton must be a complete type where this is called:
  // the button is reached through its view. DefaultButton() gives back the
  // pointer as it was set.
  template <typename Button>
  void SetDefaultButton(Button *button) {
    static_assert(std::is_base_of_v<BView, Button>, "the default button is a view");
    SetDefaultButtonView(reinterpret_cast<BButton *>(button), static_cast<BView *>(button));
  }
  void SetDefaultButton(std::nullptr_t) { SetDefaultButtonView(NULL, NULL); }
  BButton *DefaultButton() const { return fDefaultButton; }

  void Activate(bool active = true);
  bool IsActive() const { return fActive; }

  // Hooks. WindowActivated() runs on the window's thread. FrameResized()
  // and FrameMoved() follow every change of the frame: the user's, on the
  // window's thread, and the program's (ResizeTo, MoveTo), on the thread
  // that made it, with the window locked.
  virtual void WindowActivated(bool active);
  virtual void FrameResized(float newWidth, float newHeight);
  virtual void FrameMoved(BPoint newPosition);

  void DispatchMessage(BMessage *message, BHandler *target) override;
  void MessageReceived(BMessage *message) override;

 protected:
  void LoopStarted() override;
  void LoopTimerFired() override;

 private:
  friend class BView;
  // Keeps a modal window's calling window following the display while its
  // Go() waits, and gives the activation back.
  friend struct interface_private::ModalWait;
  friend interface_private::MenuTracker *interface_private::MenuTrackerOf(BWindow *window);
  friend interface_private::MenuTracker *interface_private::OpenMenuTracker(const BWindow *window);

  // For BView.
  void ViewAttached(BView *view);
  void ViewDetached(BView *view);
  void InvalidateWindowRect(BRect rect);
  // Runs `paint` with the canvas context and the pixels `view` may paint
  // now (never empty); nothing when it may paint none.
  void PaintView(BView *view, const std::function<void(cairo_t *, const cairo_region_t *)> &paint);
  // live: the newest pointer the display reported, else the one of the
  // last mouse message handled.
  void LastMouseState(BPoint *where, uint32 *buttons, bool live) const;
  void SetMouseEventView(BView *view);
  void SetFocusView(BView *view);
  void PassEnterToDefaultButton(BView *from);
  void SetDefaultButtonView(BButton *button, BView *view);
  // On the window's thread, while a modal alert keeps it waiting: handles
  // the queued moves, resizes and activation changes, as the loop would,
  // and redraws the invalid area. Input stays queued.
  void FollowDisplayWhileWaiting();

  bool OnWindowThread() const;
  bool IsStaleInput(const BMessage *message) const;
  void EnsureUpdatePosted();
  void RedrawInvalid();
  void DrawTree(BView *view, const cairo_region_t *region);
  void Present();
  void ResizeContent(float width, float height);
  void CloseDisplayWindow();
  // Tells the display the sizes the user may choose.
  void UpdateDisplayLimits();

  // True while the menu tracker holds the pointer: it then gets the mouse
  // messages, and no view holds the pointer or is under it.
  bool MenuTakesPointer();
  void HandleMouse(BMessage *message);
  void TrackPointer(BPoint where, BMessage *message);
  void HandleWheel(BMessage *message);
  void HandleKey(BMessage *message);
  // True when the key was a shortcut of the window's and its message is sent.
  bool InvokeShortcut(const char *bytes, int32 length, uint32 modifiers);
  void NavigateFocus(bool forward);
  void HandleActivation(bool active);
  void SendPulses(BView *view);
  void NotifyActivation(BView *view, bool active);
  // "where" of a mouse message, in window coordinates, moved into `view`'s.
  BPoint LocalWhere(BMessage *message, BView *view, BPoint inWindow);

  display::Display *fDisplay = NULL;
  display::WindowId fDisplayWindow = 0;
  // B_NO_INIT when no display was installed, B_NO_MEMORY when the display
  // could not open the window.
  status_t fOpenStatus = B_OK;
  std::unique_ptr<interface_private::WindowEventSink> fSink;
  std::unique_ptr<interface_private::WindowShortcuts> fShortcuts;  // never NULL
  std::unique_ptr<interface_private::MenuTracker> fMenuTracker;    // NULL until a menu opens
  BView *fRoot;                                                    // owned
  std::unique_ptr<interface_private::Canvas> fCanvas;              // the window's image; never NULL
  cairo_region_t *fInvalid;  // window pixels waiting to be redrawn; owned
  bool fUpdatePending = false;
  bool fInUpdate = false;
  BView *fUpdateView = NULL;           // the view being drawn in an update
  cairo_region_t *fUpdateClip = NULL;  // its pixels to redraw
  bool fDrawnOutsideUpdate = false;    // the image changed outside an update

  BRect fFrame;
  std::string fTitle;
  window_type fType;
  uint32 fFlags;
  uint32 fWorkspaces;
  float fMinWidth = 0, fMaxWidth = 32767, fMinHeight = 0, fMaxHeight = 32767;
  int32 fShowLevel = 1;
  bool fStarted = false;
  bool fActive = false;
  bigtime_t fPulseRate = 500000;
  bigtime_t fDiscardInputBefore = 0;

  BView *fFocus = NULL;
  BView *fHover = NULL;           // the view the pointer is over
  BView *fMouseEventView = NULL;  // holds the pointer until the buttons are up
  bool fMouseEventViewInside = false;
  BPoint fMouseWhere;  // window coordinates
  uint32 fMouseButtons = 0;
  BButton *fDefaultButton = NULL;
  BView *fDefaultButtonView = NULL;
};

#endif  // PLATFORM_INTERFACE_WINDOW_H
