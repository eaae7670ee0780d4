// The process-wide current display.

#include "Display.h"

#include <mutex>

namespace display {

namespace {
std::mutex gMutex;
std::unique_ptr<Display> gCurrent;  // guarded by gMutex
// Set during static initialisation, before any display exists.
constinit Display::TextScaleObserver gTextScaleObserver = nullptr;

void TellTextScale(float scale) {
  if (gTextScaleObserver != nullptr) gTextScaleObserver(scale);
}
}  // namespace

// The lock covers only the read of the pointer, so a result must not be used after Install() or
// Reset() replaces the display.
Display *Display::Current() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gCurrent.get();
}

void Display::Install(std::unique_ptr<Display> display) {
  // Read before the move below empties `display`; a null display counts as scale 1.
  const float scale = display != nullptr ? display->TextScale() : 1;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gCurrent = std::move(display);
  }
  TellTextScale(scale);
}

void Display::Reset() {
  // Declared outside the locked block, so the old display is destroyed on return, after gMutex is
  // released and the observer told.
  std::unique_ptr<Display> old;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    old = std::move(gCurrent);
  }
  TellTextScale(1);
}

void Display::SetTextScale(float scale) {
  fTextScale = scale > 0 ? scale : 1;
  // A display not yet installed only stores its scale; Install() reports it later.
  if (Current() == this) TellTextScale(fTextScale);
}

void Display::SetTextScaleObserver(TextScaleObserver observer) {
  gTextScaleObserver = observer;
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
