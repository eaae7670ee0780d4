// The application object's screen when a program draws without a window
// system: the member of BApplication that installs a memory display.

#include <memory>

#include "platform/app/Application.h"
#include "platform/display/memory/MemoryDisplay.h"

void BApplication::OpenMemoryScreen() {
  if (display::Display::Current() != nullptr) return;
  display::Display::Install(std::make_unique<display::MemoryDisplay>());
}
