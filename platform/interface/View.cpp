// BView: the view tree, geometry, focus, mouse state and default hooks.
// The drawing calls are in ViewDrawing.cpp.

#include "platform/interface/View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/app/Message.h"
#include "platform/interface/ResizingRules.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/Window.h"

BView::BView(BRect frame, const char *name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fFrame(frame), fResizingMode(resizingMode), fFlags(flags) {}

// Takes the view out of everything that points to it before its members go. The derived part is
// already destroyed here, so the DetachedFromWindow() and AllDetached() that DetachTree() calls on
// this view are BView's own empty hooks; the children are still whole and get their overrides. A
// subclass that needs those hooks must be removed from its parent before it is deleted.
BView::~BView() {
  if (fHorizontalBar != NULL) fHorizontalBar->TargetDeleted(this);
  if (fVerticalBar != NULL) fVerticalBar->TargetDeleted(this);
  // A view deleted while still attached (its owner did not remove it) is
  // taken out of the tree first, so nothing keeps a pointer to it.
  if (fWindow != NULL) DetachTree();
  if (fParent != NULL) {
    auto &siblings = fParent->fChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    fParent = NULL;
  }
  // The list is moved to a local and each child's fParent cleared first, so a child's destructor
  // skips its search of the siblings and never edits the vector being walked.
  std::vector<BView *> children;
  children.swap(fChildren);
  for (BView *child : children) {
    child->fParent = NULL;
    delete child;
  }
}

// View tree -----------------------------------------------------------------

void BView::AddChild(BView *child, BView *before) {
  // A refused child is left untouched and is still the caller's to delete; nothing reports the
  // refusal.
  if (child == NULL || child == this || child->fParent != NULL || child->fWindow != NULL ||
      child->fIsRoot) {
    return;
  }
  auto position = std::find(fChildren.begin(), fChildren.end(), before);
  fChildren.insert(before == NULL ? fChildren.end() : position, child);
  // The parent link is set before attaching, so the hooks can already use Parent(), IsHidden() and
  // the coordinate conversions.
  child->fParent = this;
  if (fWindow != NULL) {
    // Two passes: AttachTree() gives the whole subtree its window from the top down, then
    // CallAllAttached() runs from the bottom up, so AllAttached() can rely on every attached
    // descendant. Invalidate() comes last because it does nothing without a window.
    child->AttachTree(fWindow);
    child->CallAllAttached();
    child->Invalidate();
  }
}

bool BView::RemoveChild(BView *child) {
  if (child == NULL || child->fParent != this) return false;
  if (fWindow != NULL) {
    // The child's frame is already in this view's coordinates, so it can be invalidated here
    // directly. A hidden child showed nothing and leaves nothing to repaint.
    if (!child->fHidden) Invalidate(child->fFrame);
    // Runs while the child is still linked, so its detach hooks can still reach their parent and
    // window.
    child->DetachTree();
  }
  fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
  child->fParent = NULL;
  return true;
}

// A view attached directly to a window has the root view as fParent, so this works for it too,
// although Parent() returns NULL there.
bool BView::RemoveSelf() {
  return fParent != NULL && fParent->RemoveChild(this);
}

int32 BView::CountChildren() const {
  return static_cast<int32>(fChildren.size());
}

BView *BView::ChildAt(int32 index) const {
  if (index < 0 || index >= CountChildren()) return NULL;
  return fChildren[index];
}

BView *BView::NextSibling() const {
  if (fParent == NULL) return NULL;
  const auto &siblings = fParent->fChildren;
  auto position = std::find(siblings.begin(), siblings.end(), this);
  return position + 1 < siblings.end() ? *(position + 1) : NULL;
}

BView *BView::PreviousSibling() const {
  if (fParent == NULL) return NULL;
  const auto &siblings = fParent->fChildren;
  auto position = std::find(siblings.begin(), siblings.end(), this);
  return position != siblings.begin() && position != siblings.end() ? *(position - 1) : NULL;
}

BView *BView::Parent() const {
  return fParent != NULL && !fParent->fIsRoot ? fParent : NULL;
}

// Compares this view before its children, so an ancestor wins over a descendant of the same name,
// and an earlier child's whole subtree is searched before the next child.
BView *BView::FindView(const char *name) const {
  if (name == NULL) return NULL;
  if (std::strcmp(Name(), name) == 0) return const_cast<BView *>(this);
  for (BView *child : fChildren) {
    if (BView *found = child->FindView(name)) return found;
  }
  return NULL;
}

void BView::AttachTree(BWindow *window) {
  // Set before the window is told and before the hook runs: AttachedToWindow() may call Window(),
  // and a child it adds is attached at once by AddChild().
  fWindow = window;
  window->ViewAttached(this);
  AttachedToWindow();
  // A hook may add or remove children; walk a copy.
  std::vector<BView *> children = fChildren;
  for (BView *child : children) {
    // Skips a child that a hook moved elsewhere, and one that a hook added, which already has its
    // window and must not get AttachedToWindow() twice.
    if (child->fParent == this && child->fWindow == NULL) child->AttachTree(window);
  }
}

void BView::CallAllAttached() {
  std::vector<BView *> children = fChildren;
  for (BView *child : children) {
    if (child->fParent == this) child->CallAllAttached();
  }
  AllAttached();
}

// DetachedFromWindow() runs from the top down and AllDetached() from the bottom up. fWindow is
// cleared only after both hooks and ViewDetached(), so they still see the window; a second call
// finds it NULL and returns.
void BView::DetachTree() {
  if (fWindow == NULL) return;
  DetachedFromWindow();
  std::vector<BView *> children = fChildren;
  for (BView *child : children) {
    if (child->fParent == this) child->DetachTree();
  }
  AllDetached();
  fWindow->ViewDetached(this);
  fWindow = NULL;
}

// Geometry ------------------------------------------------------------------

BRect BView::Bounds() const {
  // The frame's pixels, counted in the view's units.
  return BRect(fScroll.x, fScroll.y, fScroll.x + (fFrame.Width() + 1) / fScale - 1,
               fScroll.y + (fFrame.Height() + 1) / fScale - 1);
}

void BView::SetScale(float scale) {
  // Written as !(scale > 0) so that NaN is refused too. fScroll is not changed. For a frame 100
  // pixels wide (Width() 99), scale 2 makes Bounds().Width() 100 / 2 - 1 = 49, which is 50 units.
  if (!(scale > 0.0f) || !std::isfinite(scale) || scale == fScale) return;
  fScale = scale;
  Invalidate();
}

void BView::MoveTo(BPoint where) {
  if (where == fFrame.LeftTop()) return;
  // The parent is asked to redraw both the old and the new place, since the frame is in its
  // coordinates and the pixels left behind belong to it.
  if (fParent != NULL && !IsHidden()) fParent->Invalidate(fFrame);
  fFrame.OffsetTo(where);
  if (fParent != NULL && !IsHidden()) fParent->Invalidate(fFrame);
  if (fWindow != NULL && (fFlags & B_FRAME_EVENTS)) FrameMoved(where);
}

void BView::MoveTo(float x, float y) {
  MoveTo(BPoint(x, y));
}

void BView::MoveBy(float dx, float dy) {
  MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void BView::ResizeTo(float width, float height) {
  // std::max() with 0 as its first argument also turns NaN into 0. A size of 0 is still one pixel,
  // because edges are inclusive.
  width = std::max(0.0f, width);
  height = std::max(0.0f, height);
  float dw = width - fFrame.Width(), dh = height - fFrame.Height();
  if (dw == 0 && dh == 0) return;
  if (fParent != NULL && !IsHidden()) fParent->Invalidate(fFrame);
  fFrame.right = fFrame.left + width;
  fFrame.bottom = fFrame.top + height;
  // Children are laid out before FrameResized() is called, so the hook finds them at their new
  // frames. They get the change in size, not the new size.
  ResizeChildren(dw, dh);
  if (fParent != NULL && !IsHidden()) fParent->Invalidate(fFrame);
  if (fWindow != NULL && (fFlags & B_FRAME_EVENTS)) FrameResized(width, height);
}

void BView::ResizeBy(float dw, float dh) {
  ResizeTo(fFrame.Width() + dw, fFrame.Height() + dh);
}

void BView::ResizeChildren(float dw, float dh) {
  // A FrameMoved() or FrameResized() hook may change the child list, so a copy is walked and each
  // child's parent checked again.
  std::vector<BView *> children = fChildren;
  for (BView *child : children) {
    if (child->fParent == this) child->ParentResized(dw, dh);
  }
}

// Invalidates nothing itself: when ResizeTo() starts the resize, it invalidates the outer view's
// old and new frames, and those cover whatever shows of the views inside. A view that only moves
// leaves its children alone, as their frames are relative to it.
void BView::ParentResized(float dw, float dh) {
  BRect old = fFrame;
  fFrame = interface_private::FollowParent(fFrame, fResizingMode, dw, dh);
  float childDw = fFrame.Width() - old.Width(), childDh = fFrame.Height() - old.Height();
  if (childDw != 0 || childDh != 0) ResizeChildren(childDw, childDh);
  if (fWindow == NULL || !(fFlags & B_FRAME_EVENTS)) return;
  if (fFrame.LeftTop() != old.LeftTop()) FrameMoved(fFrame.LeftTop());
  if (childDw != 0 || childDh != 0) FrameResized(fFrame.Width(), fFrame.Height());
}

// The position is not limited to any range. After ScrollTo(0, 20), Bounds().top is 20 and what is
// drawn at y = 20 appears at the top of the frame.
void BView::ScrollTo(BPoint where) {
  if (where == fScroll) return;
  fScroll = where;
  Invalidate();
  // The bars take the new position; their own ScrollTo() then finds the
  // view already there.
  if (fHorizontalBar != NULL) fHorizontalBar->TargetScrolledTo(where.x);
  if (fVerticalBar != NULL) fVerticalBar->TargetScrolledTo(where.y);
}

void BView::ScrollBy(float dx, float dy) {
  ScrollTo(BPoint(fScroll.x + dx, fScroll.y + dy));
}

void BView::GetPreferredSize(float *width, float *height) {
  if (width != NULL) *width = fFrame.Width();
  if (height != NULL) *height = fFrame.Height();
}

void BView::ResizeToPreferred() {
  // Starts from the current size, so an override of GetPreferredSize() that sets only one of the
  // two values keeps the other.
  float width = fFrame.Width(), height = fFrame.Height();
  GetPreferredSize(&width, &height);
  ResizeTo(width, height);
}

void BView::SetFlags(uint32 flags) {
  uint32 old = fFlags;
  fFlags = flags;
  // The exclusive or picks out the flags that changed; only a change of B_WILL_DRAW needs a
  // redraw.
  if (fWindow != NULL && ((old ^ flags) & B_WILL_DRAW)) Invalidate();
}

// Invalidates before setting the flag, because afterwards IsHidden() would be true; Show() does it
// the other way round. Calls are not counted: one Show() undoes any number of Hide() calls.
void BView::Hide() {
  if (fHidden) return;
  if (fParent != NULL && !IsHidden()) fParent->Invalidate(fFrame);
  fHidden = true;
}

void BView::Show() {
  if (!fHidden) return;
  fHidden = false;
  if (fParent != NULL && !IsHidden()) fParent->Invalidate(fFrame);
}

bool BView::IsHidden() const {
  for (const BView *view = this; view != NULL; view = view->fParent) {
    if (view->fHidden) return true;
  }
  return fWindow != NULL && fWindow->IsHidden();
}

// Coordinates ----------------------------------------------------------------

interface_private::ViewTransform BView::TransformToParent() const {
  // At scale 1 the halves below cancel out, so the plain difference gives the same mapping without
  // rounding them.
  if (fScale == 1.0f) {
    return interface_private::ViewTransform{BPoint(fFrame.left - fScroll.x, fFrame.top - fScroll.y),
                                            1.0f};
  }
  // The left edge of the view's first pixel column, fScroll.x - 0.5 in
  // its units, lies on the left edge of its frame's, fFrame.left - 0.5.
  BPoint offset(fFrame.left - 0.5f + fScale * (0.5f - fScroll.x),
                fFrame.top - 0.5f + fScale * (0.5f - fScroll.y));
  // With frame left 10, scroll 0 and scale 2 the offset is 10 - 0.5 + 2 * 0.5 = 10.5: unit 0 is
  // centred between window pixels 10 and 11, the two it covers.
  return interface_private::ViewTransform{offset, fScale};
}

interface_private::ViewTransform BView::TransformToWindow() const {
  interface_private::ViewTransform transform;
  for (const BView *view = this; view != NULL; view = view->fParent) {
    // Goes outwards from this view, so each step takes the result so far into the next parent's
    // coordinates. The root view's mapping is included.
    transform = transform.Then(view->TransformToParent());
  }
  return transform;
}

BPoint BView::ConvertToParent(BPoint point) const {
  return TransformToParent().ToWindow(point);
}

BPoint BView::ConvertFromParent(BPoint point) const {
  return TransformToParent().FromWindow(point);
}

BRect BView::ConvertToParent(BRect rect) const {
  return BRect(ConvertToParent(rect.LeftTop()), ConvertToParent(rect.RightBottom()));
}

BRect BView::ConvertFromParent(BRect rect) const {
  return BRect(ConvertFromParent(rect.LeftTop()), ConvertFromParent(rect.RightBottom()));
}

BPoint BView::ConvertToScreen(BPoint point) const {
  point = TransformToWindow().ToWindow(point);
  if (fWindow != NULL) point = point + fWindow->Frame().LeftTop();
  return point;
}

BPoint BView::ConvertFromScreen(BPoint point) const {
  // Undoes ConvertToScreen() in reverse order: the window's position comes off first, then the
  // view mappings.
  if (fWindow != NULL) point = point - fWindow->Frame().LeftTop();
  return TransformToWindow().FromWindow(point);
}

BRect BView::ConvertToScreen(BRect rect) const {
  return BRect(ConvertToScreen(rect.LeftTop()), ConvertToScreen(rect.RightBottom()));
}

BRect BView::ConvertFromScreen(BRect rect) const {
  return BRect(ConvertFromScreen(rect.LeftTop()), ConvertFromScreen(rect.RightBottom()));
}

BRect BView::VisibleRectInWindow() const {
  BRect visible = TransformToWindow().ToWindow(Bounds());
  for (const BView *view = fParent; view != NULL; view = view->fParent) {
    // Each ancestor cuts the rectangle in window coordinates, whatever its scale. Overlapping
    // siblings are not subtracted, and hidden views are not considered; Invalidate() and Paint()
    // check IsHidden() first.
    visible = visible & view->TransformToWindow().ToWindow(view->Bounds());
  }
  return visible;
}

// Invalidation ---------------------------------------------------------------

void BView::Invalidate() {
  Invalidate(Bounds());
}

void BView::Invalidate(BRect rect) {
  if (fWindow == NULL || IsHidden() || !rect.IsValid()) return;
  // A rectangle wholly outside the visible part gives an invalid intersection, and the window is
  // not bothered.
  BRect inWindow = TransformToWindow().ToWindow(rect) & VisibleRectInWindow();
  if (inWindow.IsValid()) fWindow->InvalidateWindowRect(inWindow);
}

// Input ----------------------------------------------------------------------

void BView::GetMouse(BPoint *where, uint32 *buttons, bool checkQueue) {
  BPoint inWindow;
  uint32 held = 0;
  if (fWindow != NULL) fWindow->LastMouseState(&inWindow, &held, checkQueue);
  if (where != NULL) *where = TransformToWindow().FromWindow(inWindow);
  if (buttons != NULL) *buttons = held;
}

status_t BView::SetMouseEventMask(uint32 mask, uint32 /*options*/) {
  if (fWindow == NULL) return B_ERROR;
  // The window holds one such view at a time, so a new request replaces the previous holder, while
  // giving up works only for the view that holds the pointer.
  if (mask & B_POINTER_EVENTS) {
    fWindow->SetMouseEventView(this);
  } else if (fWindow->fMouseEventView == this) {
    fWindow->SetMouseEventView(NULL);
  }
  return B_OK;
}

void BView::MakeFocus(bool focus) {
  if (fWindow == NULL) return;
  BView *current = fWindow->CurrentFocus();
  if (focus) {
    if (current == this) return;
    // The old focus view is asked through its virtual MakeFocus(), so its override learns of the
    // loss before this view takes over. Taking focus from a view that lacks it changes nothing.
    if (current != NULL) current->MakeFocus(false);
    fWindow->SetFocusView(this);
  } else if (current == this) {
    fWindow->SetFocusView(NULL);
  }
}

bool BView::IsFocus() const {
  return fWindow != NULL && fWindow->CurrentFocus() == this;
}

// Default hooks ----------------------------------------------------------------

void BView::Draw(BRect) {}
void BView::FrameResized(float, float) {}
void BView::FrameMoved(BPoint) {}
void BView::Pulse() {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage *) {}

void BView::KeyDown(const char *bytes, int32 numBytes) {
  // Only a single byte equal to B_ENTER counts; longer sequences and other keys are dropped here.
  if (fWindow != NULL && bytes != NULL && numBytes == 1 && bytes[0] == B_ENTER) {
    fWindow->PassEnterToDefaultButton(this);
  }
}

void BView::KeyUp(const char *, int32) {}
void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::WindowActivated(bool) {}
void BView::TargetedByScrollView(BScrollView *) {}

void BView::MessageReceived(BMessage *message) {
  BHandler::MessageReceived(message);
}
