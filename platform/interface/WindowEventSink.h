// Receives a display window's events and posts them to its BWindow
// (internal). Called on the display's thread; it never locks the window.
#ifndef PLATFORM_INTERFACE_WINDOW_EVENT_SINK_H
#define PLATFORM_INTERFACE_WINDOW_EVENT_SINK_H

#include "platform/display/Display.h"

class BLooper;

namespace interface_private {

class WindowEventSink : public display::EventSink {
 public:
  // The window must outlive the display window this sink serves.
  explicit WindowEventSink(BLooper *window) : fWindow(window) {}
  void HandleDisplayEvent(const display::Event &event) override;

 private:
  BLooper *fWindow;
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_WINDOW_EVENT_SINK_H
