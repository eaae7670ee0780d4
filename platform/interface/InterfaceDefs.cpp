// The standard look's colours.

#include "platform/interface/InterfaceDefs.h"

#include <algorithm>
#include <cmath>

// Holds the fixed palette of the standard look and the arithmetic that lightens or darkens a
// colour; both functions are pure, and a value outside the listed ones gets the panel grey.
rgb_color ui_color(color_which which) {
  switch (which) {
    case B_PANEL_BACKGROUND_COLOR:
      return rgb_color{216, 216, 216, 255};
    case B_MENU_BACKGROUND_COLOR:
      return rgb_color{216, 216, 216, 255};
    case B_CONTROL_TEXT_COLOR:
      return rgb_color{0, 0, 0, 255};
    case B_KEYBOARD_NAVIGATION_COLOR:
      return rgb_color{0, 0, 229, 255};
    case B_DOCUMENT_BACKGROUND_COLOR:
      return rgb_color{255, 255, 255, 255};
    case B_CONTROL_BORDER_COLOR:
      return rgb_color{96, 96, 96, 255};
    case B_MENU_SELECTION_BACKGROUND_COLOR:
      return rgb_color{168, 168, 168, 255};
  }
  return rgb_color{216, 216, 216, 255};
}

rgb_color tint_color(rgb_color color, float tint) {
  auto scale = [tint](uint8 component) -> uint8 {
    // Below 1 the distance to 255 shrinks, above 1 the component itself does: 216 gives 232 at
    // 0.59 and 184 at 1.147. Tints outside 0 to 2 are caught by the clamp.
    float value = tint <= 1.0f ? 255.0f - (255.0f - component) * tint : component * (2.0f - tint);
    return static_cast<uint8>(std::clamp(std::lround(value), 0L, 255L));
  };
  return rgb_color{scale(color.red), scale(color.green), scale(color.blue), color.alpha};
}
