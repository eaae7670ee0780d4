// BWindow: display window, update cycle, input dispatch, focus and pulses.

#include "platform/interface/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/Application.h"
#include "platform/app/ToolkitTesting.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/MenuShortcut.h"
#include "platform/interface/MenuTracker.h"
#include "platform/interface/Painter.h"
#include "platform/interface/WindowEventSink.h"
#include "platform/interface/WindowShortcuts.h"

namespace {

// Asks the window's thread to redraw its invalid area.
constexpr uint32 kUpdateMessage = PLATFORM_FOUR_CHAR('_', 'U', 'P', 'D');

// The bordered kind is also the one HandleMouse() leaves out when a click activates an inactive
// window. A type without a case of its own opens as a normal window.
display::WindowKind KindForType(window_type type) {
  switch (type) {
    case B_MODAL_WINDOW:
      return display::WindowKind::kModal;
    case B_BORDERED_WINDOW:
      return display::WindowKind::kPopUp;
    default:
      return display::WindowKind::kNormal;
  }
}

// What the display is asked to open for a window with this frame, whose
// canvas is width x height pixels.
display::WindowSpec WindowSpecFor(const std::string &title, BRect frame, int32 width, int32 height,
                                  window_type type, uint32 flags) {
  // The position is rounded to whole pixels here, while the size comes in already counted in
  // pixels by the caller, so that the display window and the canvas agree.
  display::WindowSpec windowSpec;
  windowSpec.title = title;
  windowSpec.x = static_cast<int32>(std::lround(frame.left));
  windowSpec.y = static_cast<int32>(std::lround(frame.top));
  windowSpec.width = width;
  windowSpec.height = height;
  windowSpec.kind = KindForType(type);
  // A window with one fixed axis still counts as resizable. UpdateDisplayLimits() then holds that
  // axis still by giving it equal minimum and maximum sizes.
  windowSpec.resizable =
      !(flags & B_NOT_RESIZABLE) &&
      (flags & (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE)) != (B_NOT_H_RESIZABLE | B_NOT_V_RESIZABLE);
  windowSpec.closable = !(flags & B_NOT_CLOSABLE);
  return windowSpec;
}

// Pixels along a side of the given Width() or Height(); cairo images stop
// at 32767 pixels.
int32 PixelCount(float size) {
  // Widths are distances between the centres of the first and last pixel, hence the + 1: 99 gives
  // 100 pixels. A negative size gives 1 and 40000 gives 32767, so a canvas always has at least one
  // pixel a side.
  return static_cast<int32>(std::clamp(std::round(static_cast<double>(size)), 0.0, 32766.0)) + 1;
}

// The window pixels a rectangle in window coordinates touches, clipped to
// the canvas; an empty region when none. Edges are clamped before they
// become integers, so any float (huge, infinite) is safe.
cairo_region_t *PixelRegion(BRect rect, int32 width, int32 height) {
  // The caller owns the returned region, empty or not, and must destroy it.
  if (!rect.IsValid()) return cairo_region_create();
  auto edge = [](double value, int32 limit) {
    // The range reaches one step past the canvas on both sides so that a rectangle wholly outside
    // stays outside. On a canvas 100 wide, 150..200 becomes left 100 and right 99, and -20..-5
    // becomes left 0 and right -1; both end as empty regions.
    return static_cast<int32>(std::clamp(value, -1.0, static_cast<double>(limit)));
  };
  // Edges round outwards, so partly covered pixels count as touched: 10.3..20.2 becomes pixels
  // 10..21.
  int32 left = std::max<int32>(0, edge(std::floor(rect.left), width));
  int32 top = std::max<int32>(0, edge(std::floor(rect.top), height));
  int32 right = std::min<int32>(width - 1, edge(std::ceil(rect.right), width));
  int32 bottom = std::min<int32>(height - 1, edge(std::ceil(rect.bottom), height));
  if (right < left || bottom < top) return cairo_region_create();
  cairo_rectangle_int_t area = {left, top, right - left + 1, bottom - top + 1};
  return cairo_region_create_rectangle(&area);
}

}  // namespace

// Construction and life cycle ---------------------------------------------------

BWindow::BWindow(BRect frame, const char *title, window_type type, uint32 flags, uint32 workspaces)
    : BLooper(title),
      fShortcuts(std::make_unique<interface_private::WindowShortcuts>()),
      fRoot(new BView(BRect(0, 0, frame.Width(), frame.Height()), "_top_view_", B_FOLLOW_ALL_SIDES,
                      0)),
      fCanvas(std::make_unique<interface_private::Canvas>()),
      fInvalid(cairo_region_create()),
      fFrame(frame),
      fTitle(title != NULL ? title : ""),
      fType(type),
      fFlags(flags),
      fWorkspaces(workspaces) {
  // An invalid frame shrinks to width and height 0 at its left top corner, which PixelCount()
  // turns into a single pixel.
  if (!fFrame.IsValid()) fFrame = BRect(frame.left, frame.top, frame.left, frame.top);
  // ViewAttached() looks at this flag on a view's parent, so it has to be set before views are
  // attached.
  fRoot->fIsRoot = true;
  // The root was built from the frame as passed in; this gives it the size of the corrected one.
  fRoot->ResizeTo(fFrame.Width(), fFrame.Height());
  fRoot->AttachTree(this);
  fCanvas->Resize(PixelCount(fFrame.Width()), PixelCount(fFrame.Height()));

  // The sink must exist before CreateWindow(), which receives a plain pointer to it. The window
  // keeps the ownership.
  fSink = std::make_unique<interface_private::WindowEventSink>(this);
  fDisplay = display::Display::Current();
  if (fDisplay == NULL) {
    // No screen was opened: the window cannot open. Show() tells whoever
    // shows the window.
    fOpenStatus = B_NO_INIT;
  } else {
    if (be_app != NULL) fDisplay->SetApplicationName(be_app->Signature());
    // The size is read back from the canvas, already resized above, so the display window has the
    // dimensions that Present() will hand over.
    const display::WindowSpec windowSpec =
        WindowSpecFor(fTitle, fFrame, fCanvas->Width(), fCanvas->Height(), type, flags);
#ifdef AVL_FAULT_INJECTION
    if (toolkit_testing::WindowOpenShouldFail())
      fDisplayWindow = 0;
    else
#endif
      fDisplayWindow = fDisplay->CreateWindow(windowSpec, fSink.get());
    // A display that cannot make a window is out of memory or of its own
    // resources; Show() tells whoever shows the window.
    if (fDisplayWindow == 0) fOpenStatus = B_NO_MEMORY;
  }
  UpdateDisplayLimits();
  if (be_app != NULL) be_app->RegisterWindowLooper(this);
}

// The display window goes first, so that no event reaches a window that is half taken down. The
// view tree follows while the members that ViewDetached() works on still exist.
BWindow::~BWindow() {
  CloseDisplayWindow();
  fFocus = fHover = fMouseEventView = NULL;
  // Open menus close with the window, giving no focus back.
  if (fMenuTracker != nullptr) {
    // MenuTrackerOf() registered the tracker as a handler of this looper; it is taken off the list
    // before it is freed, or the looper would keep a dangling pointer.
    RemoveHandler(fMenuTracker.get());
    fMenuTracker.reset();
  }
  fRoot->DetachTree();
  delete fRoot;
  fRoot = NULL;
  cairo_region_destroy(fInvalid);
  if (be_app != NULL) be_app->UnregisterWindowLooper(this);
}

void BWindow::CloseDisplayWindow() {
  // Zero stands for "no display window" throughout the class. The test lets both Quit() and the
  // destructor call this, the second call doing nothing.
  if (fDisplayWindow == 0) return;
  // After this returns the sink is never called again.
  fDisplay->DestroyWindow(fDisplayWindow);
  fDisplayWindow = 0;
}

// Show() lowers fShowLevel and Hide() raises it, and only the call that changes what IsHidden()
// says reaches the display. Nested Hide() calls therefore need as many Show() calls. An error from
// the constructor or from starting the thread is returned with the window still hidden.
status_t BWindow::Show() {
  if (!Lock()) return B_BAD_VALUE;
  if (fOpenStatus != B_OK) {
    Unlock();
    return fOpenStatus;
  }
  bool wasHidden = IsHidden();
  --fShowLevel;
  if (wasHidden && !IsHidden()) {
    if (!fStarted) {
      // The looper's thread starts with the first successful Show(), not in the constructor. Later
      // calls find fStarted set and only map the window again.
      const thread_id thread = Run();
      if (thread < 0) {
        ++fShowLevel;  // still hidden, as before the call
        Unlock();
        return thread;
      }
      fStarted = true;
    }
    if (fDisplayWindow != 0) {
      // A modal window is the dialog of the window whose thread shows it.
      if (fType == B_MODAL_WINDOW) {
        auto *owner = dynamic_cast<BWindow *>(BLooper::LooperForThread(find_thread(NULL)));
        // The parent is set before the window appears. It is 0 when the calling thread runs no
        // window, or runs this one.
        fDisplay->SetModalParent(fDisplayWindow,
                                 owner != NULL && owner != this ? owner->fDisplayWindow : 0);
      }
      fDisplay->ShowWindow(fDisplayWindow, true);
    }
    // RedrawInvalid() throws away the invalid area it takes while the window is hidden, so the
    // whole content has to be marked again here.
    InvalidateWindowRect(Bounds());
  }
  Unlock();
  return B_OK;
}

void BWindow::Hide() {
  if (!Lock()) return;
  bool wasHidden = IsHidden();
  ++fShowLevel;
  // Only the first of several nested calls hides the display window; the others just count.
  if (!wasHidden && fDisplayWindow != 0) fDisplay->ShowWindow(fDisplayWindow, false);
  Unlock();
}

void BWindow::Quit() {
  // The lock is taken only when the caller does not hold it yet.
  if (!IsLocked()) Lock();
  CloseDisplayWindow();
  // The application is asked by a message, so its own looper handles the request later, and this
  // window goes on closing without waiting for it.
  if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) && be_app != NULL) be_app->PostMessage(B_QUIT_REQUESTED);
  BLooper::Quit();
}

bool BWindow::QuitRequested() {
  return true;
}

// Geometry ------------------------------------------------------------------------

void BWindow::MoveTo(BPoint where) {
  // The B_WINDOW_MOVED case makes the same comparison. When the display reports back the position
  // set here, it equals the frame's and FrameMoved() is not called a second time.
  if (where == fFrame.LeftTop()) return;
  fFrame.OffsetTo(where);
  if (fDisplayWindow != 0) {
    fDisplay->SetWindowFrame(fDisplayWindow, static_cast<int32>(std::lround(where.x)),
                             static_cast<int32>(std::lround(where.y)), fCanvas->Width(),
                             fCanvas->Height());
  }
  FrameMoved(where);
}

void BWindow::MoveBy(float dx, float dy) {
  MoveTo(fFrame.left + dx, fFrame.top + dy);
}

// ResizeContent() may keep the size within the limits, so the display gets the size read from the
// canvas afterwards and not the arguments.
void BWindow::ResizeTo(float width, float height) {
  ResizeContent(width, height);
  // The limits go out before the new size. For a window with B_NOT_RESIZABLE, minimum and maximum
  // are both the present size, and the old pair would hold the display window at its old
  // dimensions.
  UpdateDisplayLimits();
  if (fDisplayWindow != 0) {
    fDisplay->SetWindowFrame(fDisplayWindow, static_cast<int32>(std::lround(fFrame.left)),
                             static_cast<int32>(std::lround(fFrame.top)), fCanvas->Width(),
                             fCanvas->Height());
  }
}

void BWindow::ResizeBy(float dw, float dh) {
  ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh);
}

// Resizes by the program and by the user both come through here. It changes the frame, the canvas
// and the root view together but never calls the display, so a resize reported by the display is
// not sent straight back.
void BWindow::ResizeContent(float width, float height) {
  // std::clamp() needs a lower bound no greater than the upper one; the inner max() guarantees
  // that, with the minimum winning.
  width = std::clamp(width, fMinWidth, std::max(fMinWidth, fMaxWidth));
  height = std::clamp(height, fMinHeight, std::max(fMinHeight, fMaxHeight));
  width = std::max(0.0f, width);
  height = std::max(0.0f, height);
  // An unchanged size ends here, without a redraw and without a FrameResized() call.
  if (width == fFrame.Width() && height == fFrame.Height()) return;
  fFrame.right = fFrame.left + width;
  fFrame.bottom = fFrame.top + height;
  // The canvas changes before InvalidateWindowRect(), which clips to the canvas: in the other
  // order the newly gained strip would not be marked.
  fCanvas->Resize(PixelCount(width), PixelCount(height));
  fRoot->ResizeTo(width, height);
  // The old region was clipped to the old canvas and may reach beyond a smaller one, so it is
  // replaced and the whole content is marked.
  cairo_region_destroy(fInvalid);
  fInvalid = cairo_region_create();
  InvalidateWindowRect(Bounds());
  // The hook comes last, when the frame, canvas and root view already have the new size.
  FrameResized(width, height);
}

// A minimum wins over a smaller maximum: limits of 200 to 100 are stored as 200 to 200. Negative
// minimums become 0.
void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) {
  fMinWidth = std::max(0.0f, minWidth);
  fMaxWidth = std::max(fMinWidth, maxWidth);
  fMinHeight = std::max(0.0f, minHeight);
  fMaxHeight = std::max(fMinHeight, maxHeight);
  // Only a size outside the new limits is changed: giving the display the
  // present size again would undo a resize by the user still on its way.
  const float width = std::clamp(fFrame.Width(), fMinWidth, fMaxWidth);
  const float height = std::clamp(fFrame.Height(), fMinHeight, fMaxHeight);
  if (width != fFrame.Width() || height != fFrame.Height()) ResizeTo(width, height);
  // ResizeTo() passes the limits on as well, but it is skipped when the present size already fits;
  // this call covers that case.
  UpdateDisplayLimits();
}

// The limits handed over are in pixels, so a maximum width of 299 goes out as 300. For a fixed
// dimension they depend on fFrame, which is why ResizeTo() calls this after each change of size.
void BWindow::UpdateDisplayLimits() {
  if (fDisplayWindow == 0) return;
  float minWidth = fMinWidth, maxWidth = std::min(fMaxWidth, 32767.0f);
  float minHeight = fMinHeight, maxHeight = std::min(fMaxHeight, 32767.0f);
  // The user may not change a fixed dimension; the program still may.
  if (fFlags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) minWidth = maxWidth = fFrame.Width();
  // With the height fixed at 99, the display is told 100 pixels as both minimum and maximum,
  // whatever fMinHeight and fMaxHeight say.
  if (fFlags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) minHeight = maxHeight = fFrame.Height();
  fDisplay->SetWindowSizeLimits(fDisplayWindow, PixelCount(minWidth), PixelCount(minHeight),
                                PixelCount(maxWidth), PixelCount(maxHeight));
}

void BWindow::GetSizeLimits(float *minWidth, float *maxWidth, float *minHeight,
                            float *maxHeight) const {
  // Callers may pass NULL for the limits they do not want.
  if (minWidth != NULL) *minWidth = fMinWidth;
  if (maxWidth != NULL) *maxWidth = fMaxWidth;
  if (minHeight != NULL) *minHeight = fMinHeight;
  if (maxHeight != NULL) *maxHeight = fMaxHeight;
}

void BWindow::SetTitle(const char *title) {
  // NULL becomes an empty title. The looper's name is changed along with it.
  fTitle = title != NULL ? title : "";
  SetName(fTitle.c_str());
  if (fDisplayWindow != 0) fDisplay->SetWindowTitle(fDisplayWindow, fTitle);
}

// Views -----------------------------------------------------------------------------

void BWindow::AddChild(BView *child, BView *before) {
  // The window's children hang from fRoot, a view of the window's own that fills the content. The
  // child calls below pass through to it.
  fRoot->AddChild(child, before);
}

bool BWindow::RemoveChild(BView *child) {
  return fRoot->RemoveChild(child);
}

int32 BWindow::CountChildren() const {
  return fRoot->CountChildren();
}

BView *BWindow::ChildAt(int32 index) const {
  return fRoot->ChildAt(index);
}

BView *BWindow::FindView(const char *name) const {
  // The search starts at the root's children, so the root itself is never found by its name.
  for (int32 i = 0; i < fRoot->CountChildren(); ++i) {
    if (BView *found = fRoot->ChildAt(i)->FindView(name)) return found;
  }
  return NULL;
}

// Walks down from the root, one level per turn, to the deepest visible view at the point. A point
// over the bare root gives NULL, so callers never see the root view.
BView *BWindow::FindView(BPoint where) const {
  if (!Bounds().Contains(where)) return NULL;
  BView *view = fRoot;
  // At the start of each turn `local` is in the coordinates of `view`, which are the ones its
  // children's Frame() uses.
  BPoint local = where;
  for (;;) {
    BView *hit = NULL;
    // Later children lie on top of earlier ones.
    for (int32 i = view->CountChildren() - 1; i >= 0 && hit == NULL; --i) {
      BView *child = view->ChildAt(i);
      // A hidden child is passed over together with everything inside it, and the search goes on
      // with the siblings beneath it.
      if (!child->IsHiddenHere() && child->Frame().Contains(local)) hit = child;
    }
    if (hit == NULL) break;
    local = hit->ConvertFromParent(local);
    view = hit;
  }
  return view == fRoot ? NULL : view;
}

void BWindow::ViewAttached(BView *view) {
  // Unhandled messages climb from a view to its parent and at last to the window. The root is left
  // out of the chain: a view directly under it gets the window as its next handler.
  BHandler *next = view->fParent != NULL && !view->fParent->fIsRoot
                       ? static_cast<BHandler *>(view->fParent)
                       : static_cast<BHandler *>(this);
  view->SetNextHandler(next);
  AddHandler(view);
}

// Clears the window's plain pointers to the view, which may be deleted next. A new member that
// remembers a view needs a line here too.
void BWindow::ViewDetached(BView *view) {
  fShortcuts->ForgetTarget(view);
  if (fFocus == view) fFocus = NULL;
  if (fHover == view) fHover = NULL;
  if (fMouseEventView == view) fMouseEventView = NULL;
  if (fDefaultButtonView == view) {
    fDefaultButtonView = NULL;
    fDefaultButton = NULL;
  }
  // PaintView() compares against this pointer, so a view taken out during its own Draw() no longer
  // matches the update's clip.
  if (fUpdateView == view) fUpdateView = NULL;
  RemoveHandler(view);
  view->SetNextHandler(NULL);
}

// This only records the view and tells an existing menu tracker. NavigateFocus() relies on that:
// it calls MakeFocus() and then reads fFocus to learn whether the view accepted.
void BWindow::SetFocusView(BView *view) {
  fFocus = view;
  if (fMenuTracker != nullptr) fMenuTracker->FocusMoved(view);
}

void BWindow::SetDefaultButtonView(BButton *button, BView *view) {
  // A view from another window is ignored. NULL is allowed and leaves the window without a default
  // button.
  if (view != NULL && view->Window() != this) return;
  // Both the old and the new default button change their look.
  if (fDefaultButtonView != NULL) fDefaultButtonView->Invalidate();
  fDefaultButton = button;
  fDefaultButtonView = view;
  if (view != NULL) view->Invalidate();
}

void BWindow::PassEnterToDefaultButton(BView *from) {
  BView *button = fDefaultButtonView;
  // The test against `from` keeps the default button from being handed an Enter that it passed on
  // itself, which would otherwise go round in a circle.
  if (button == NULL || button == from || button->IsHidden()) return;
  const char enter[] = {static_cast<char>(B_ENTER), '\0'};
  button->KeyDown(enter, 1);
}

// With `live`, the sink is asked for its latest pointer state. Otherwise the answer is the state
// of the last mouse message handled, which can lag behind while messages wait in the queue.
void BWindow::LastMouseState(BPoint *where, uint32 *buttons, bool live) const {
  if (live && fSink != nullptr) {
    fSink->LatestPointer(where, buttons);
    return;
  }
  if (where != NULL) *where = fMouseWhere;
  if (buttons != NULL) *buttons = fMouseButtons;
}

// More than a test: when it answers true it also drops the captured and the hovered view. Once the
// menu lets go, the next move starts afresh and the view under the pointer gets B_ENTERED_VIEW.
bool BWindow::MenuTakesPointer() {
  if (fMenuTracker == nullptr || !fMenuTracker->HoldsPointer()) return false;
  // No view holds the pointer, or is under it, while the menu does.
  fMouseEventView = NULL;
  fHover = NULL;
  return true;
}

void BWindow::SetMouseEventView(BView *view) {
  fMouseEventView = view;
  // Sets the starting state for TrackPointer(): if the pointer is already over the view, its next
  // move there reports B_INSIDE_VIEW and not B_ENTERED_VIEW.
  fMouseEventViewInside = view != NULL && view->VisibleRectInWindow().Contains(fMouseWhere);
}

BPoint BWindow::ConvertToScreen(BPoint point) const {
  // Window coordinates start at the frame's left top corner: with the frame at (100, 50), the
  // point (5, 5) is (105, 55) on the screen.
  return point + fFrame.LeftTop();
}

BPoint BWindow::ConvertFromScreen(BPoint point) const {
  return point - fFrame.LeftTop();
}

BRect BWindow::ConvertToScreen(BRect rect) const {
  return rect.OffsetByCopy(fFrame.LeftTop());
}

BRect BWindow::ConvertFromScreen(BRect rect) const {
  return rect.OffsetByCopy(-fFrame.LeftTop());
}

void BWindow::Activate(bool active) {
  // Nothing happens for `active` false. fActive is not touched here either; it changes when
  // B_WINDOW_ACTIVATED arrives and HandleActivation() runs.
  if (active && fDisplayWindow != 0) fDisplay->ActivateWindow(fDisplayWindow);
}

// Drawing -----------------------------------------------------------------------------

bool BWindow::OnWindowThread() const {
  // A window whose looper has not started has no thread, and the first test makes the answer false
  // then.
  return Thread() >= 0 && Thread() == find_thread(NULL);
}

void BWindow::EnsureUpdatePosted() {
  // However many areas are invalidated, one update message at a time is on its way. The flag is
  // cleared when that message is dispatched.
  if (fUpdatePending) return;
  fUpdatePending = true;
  PostMessage(kUpdateMessage);
}

void BWindow::InvalidateWindowRect(BRect rect) {
  // The region is clipped to the canvas, so a rectangle wholly outside it adds nothing.
  cairo_region_t *area = PixelRegion(rect, fCanvas->Width(), fCanvas->Height());
  cairo_region_union(fInvalid, area);
  cairo_region_destroy(area);
  if (!cairo_region_is_empty(fInvalid)) EnsureUpdatePosted();
}

// Hands `paint` the canvas and the pixels it may touch. Inside its own Draw() a view is held to
// the area being updated; at other times, and for a view other than the one being drawn, the clip
// is all that is visible of it.
void BWindow::PaintView(BView *view,
                        const std::function<void(cairo_t *, const cairo_region_t *)> &paint) {
  cairo_region_t *clip;
  if (fInUpdate && view == fUpdateView && fUpdateClip != NULL) {
    // A copy, because the region is destroyed at the end of this method while DrawTree() still
    // owns the original.
    clip = cairo_region_copy(fUpdateClip);
  } else {
    clip = PixelRegion(view->VisibleRectInWindow(), fCanvas->Width(), fCanvas->Height());
    if (!fInUpdate) {
      // The drawing is only in the canvas so far. On the window's thread the end of the message or
      // of the timer call presents it; another thread has no such moment and must post an update.
      fDrawnOutsideUpdate = true;
      if (!OnWindowThread()) EnsureUpdatePosted();
    }
  }
  if (!cairo_region_is_empty(clip) && fCanvas->Context() != NULL) paint(fCanvas->Context(), clip);
  cairo_region_destroy(clip);
}

void BWindow::UpdateIfNeeded() {
  // Calls from other threads are ignored.
  if (OnWindowThread()) RedrawInvalid();
}

void BWindow::FollowDisplayWhileWaiting() {
  if (!OnWindowThread()) return;
  // Only these three kinds are taken out of turn; input stays queued. An update message is left
  // waiting too, as the redraw is done directly below.
  DispatchQueuedNow([](const BMessage &message) {
    return message.what == B_WINDOW_RESIZED || message.what == B_WINDOW_MOVED ||
           message.what == B_WINDOW_ACTIVATED;
  });
  RedrawInvalid();
}

void BWindow::RedrawInvalid() {
  if (fInUpdate) return;  // a Draw() that waits on an alert: finish the current update first
  cairo_region_t *region = fInvalid;
  // A fresh region is put in place before drawing, so whatever a Draw() invalidates is kept for
  // the next update and not lost with this one.
  fInvalid = cairo_region_create();
  bool drawn = fDrawnOutsideUpdate;
  fDrawnOutsideUpdate = false;
  // When something was only drawn outside an update, the region can be empty. DrawTree() then
  // returns at the root without drawing, and the canvas is just presented.
  if (!IsHidden() && (drawn || !cairo_region_is_empty(region))) {
    fInUpdate = true;
    DrawTree(fRoot, region);
    fInUpdate = false;
    Present();
  }
  cairo_region_destroy(region);
}

// Paints a view before its children and the children by rising index, so later ones cover earlier
// ones. FindView() scans from the last child for the same reason.
void BWindow::DrawTree(BView *view, const cairo_region_t *region) {
  if (view->IsHiddenHere()) return;
  cairo_region_t *clip =
      PixelRegion(view->VisibleRectInWindow(), fCanvas->Width(), fCanvas->Height());
  cairo_region_intersect(clip, region);
  // Nothing of the view lies in the update: neither it nor its children are visited.
  if (cairo_region_is_empty(clip)) {
    cairo_region_destroy(clip);
    return;
  }
  // These two are what PaintView() looks for, and they are valid only while this one view is
  // drawn.
  fUpdateView = view;
  fUpdateClip = clip;
  if (view->ViewColor() != B_TRANSPARENT_COLOR) {
    interface_private::PaintStyle style;
    style.high = view->ViewColor();
    // The background is painted opaque, whatever alpha the view colour has, so that the previous
    // picture does not show through.
    style.high.alpha = 255;
    interface_private::Painter painter(fCanvas->Context(), clip, view->TransformToWindow(), style);
    painter.FillRect(view->Bounds(), B_SOLID_HIGH);
  }
  if (view->Flags() & B_WILL_DRAW) {
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(clip, &extents);
    // Cairo's extents are a start and a count while BRect has inclusive edges: x 10 with width 5
    // becomes 10 to 14. The result is the box around the clip, in the view's own coordinates; the
    // clip itself may have a more complex shape.
    BRect update = view->TransformToWindow().FromWindow(
        BRect(extents.x, extents.y, extents.x + extents.width - 1, extents.y + extents.height - 1));
    view->Draw(update);
  }
  // Both are cleared before the clip is destroyed, so that later painting cannot copy a freed
  // region.
  fUpdateView = NULL;
  fUpdateClip = NULL;
  cairo_region_destroy(clip);
  if (view->Window() != this) return;  // its Draw() took it out of the window
  // By index: a hook may remove children while the tree is drawn.
  for (int32 i = 0; i < view->CountChildren(); ++i) DrawTree(view->ChildAt(i), region);
}

void BWindow::Present() {
  if (fDisplayWindow == 0) return;
  // The whole canvas is handed over each time, not just the part that was redrawn.
  const uint32_t *pixels = fCanvas->Pixels();
  if (pixels == NULL) return;
  fDisplay->PresentFrame(fDisplayWindow, pixels, fCanvas->Width(), fCanvas->Height(),
                         fCanvas->StrideBytes());
}

// Messages -------------------------------------------------------------------------------

void BWindow::DispatchMessage(BMessage *message, BHandler *target) {
  bool forWindow = target == NULL || target == this;
  if (forWindow && IsStaleInput(message)) return;
  // A message for another handler is switched on as 0 and goes to the default branch, so a view
  // that is sent, say, a B_KEY_DOWN does not set off the window's own input handling.
  switch (forWindow ? message->what : 0) {
    case kUpdateMessage:
      // Cleared before the redraw, so that an invalidation made during it can post the next
      // update.
      fUpdatePending = false;
      RedrawInvalid();
      break;
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
      HandleMouse(message);
      break;
    case B_MOUSE_WHEEL_CHANGED:
      HandleWheel(message);
      break;
    case B_KEY_DOWN:
    case B_KEY_UP:
      HandleKey(message);
      break;
    case B_WINDOW_RESIZED: {
      // A missing field keeps the present dimension. After ResizeContent() these still hold the
      // size that was asked for: with a minimum of 100 and a request for 50 they differ from the
      // frame, and the display is corrected.
      float width = fFrame.Width(), height = fFrame.Height();
      message->FindFloat("width", &width);
      message->FindFloat("height", &height);
      ResizeContent(width, height);
      // Without a window manager nothing keeps the user within the size
      // limits: the display window gets back the size the content keeps.
      if (fDisplayWindow != 0 && (width != fFrame.Width() || height != fFrame.Height())) {
        fDisplay->SetWindowFrame(fDisplayWindow, static_cast<int32>(std::lround(fFrame.left)),
                                 static_cast<int32>(std::lround(fFrame.top)), fCanvas->Width(),
                                 fCanvas->Height());
      }
      break;
    }
    case B_WINDOW_MOVED: {
      BPoint where = fFrame.LeftTop();
      message->FindPoint("where", &where);
      if (where != fFrame.LeftTop()) {
        // The frame is set directly and not through MoveTo(), which would send the position back
        // to the display it came from.
        fFrame.OffsetTo(where);
        FrameMoved(where);
      }
      break;
    }
    case B_WINDOW_ACTIVATED: {
      bool active = false;
      message->FindBool("active", &active);
      HandleActivation(active);
      break;
    }
    default:
      BLooper::DispatchMessage(message, target);
      break;
  }
  // What was drawn outside an update is shown at the end of the message.
  if (fDrawnOutsideUpdate && !fUpdatePending) RedrawInvalid();
}

bool BWindow::IsStaleInput(const BMessage *message) const {
  // Zero or less means that no input is being discarded.
  if (fDiscardInputBefore <= 0) return false;
  switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_WHEEL_CHANGED:
    case B_KEY_DOWN:
    case B_KEY_UP: {
      int64 when = 0;
      // Only input strictly older than the mark is dropped, and input without a time is kept.
      // Pointer moves are not in the list above, so the known position goes on following the
      // pointer.
      return message->FindInt64("when", &when) == B_OK && when < fDiscardInputBefore;
    }
    default:
      return false;
  }
}

void BWindow::MessageReceived(BMessage *message) {
  BLooper::MessageReceived(message);
}

// Converts the point and also rewrites the message, so that a view reading "where" from it finds
// its own coordinates. The input is the caller's window point, not the message's field, so one
// message can be converted for two views in turn.
BPoint BWindow::LocalWhere(BMessage *message, BView *view, BPoint inWindow) {
  BPoint local = view->TransformToWindow().FromWindow(inWindow);
  message->ReplacePoint("where", local);
  return local;
}

void BWindow::HandleMouse(BMessage *message) {
  BPoint where = fMouseWhere;
  int32 buttons = static_cast<int32>(fMouseButtons);
  // Leaving the window says nothing of where the pointer went or of the
  // buttons: the last known position and buttons stay.
  bool exited = false;
  message->FindBool("be:exited", &exited);
  if (exited) {
    message->ReplacePoint("where", where);
    message->ReplaceInt32("buttons", buttons);
  } else {
    message->FindPoint("where", &where);
    message->FindInt32("buttons", &buttons);
  }
  // The state is stored before any view is called, so LastMouseState() agrees with the event a
  // hook is handling.
  fMouseWhere = where;
  fMouseButtons = static_cast<uint32>(buttons);
  if (message->what == B_MOUSE_MOVED) {
    TrackPointer(where, message);
    return;
  }
  // A click in an inactive window makes it the active one (where no window
  // manager does); a pop-up menu never takes the activation.
  if (message->what == B_MOUSE_DOWN && !fActive && fType != B_BORDERED_WINDOW) Activate();
  if (MenuTakesPointer()) {
    // As a view holding the pointer, the menu lets go of it before the last
    // release's MouseUp(), which may take it again.
    BPoint screen = ConvertToScreen(where);
    if (message->what == B_MOUSE_DOWN) {
      fMenuTracker->MouseDown(screen);
    } else {
      if (buttons == 0) fMenuTracker->ReleasePointer();
      fMenuTracker->MouseUp(screen);
    }
    return;
  }
  // A view holding the pointer gets the click wherever it falls. The choice is made before the
  // capture is dropped below, so the last release still reaches the holder.
  BView *view = fMouseEventView != NULL ? fMouseEventView : FindView(where);
  // The last release gives the pointer back before MouseUp(), so that the
  // view may take it again there (an open menu waits for the next click).
  if (message->what == B_MOUSE_UP && buttons == 0) fMouseEventView = NULL;
  if (view != NULL) {
    BPoint local = LocalWhere(message, view, where);
    if (message->what == B_MOUSE_DOWN) {
      view->MouseDown(local);
    } else {
      view->MouseUp(local);
    }
  }
}

// Three parties are asked in order: a menu holding the pointer, a view holding it, then the view
// beneath it. The first that applies gets the move alone.
void BWindow::TrackPointer(BPoint where, BMessage *message) {
  if (MenuTakesPointer()) {
    fMenuTracker->MouseMoved(ConvertToScreen(where));
    return;
  }
  bool exited = false;
  message->FindBool("be:exited", &exited);
  if (fMouseEventView != NULL) {
    BView *view = fMouseEventView;
    bool inside = !exited && view->VisibleRectInWindow().Contains(where);
    // Past and present position together pick the transit. A holder the pointer has just left gets
    // B_EXITED_VIEW once, then B_OUTSIDE_VIEW with each further move until it comes back as
    // B_ENTERED_VIEW.
    uint32 transit = inside ? (fMouseEventViewInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
                            : (fMouseEventViewInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
    fMouseEventViewInside = inside;
    fHover = inside ? view : NULL;
    view->MouseMoved(LocalWhere(message, view, where), transit, NULL);
    return;
  }
  BView *under = exited ? NULL : FindView(where);
  if (under != fHover && fHover != NULL) {
    BView *left = fHover;
    // fHover is cleared before the hook, so the old view counts as left even if the hook handles
    // further input. Its exit is also reported before the new view's entry.
    fHover = NULL;
    left->MouseMoved(LocalWhere(message, left, where), B_EXITED_VIEW, NULL);
    // The hook may have changed the tree (even deleted `under`): look again.
    under = exited ? NULL : FindView(where);
  }
  if (under == NULL) return;
  // After a change of view fHover is NULL here, which makes the first move over the new view an
  // entry.
  uint32 transit = under == fHover ? B_INSIDE_VIEW : B_ENTERED_VIEW;
  fHover = under;
  under->MouseMoved(LocalWhere(message, under, where), transit, NULL);
}

void BWindow::HandleWheel(BMessage *message) {
  BPoint where = fMouseWhere;
  message->FindPoint("where", &where);
  // The wheel goes to the view under the pointer, whichever view has the focus or holds the
  // pointer. With no view there, the window handles the message itself.
  BView *view = FindView(where);
  if (view == NULL) {
    MessageReceived(message);
    return;
  }
  // Called for its rewriting of "where"; the returned point is not needed.
  LocalWhere(message, view, where);
  view->MessageReceived(message);
}

// A key is offered in a fixed order and the first taker ends it: menu shortcuts, window shortcuts,
// the menu bar key, Tab navigation, an open menu, the focus view and finally the default button.
// Moving a step changes which keys a focused view gets to see.
void BWindow::HandleKey(BMessage *message) {
  const char *bytes = NULL;
  if (message->FindString("bytes", &bytes) != B_OK || bytes == NULL || bytes[0] == '\0') return;
  int32 length = static_cast<int32>(std::strlen(bytes));
  int32 modifiers = 0;
  message->FindInt32("modifiers", &modifiers);
  bool down = message->what == B_KEY_DOWN;
  // A menu item's shortcut works wherever the focus is, its menu open or not.
  if (down && length == 1 &&
      interface_private::InvokeMenuShortcut(this, bytes[0], static_cast<uint32>(modifiers))) {
    return;
  }
  if (down && InvokeShortcut(bytes, length, static_cast<uint32>(modifiers))) return;
  int32 functionKey = 0;
  message->FindInt32("be:function_key", &functionKey);
  // If ToggleKeyMenuBar() returns false, the key is not used up and goes on to the steps below.
  if (down && length == 1 && bytes[0] == B_FUNCTION_KEY && functionKey == 10 &&
      !(modifiers & (B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) &&
      interface_private::ToggleKeyMenuBar(this)) {
    return;
  }
  // Tab and Shift+Tab are taken here even while a menu is open, so a view's KeyDown() sees Tab
  // only together with Command or Control.
  if (down && length == 1 && bytes[0] == B_TAB && !(modifiers & (B_COMMAND_KEY | B_CONTROL_KEY))) {
    NavigateFocus(!(modifiers & B_SHIFT_KEY));
    return;
  }
  if (fMenuTracker != nullptr && fMenuTracker->IsOpen()) {
    // An open menu also swallows the key releases, so the focus view does not get a KeyUp() for a
    // key the menu took.
    if (down) fMenuTracker->KeyDown(bytes, length);
  } else if (fFocus != NULL) {
    if (down) {
      fFocus->KeyDown(bytes, length);
    } else {
      fFocus->KeyUp(bytes, length);
    }
  } else if (down && length == 1 && bytes[0] == B_ENTER) {
    PassEnterToDefaultButton(NULL);
  }
}

// Shortcuts ---------------------------------------------------------------------------

void BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage *message, BHandler *target) {
  fShortcuts->Add(key, modifiers, message, target);
}

void BWindow::RemoveShortcut(uint32 key, uint32 modifiers) {
  fShortcuts->Remove(key, modifiers);
}

bool BWindow::HasShortcut(uint32 key, uint32 modifiers) const {
  return fShortcuts->Has(key, modifiers);
}

bool BWindow::InvokeShortcut(const char *bytes, int32 length, uint32 modifiers) {
  if (length != 1) return false;
  // The cast keeps bytes above 127 positive: 0xE9 in a signed char would otherwise widen to
  // 0xFFFFFFE9 and match no such key.
  const auto *shortcut = fShortcuts->Match(static_cast<unsigned char>(bytes[0]), modifiers);
  if (shortcut == NULL) return false;
  // A shortcut added without a target belongs to the window.
  BHandler *target = shortcut->target != NULL ? shortcut->target : this;
  // A looper is its own target; any other handler is reached through its looper.
  if (auto *looper = dynamic_cast<BLooper *>(target)) {
    looper->PostMessage(shortcut->message.get());
  } else if (target->Looper() != NULL) {
    target->Looper()->PostMessage(shortcut->message.get(), target);
  }
  // The key counts as used even if the target has no looper and nothing was posted.
  return true;
}

namespace {

// Builds the order in which Tab visits views: a view before its descendants, siblings by index. A
// hidden view leaves out everything inside it.
void CollectNavigable(BView *view, std::vector<BView *> *views) {
  for (int32 i = 0; i < view->CountChildren(); ++i) {
    BView *child = view->ChildAt(i);
    if (child->IsHidden()) continue;
    if (child->Flags() & B_NAVIGABLE) views->push_back(child);
    CollectNavigable(child, views);
  }
}

}  // namespace

void BWindow::NavigateFocus(bool forward) {
  std::vector<BView *> views;
  CollectNavigable(fRoot, &views);
  if (views.empty()) return;
  auto current = std::find(views.begin(), views.end(), fFocus);
  size_t count = views.size();
  size_t next;
  if (current == views.end()) {
    // Without a focus, or with one outside the list, going forward starts at the first view and
    // going back at the last.
    next = forward ? 0 : count - 1;
  } else {
    size_t index = static_cast<size_t>(current - views.begin());
    // Adding count before subtracting keeps the unsigned value from wrapping: from index 0 of 3,
    // going back gives (0 + 3 - 1) % 3 = 2.
    next = forward ? (index + 1) % count : (index + count - 1) % count;
  }
  // A view that refuses the focus (a disabled control) is passed over.
  for (size_t tries = 0; tries < count; ++tries) {
    BView *candidate = views[next];
    // Having come round to the present focus means that no other view accepted it.
    if (candidate == fFocus) return;
    candidate->MakeFocus(true);
    if (fFocus == candidate) return;
    next = forward ? (next + 1) % count : (next + count - 1) % count;
  }
}

void BWindow::HandleActivation(bool active) {
  // The display may report the same state twice; the hooks run only on a change. The window's own
  // hook comes first, then the views', then the menu tracker's.
  if (active == fActive) return;
  fActive = active;
  WindowActivated(active);
  NotifyActivation(fRoot, active);
  if (fMenuTracker != nullptr) fMenuTracker->WindowActivated(active);
}

void BWindow::NotifyActivation(BView *view, bool active) {
  for (int32 i = 0; i < view->CountChildren(); ++i) {
    BView *child = view->ChildAt(i);
    // Parents hear of it before their children. The root is only walked through and gets no call
    // itself.
    child->WindowActivated(active);
    NotifyActivation(child, active);
  }
}

// Pulses -----------------------------------------------------------------------------------

void BWindow::SetPulseRate(bigtime_t rate) {
  fPulseRate = rate > 0 ? rate : 0;
  // Before the looper runs, the rate is merely stored; LoopStarted() sets the timer from it.
  if (fStarted) SetLoopTimer(fPulseRate);
}

void BWindow::LoopStarted() {
  BLooper::LoopStarted();
  SetLoopTimer(fPulseRate);
}

void BWindow::LoopTimerFired() {
  if (!IsHidden()) SendPulses(fRoot);
  // A timer call does not pass through DispatchMessage(), so what the pulses drew has to be
  // presented here, unless a posted update will do it anyway.
  if (fDrawnOutsideUpdate && !fUpdatePending) RedrawInvalid();
}

void BWindow::SendPulses(BView *view) {
  // A Pulse() may add, remove or delete views: walk a copy of the children
  // and pulse only those still attached here, in this window. The pointers
  // of the copy are only compared until they are found among the children.
  auto stillHere = [this, view](BView *child) {
    const auto &current = view->fChildren;
    return view->Window() == this &&
           std::find(current.begin(), current.end(), child) != current.end();
  };
  std::vector<BView *> children = view->fChildren;
  for (BView *child : children) {
    if (view->Window() != this) return;  // a pulse took `view` out of the window
    // stillHere() must come first: `child` may already be deleted, and IsHiddenHere() would read
    // it.
    if (!stillHere(child) || child->IsHiddenHere()) continue;
    if (child->Flags() & B_PULSE_NEEDED) child->Pulse();
    // Asked again because the child's own Pulse() may have removed or deleted it.
    if (stillHere(child)) SendPulses(child);
  }
}

// Hooks ---------------------------------------------------------------------------------------

void BWindow::WindowActivated(bool) {}
void BWindow::FrameResized(float, float) {}
void BWindow::FrameMoved(BPoint) {}

// Menus ------------------------------------------------------------------------------------

namespace interface_private {

// The tracker is made at the first request and stays with the window, which owns it. It is
// registered as a handler so that it can receive messages on the window's thread; the destructor
// undoes both steps.
MenuTracker *MenuTrackerOf(BWindow *window) {
  if (window->fMenuTracker == nullptr) {
    window->fMenuTracker = std::make_unique<MenuTracker>(window);
    window->AddHandler(window->fMenuTracker.get());
  }
  return window->fMenuTracker.get();
}

// Unlike MenuTrackerOf(), this never creates a tracker, and one that exists with no menu open
// gives NULL as well.
MenuTracker *OpenMenuTracker(const BWindow *window) {
  MenuTracker *tracker = window->fMenuTracker.get();
  return tracker != nullptr && tracker->IsOpen() ? tracker : NULL;
}

}  // namespace interface_private
