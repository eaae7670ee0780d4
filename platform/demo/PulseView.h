// Changes colour on every pulse: its hue drifts a step each time the window
// pulses. Keeps to the window's right edge and grows with its height.
#ifndef PLATFORM_DEMO_PULSEVIEW_H
#define PLATFORM_DEMO_PULSEVIEW_H

#include "platform/interface/InterfaceKit.h"

class PulseView : public BView {
 public:
  explicit PulseView(BRect frame);
  void Draw(BRect updateRect) override;
  void Pulse() override;

  // The colour shown after `pulses` pulses.
  static rgb_color ColourAfter(int32 pulses);

 private:
  int32 fPulses = 0;
};

#endif  // PLATFORM_DEMO_PULSEVIEW_H
