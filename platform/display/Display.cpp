// The process-wide current display.

#include "Display.h"

#include <mutex>

namespace display {

namespace {
std::mutex gMutex;
std::unique_ptr<Display> gCurrent;  // guarded by gMutex
}  // namespace

Display *Display::Current() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gCurrent.get();
}

void Display::Install(std::unique_ptr<Display> display) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCurrent = std::move(display);
}

void Display::Reset() {
  std::unique_ptr<Display> old;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    old = std::move(gCurrent);
  }
}

std::string Display::ClipboardText() {
  std::string text;
  ReadClipboardText(&text);
  return text;
}

ScreenArea Display::UsableScreenArea() {
  ScreenArea area;
  ScreenSize(&area.width, &area.height);
  return area;
}

}  // namespace display
