/*
 * Opens and at once closes a trial X connection, retrying after a pause on failure.
 */
#include "platform/display/sdl/X11ServerProbe.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace display {

bool X11ServerAnswers(const char *displayName) {
  constexpr int kAttempts = 5;
  constexpr auto kPause = std::chrono::milliseconds(200);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The first attempt has no pause, so five failures include four pauses, 800 ms in all.
    if (attempt > 0) std::this_thread::sleep_for(kPause);
    // Xlib prints nothing when the connection fails.
    if (::Display *connection = XOpenDisplay(displayName)) {
      XCloseDisplay(connection);
      return true;
    }
  }
  return false;
}

}  // namespace display
