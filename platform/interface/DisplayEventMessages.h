// Turns display events into the messages a window handles (internal).
#ifndef PLATFORM_INTERFACE_DISPLAY_EVENT_MESSAGES_H
#define PLATFORM_INTERFACE_DISPLAY_EVENT_MESSAGES_H

#include <memory>
#include <vector>

#include "platform/app/Message.h"
#include "platform/display/Display.h"

namespace interface_private {

// The messages for one event, in order (none for an event the window does
// not use). Keys: a key that types no character gives its byte; a
// character key going down gives a key message only with Command or
// Control held (a shortcut), because its character arrives separately as
// kTextInput, which gives one B_KEY_DOWN per character. A pointer that
// leaves the window gives B_MOUSE_MOVED with "be:exited" true.
std::vector<std::unique_ptr<BMessage>> MessagesForDisplayEvent(const display::Event &event);

// The UTF-8 form of a code point (U+FFFD for one that is not valid).
std::string Utf8ForCodePoint(int32_t codePoint);

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_DISPLAY_EVENT_MESSAGES_H
