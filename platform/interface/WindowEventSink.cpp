// Posting display events to the window.

#include "platform/interface/WindowEventSink.h"

#include "platform/app/Looper.h"
#include "platform/interface/DisplayEventMessages.h"

namespace interface_private {

void WindowEventSink::HandleDisplayEvent(const display::Event &event) {
  switch (event.type) {
    case display::EventType::kMouseDown:
    case display::EventType::kMouseUp:
    case display::EventType::kMouseMoved: {
      // Position and buttons change under one lock, so LatestPointer() never pairs a new position
      // with old buttons. The lock ends with this block, before any message is posted.
      std::lock_guard<std::mutex> lock(fPointerMutex);
      fPointer = BPoint(event.x, event.y);
      fButtons = static_cast<uint32>(event.buttons);
      break;
    }
    default:
      break;
  }
  // Posting follows the pointer update, so LatestPointer() is already at least as new as this
  // event's message.
  for (auto &message : MessagesForDisplayEvent(event)) fWindow->PostMessage(message.get());
}

void WindowEventSink::LatestPointer(BPoint *where, uint32 *buttons) const {
  std::lock_guard<std::mutex> lock(fPointerMutex);
  if (where != nullptr) *where = fPointer;
  if (buttons != nullptr) *buttons = fButtons;
}

}  // namespace interface_private
