// Turns SDL's mouse, keyboard and text events into display Events.
#ifndef PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H
#define PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H

#include <cstdint>

#include "platform/display/Display.h"

union SDL_Event;

namespace display {

// Key events: kKeyDown and kKeyUp carry the key and, for keys without text
// of their own (Enter, arrows...), its byte as text. The text of character
// keys arrives as kTextInput, so the two never report it twice.
//
// Fills *event and returns true for an input event the display reports.
// *buttonsHeld is the display thread's record of the mouse buttons down
// (MouseButton bits); presses and releases update it, so a kMouseDown or
// kMouseUp carries the buttons held after it.
bool TranslateInputEvent(const SDL_Event &sdlEvent, int32_t *buttonsHeld, Event *event);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H
