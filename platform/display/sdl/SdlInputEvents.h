// Turns SDL's mouse, keyboard and text events into display Events.
#ifndef PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H
#define PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H

#include <cstdint>

#include "platform/display/Display.h"

union SDL_Event;

namespace display {

// Key events: kKeyDown and kKeyUp carry the key and the character it stands
// for as text (a Key's own byte for keys such as Enter). What the user types
// arrives besides as kTextInput, after key composition: the interface kit
// takes typed text from there, and from key events only shortcuts.
//
// What the display thread remembers between input events.
struct InputState {
  // The mouse buttons down (MouseButton bits); presses and releases update
  // it, so a kMouseDown or kMouseUp carries the buttons held after it.
  int32_t buttonsHeld = 0;
  // A key pressed with Control is down (set by its press, cleared by any
  // release). The text SDL reports with such a press (the "+" of
  // Control+plus, the "0" of Control+0) comes between the press and its
  // release; it is a command, never typed text, so it is not reported.
  // Text that comes without a key press of SDL's own (characters that
  // xdotool or an input method maps to a spare key) is reported.
  bool controlChord = false;
};

// Fills *event and returns true for an input event the display reports,
// updating *state.
bool TranslateInputEvent(const SDL_Event &sdlEvent, InputState *state, Event *event);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_SDLINPUTEVENTS_H
