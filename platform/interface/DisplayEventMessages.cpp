// Display events as window messages.

#include "platform/interface/DisplayEventMessages.h"

#include "platform/app/AppDefs.h"
#include "platform/interface/FontFaces.h"
#include "platform/interface/InterfaceDefs.h"

namespace interface_private {

namespace {

using display::Event;
using display::EventType;

// Translates one display event into a list of messages, which may be empty.
// MessagesForDisplayEvent chooses the case, and helpers fill in the mouse, key and text messages.
// The test here decides which route a key takes: character keys going down are normally left to
// the text event, so that typing is not delivered twice, while other keys are reported directly.
// Space counts as a character, but the other codes up to 0x20 and the code 0x7f do not.
bool IsCharacterKey(int32_t key) {
  return key == display::kKeySpace || key > 0x7f || (key > 0x20 && key < 0x7f);
}

std::unique_ptr<BMessage> MouseMessage(uint32 what, const Event &event) {
  auto message = std::make_unique<BMessage>(what);
  message->AddInt64("when", system_time());
  message->AddPoint("where", BPoint(event.x, event.y));
  message->AddInt32("buttons", event.buttons);
  message->AddInt32("modifiers", static_cast<int32>(event.modifiers));
  // Only a press carries a click count, and a count below 1 is raised to 1 so that the first press
  // is a single click.
  if (what == B_MOUSE_DOWN) message->AddInt32("clicks", event.clicks < 1 ? 1 : event.clicks);
  return message;
}

std::unique_ptr<BMessage> KeyMessage(uint32 what, const std::string &bytes, const Event &event) {
  auto message = std::make_unique<BMessage>(what);
  message->AddInt64("when", system_time());
  message->AddString("bytes", bytes);
  // Repeats the text byte by byte under one name, so a character of several bytes gives several
  // entries: U+00E9 adds 0xC3 and then 0xA9, stored as signed values.
  for (char byte : bytes) message->AddInt8("byte", static_cast<int8>(byte));
  message->AddInt32("key", event.key);
  // A character key keeps its full code here, while any other code is cut to its low byte, the
  // same byte KeyBytes reports for it.
  message->AddInt32("raw_char", IsCharacterKey(event.key) ? event.key : event.key & 0xff);
  message->AddInt32("modifiers", static_cast<int32>(event.modifiers));
  // Function keys share one key code, so their number has to travel separately.
  if (event.key == display::kKeyFunction) message->AddInt32("be:function_key", event.functionKey);
  return message;
}

// The bytes a key event reports, or "" when it reports none. A character
// key typed without Command or Control reports nothing on its way down:
// its character arrives as kTextInput (after composition), which the
// display sends as well.
std::string KeyBytes(const Event &event, bool down) {
  if (!IsCharacterKey(event.key)) {
    if (event.key == display::kKeyNone) return "";
    return std::string(1, static_cast<char>(event.key));
  }
  bool shortcut = event.modifiers & (B_COMMAND_KEY | B_CONTROL_KEY);
  // This holds only on the way down. A release reports its character with or without a shortcut
  // key, because no text event stands in for it.
  if (down && !shortcut) return "";
  // The event's own text comes first; the key code is turned into a character only when there is
  // none.
  if (!event.text.empty()) return FontFaces::SanitizedUtf8(event.text.data(), event.text.size());
  return Utf8ForCodePoint(event.key);
}

void AddTextInput(const Event &event, std::vector<std::unique_ptr<BMessage>> *messages) {
  std::string text = FontFaces::SanitizedUtf8(event.text.data(), event.text.size());
  size_t start = 0;
  while (start < text.size()) {
    // A character is its first byte plus the bytes after it whose top two bits are 10. The bytes
    // 61 C3 A9 are split into 61 and C3 A9, which become two messages.
    size_t end = start + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    Event typed = event;
    // Text can hold several characters and need not match one key, so the copy names no key but
    // keeps the modifiers.
    typed.key = display::kKeyNone;
    messages->push_back(KeyMessage(B_KEY_DOWN, text.substr(start, end - start), typed));
    start = end;
  }
}

}  // namespace

// The first byte tells the length and holds the highest bits, and each later byte holds six more.
// Code 0 gives a string of one zero byte, not an empty one.
std::string Utf8ForCodePoint(int32_t code) {
  std::string out;
  if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return "\xEF\xBF\xBD";
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // For U+00E9 the top bits are 3 and the low six 0x29, giving C3 A9.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // For U+20AC the parts are 2, 0x02 and 0x2C, giving E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

std::vector<std::unique_ptr<BMessage>> MessagesForDisplayEvent(const Event &event) {
  std::vector<std::unique_ptr<BMessage>> messages;
  // A type without a case here leaves the list empty.
  switch (event.type) {
    case EventType::kMouseDown:
      messages.push_back(MouseMessage(B_MOUSE_DOWN, event));
      break;
    case EventType::kMouseUp:
      messages.push_back(MouseMessage(B_MOUSE_UP, event));
      break;
    case EventType::kMouseMoved:
      messages.push_back(MouseMessage(B_MOUSE_MOVED, event));
      break;
    case EventType::kMouseExited: {
      auto message = MouseMessage(B_MOUSE_MOVED, event);
      message->AddBool("be:exited", true);
      messages.push_back(std::move(message));
      break;
    }
    case EventType::kMouseWheel: {
      auto message = std::make_unique<BMessage>(B_MOUSE_WHEEL_CHANGED);
      message->AddInt64("when", system_time());
      message->AddPoint("where", BPoint(event.x, event.y));
      message->AddFloat("be:wheel_delta_x", event.wheelX);
      message->AddFloat("be:wheel_delta_y", event.wheelY);
      message->AddInt32("modifiers", static_cast<int32>(event.modifiers));
      messages.push_back(std::move(message));
      break;
    }
    case EventType::kKeyDown:
    case EventType::kKeyUp: {
      bool down = event.type == EventType::kKeyDown;
      std::string bytes = KeyBytes(event, down);
      // Empty bytes mean the key has nothing to report, so no message is made.
      if (!bytes.empty())
        messages.push_back(KeyMessage(down ? B_KEY_DOWN : B_KEY_UP, bytes, event));
      break;
    }
    case EventType::kTextInput:
      AddTextInput(event, &messages);
      break;
    case EventType::kResized: {
      auto message = std::make_unique<BMessage>(B_WINDOW_RESIZED);
      message->AddInt64("when", system_time());
      // Sizes in this kit are the distance between the first and last pixel, one less than the
      // pixel count: 640 by 480 pixels becomes 639 by 479.
      message->AddFloat("width", static_cast<float>(event.width - 1));
      message->AddFloat("height", static_cast<float>(event.height - 1));
      messages.push_back(std::move(message));
      break;
    }
    case EventType::kMoved: {
      auto message = std::make_unique<BMessage>(B_WINDOW_MOVED);
      message->AddInt64("when", system_time());
      message->AddPoint("where", BPoint(event.x, event.y));
      messages.push_back(std::move(message));
      break;
    }
    case EventType::kCloseRequested:
      messages.push_back(std::make_unique<BMessage>(B_QUIT_REQUESTED));
      break;
    // Both events become one kind of message and are told apart by "active".
    case EventType::kActivated:
    case EventType::kDeactivated: {
      auto message = std::make_unique<BMessage>(B_WINDOW_ACTIVATED);
      message->AddInt64("when", system_time());
      message->AddBool("active", event.type == EventType::kActivated);
      messages.push_back(std::move(message));
      break;
    }
  }
  return messages;
}

}  // namespace interface_private
