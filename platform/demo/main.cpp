// PlatformDemo: one window that shows the platform's controls, menus,
// alerts, scrolling, drawing, resizing and pulses. Exits with 0 when its
// window is closed, and with 1 (after one line on standard error) when
// there is no screen. What the user does is told on standard output.
#include <cstdio>
#include <string>

#include "platform/demo/DemoApplication.h"

int main() {
  DemoApplication application;
  if (application.InitCheck() != B_OK) {
    std::fprintf(stderr, "PlatformDemo: cannot make the application object\n");
    return 1;
  }
  // Opened before any window, so that without a screen the program says so
  // at once. Windows use it and name it after the application.
  std::string error;
  if (application.OpenScreen(&error) != B_OK) {
    std::fprintf(stderr, "PlatformDemo: %s\n", error.c_str());
    return 1;
  }
  application.Run();
  // Every window has ended with Run(): the screen can close.
  application.CloseScreen();
  return 0;
}
