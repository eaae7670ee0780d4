#include "platform/demo/PulseView.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr int32 kStepsPerTurn = 12;  // a full turn of the colour wheel
}

PulseView::PulseView(BRect frame)
    : BView(frame, "Pulse", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_PULSE_NEEDED) {
  SetViewColor(B_TRANSPARENT_COLOR);  // Draw() covers every pixel
}

rgb_color PulseView::ColourAfter(int32 pulses) {
  // Around the edges of the colour cube: red, yellow, green, cyan, blue,
  // magenta, two steps between each.
  const int32 step = pulses % kStepsPerTurn;
  const int32 sector = step / 2;
  const uint8 rising = step % 2 == 0 ? 0 : 128;
  const uint8 falling = step % 2 == 0 ? 255 : 128;
  switch (sector) {
    case 0:
      return make_color(255, rising, 0);
    case 1:
      return make_color(falling, 255, 0);
    case 2:
      return make_color(0, 255, rising);
    case 3:
      return make_color(0, falling, 255);
    case 4:
      return make_color(rising, 0, 255);
    default:
      return make_color(255, 0, falling);
  }
}

void PulseView::Draw(BRect) {
  SetHighColor(ColourAfter(fPulses));
  FillRect(Bounds());
  char label[32];
  std::snprintf(label, sizeof label, "pulse %d", static_cast<int>(fPulses));
  SetHighColor(0, 0, 0);
  // The baseline a little below the middle centres the digits' height.
  DrawString(label,
             BPoint(Bounds().left + 6, std::floor((Bounds().top + Bounds().bottom) / 2) + 5));
}

void PulseView::Pulse() {
  ++fPulses;
  Invalidate();
}
