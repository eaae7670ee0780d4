// BCheckBox: a small box with a check mark and a label; a click or Space
// toggles it between B_CONTROL_OFF and B_CONTROL_ON and invokes it.
#ifndef PLATFORM_INTERFACE_CHECK_BOX_H
#define PLATFORM_INTERFACE_CHECK_BOX_H

#include "platform/interface/Control.h"

class BCheckBox : public BControl {
 public:
  BCheckBox(BRect frame, const char *name, const char *label, BMessage *message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  ~BCheckBox() override;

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

#endif  // PLATFORM_INTERFACE_CHECK_BOX_H
