// BRadioButton: a round button with a label, one of a group: the radio
// buttons with the same parent view. Choosing one (click or Space) turns it
// on, turns the others of the group off, and invokes it.
#ifndef PLATFORM_INTERFACE_RADIO_BUTTON_H
#define PLATFORM_INTERFACE_RADIO_BUTTON_H

#include "platform/interface/Control.h"

class BRadioButton : public BControl {
 public:
  BRadioButton(BRect frame, const char *name, const char *label, BMessage *message,
               uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
               uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BRadioButton() override;

  // Turning a button on turns its siblings off.
  void SetValue(int32 value) override;

  void GetPreferredSize(float *width, float *height) override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char *bytes, int32 numBytes) override;
  // A press under way is dropped: its release is not seen here.
  void DetachedFromWindow() override;

 private:
  bool fTracking = false;
};

#endif  // PLATFORM_INTERFACE_RADIO_BUTTON_H
