// BControl: label, value, enabled state, focus and invocation.

#include "platform/interface/Control.h"

#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/Window.h"

// Holds the state the controls share and redraws when it changes; setting the same label, value or
// enabled state again does nothing. A control without a target takes its window when attached, and
// fTargetIsWindow records that, so detaching clears an automatic target but leaves one given
// through SetTarget.
BControl::BControl(BRect frame, const char *name, const char *label, BMessage *message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags),
      BInvoker(message, NULL),
      fLabel(label != NULL ? label : ""),
      fWantsNavigation((flags & B_NAVIGABLE) != 0) {
  SetViewColor(interface_private::PanelColor());
  SetLowColor(ViewColor());
}

BControl::~BControl() = default;

void BControl::SetLabel(const char *label) {
  std::string text = label != NULL ? label : "";
  if (text == fLabel) return;
  fLabel = text;
  Invalidate();
}

void BControl::SetValue(int32 value) {
  if (value == fValue) return;
  fValue = value;
  Invalidate();
}

void BControl::SetEnabled(bool enabled) {
  if (enabled == fEnabled) return;
  fEnabled = enabled;
  if (!enabled) {
    // MakeFocus refuses a disabled control only when it asks for focus, so giving it up works
    // although fEnabled is already false.
    if (IsFocus()) MakeFocus(false);
    SetFlags(Flags() & ~B_NAVIGABLE);
  } else if (fWantsNavigation) {
    SetFlags(Flags() | B_NAVIGABLE);
  }
  Invalidate();
}

status_t BControl::Invoke(BMessage *message) {
  const BMessage *original = message != NULL ? message : Message();
  if (original == NULL) return B_BAD_VALUE;
  BMessage copy(*original);
  // The value goes into a copy, so the original message is left unchanged. Removing the name first
  // leaves a single "be:value" even if the message already had one.
  copy.RemoveName("be:value");
  copy.AddInt32("be:value", fValue);
  return BInvoker::Invoke(&copy);
}

status_t BControl::SetTarget(const BHandler *handler, const BLooper *looper) {
  fTargetIsWindow = false;
  return BInvoker::SetTarget(handler, looper);
}

void BControl::AttachedToWindow() {
  // Controls sit on their parent's colour.
  if (BView *parent = Parent()) {
    SetViewColor(parent->ViewColor());
    SetLowColor(parent->ViewColor());
  }
  if (Target() == NULL || fTargetIsWindow) {
    BInvoker::SetTarget(Window());
    fTargetIsWindow = true;
  }
}

void BControl::DetachedFromWindow() {
  if (fTargetIsWindow) {
    BInvoker::SetTarget(NULL);
    fTargetIsWindow = false;
  }
}

void BControl::MakeFocus(bool focus) {
  if (focus && !fEnabled) return;
  bool was = IsFocus();
  BView::MakeFocus(focus);
  // Compares the real focus before and after, since the base class decides whether it moves.
  if (was != IsFocus()) Invalidate();
}

void BControl::WindowActivated(bool) {
  // The focus outline is shown only in an active window, so a focused control must redraw when
  // that changes.
  if (IsFocus()) Invalidate();
}

bool BControl::IsFocusShown() const {
  if (!IsFocus() || !fEnabled) return false;
  BWindow *window = Window();
  return window != NULL && window->IsActive();
}
