// Posting display events to the window.

#include "platform/interface/WindowEventSink.h"

#include "platform/app/Looper.h"
#include "platform/interface/DisplayEventMessages.h"

namespace interface_private {

void WindowEventSink::HandleDisplayEvent(const display::Event &event) {
  for (auto &message : MessagesForDisplayEvent(event)) fWindow->PostMessage(message.get());
}

}  // namespace interface_private
