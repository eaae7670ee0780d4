// A swatch that changes colour on every pulse: its hue drifts a step each
// time the window pulses, and it counts the pulses. Keeps to the window's
// bottom-right corner.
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
