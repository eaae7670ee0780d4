// BButton: a push button that sends its message when it is clicked.
//
// A press highlights the button while the pointer stays over it; releasing
// over it invokes it, releasing elsewhere does not. When it has the keyboard
// focus, Space and Enter invoke it, after showing the pressed look for a
// moment as a click does (the window's thread waits that moment). The
// window's default button is drawn with a heavier frame and is invoked by
// Enter typed anywhere in the window that does not use Enter itself (see
// BWindow).
#ifndef PLATFORM_INTERFACE_BUTTON_H
#define PLATFORM_INTERFACE_BUTTON_H

#include "platform/interface/Control.h"

class BButton : public BControl {
 public:
  BButton(BRect frame, const char *name, const char *label, BMessage *message,
          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
          uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BButton() override;

  // Makes this the window's default button (or, with false, stops it being
  // that). Only a button in a window can be its default.
  virtual void MakeDefault(bool flag);
  bool IsDefault() const;

  // Room for the label in the plain font, and never narrower than a
  // standard button.
  void GetPreferredSize(float *width, float *height) override;

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage *dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char *bytes, int32 numBytes) override;
  // A press under way is dropped: its release is not seen here.
  void DetachedFromWindow() override;

 private:
  // Draws and shows the button pressed, waits a moment and restores it.
  void ShowKeyPress();

  bool fTracking = false;  // the primary button went down on this button
};

#endif  // PLATFORM_INTERFACE_BUTTON_H
