// Receives a display window's events and posts them to its BWindow
// (internal). Called on the display's thread; it never locks the window.
//
// It also keeps the newest pointer position and buttons, so that a view
// that follows the mouse in a loop on the window's thread (GetMouse())
// sees the pointer move although the window handles no message meanwhile.
#ifndef PLATFORM_INTERFACE_WINDOW_EVENT_SINK_H
#define PLATFORM_INTERFACE_WINDOW_EVENT_SINK_H

#include <mutex>

#include "platform/display/Display.h"
#include "platform/kernel/KernelKit.h"
#include "platform/support/Point.h"

class BLooper;

namespace interface_private {

class WindowEventSink : public display::EventSink {
 public:
  // The window must outlive the display window this sink serves.
  explicit WindowEventSink(BLooper *window) : fWindow(window) {}
  void HandleDisplayEvent(const display::Event &event) override;

  // The pointer as the newest mouse event left it (window coordinates).
  void LatestPointer(BPoint *where, uint32 *buttons) const;

 private:
  BLooper *fWindow;
  mutable std::mutex fPointerMutex;
  BPoint fPointer;      // guarded by fPointerMutex
  uint32 fButtons = 0;  // guarded by fPointerMutex
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_WINDOW_EVENT_SINK_H
