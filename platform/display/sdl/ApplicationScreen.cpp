// The application object's screen in a program that links the SDL backend:
// the members of BApplication that open it and close it.

#include <memory>
#include <utility>

#include "platform/app/Application.h"
#include "platform/display/sdl/SdlDisplay.h"
#include "platform/display/sdl/X11TextScale.h"

status_t BApplication::OpenScreen(std::string *why) {
  if (display::Display::Current() != nullptr) return B_OK;
  std::string reason;
  std::unique_ptr<display::Display> screen = display::OpenSdlDisplay(&reason);
  if (screen == nullptr) {
    if (why != nullptr) *why = reason;
    return B_ERROR;
  }
  // Text as large as the desktop wants it, before any window measures it.
  screen->SetTextScale(display::DesktopTextScale());
  display::Display::Install(std::move(screen));
  return B_OK;
}

void BApplication::CloseScreen() {
  display::Display::Reset();
}
