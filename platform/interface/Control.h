// BControl: a view the user operates (button, check box, text field...)
// that sends its message when it is used.
//
// A control has a label, an int32 value and an enabled state. A disabled
// control is drawn greyed, takes no mouse or keyboard input and is left out
// of keyboard navigation. Invoke() sends the control's message (with the
// invoker's "when" and "source" and an int32 "be:value") to its target:
// the handler given to SetTarget(), or, when none was set, the window the
// control is in (chosen when the control is attached).
//
// Ownership: the control owns its message (BInvoker) and its label. Like
// every view it is used with its window locked.
#ifndef PLATFORM_INTERFACE_CONTROL_H
#define PLATFORM_INTERFACE_CONTROL_H

#include <string>

#include "platform/app/Invoker.h"
#include "platform/interface/View.h"

// The values of two-state controls.
enum { B_CONTROL_OFF = 0, B_CONTROL_ON = 1 };

class BControl : public BView, public BInvoker {
 public:
  // The label is copied (NULL: none); the message is owned (may be NULL).
  BControl(BRect frame, const char *name, const char *label, BMessage *message, uint32 resizingMode,
           uint32 flags);
  ~BControl() override;

  virtual void SetLabel(const char *label);
  const char *Label() const { return fLabel.c_str(); }

  // Changing the value redraws the control; it does not invoke it.
  virtual void SetValue(int32 value);
  int32 Value() const { return fValue; }

  // A disabled control drops its keyboard focus and its place in keyboard
  // navigation; enabling it gives the place back when its flags asked for it.
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return fEnabled; }

  // Sends the message (the control's own when NULL) to the target; see above.
  status_t Invoke(BMessage *message = NULL) override;
  status_t SetTarget(const BHandler *handler, const BLooper *looper = NULL) override;

  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void MakeFocus(bool focus = true) override;
  void WindowActivated(bool active) override;

 protected:
  // True when the control shows the keyboard focus outline: it is enabled
  // and focused in the active window.
  bool IsFocusShown() const;
  // True when the control would take keyboard focus if it were enabled.
  bool WantsNavigation() const { return fWantsNavigation; }

 private:
  std::string fLabel;
  int32 fValue = 0;
  bool fEnabled = true;
  bool fWantsNavigation;
  bool fTargetIsWindow = false;  // the target was chosen when attached
};

#endif  // PLATFORM_INTERFACE_CONTROL_H
