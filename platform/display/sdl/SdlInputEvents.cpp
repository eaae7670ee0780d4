/*
 * Picks a helper by SDL event type; each helper fills the display Event, or returns false for
 * input that is not reported. On false the Event may be partly filled, so use it only after true.
 * InputState links successive events: wheel events borrow its held buttons, and text events check
 * the Control chord left by the last key event, so events must be passed in SDL's order.
 */
#include "platform/display/sdl/SdlInputEvents.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "platform/display/sdl/SdlKeyMap.h"

namespace display {

namespace {

bool TranslateButton(const SDL_MouseButtonEvent &button, int32_t *buttonsHeld, Event *event) {
  // SDL gives this id to mouse events it makes from touches. They are dropped before the held
  // buttons change.
  if (button.which == SDL_TOUCH_MOUSEID) return false;
  const int32_t bit = ButtonFromSdl(button.button);
  if (bit == 0) return false;  // a side button: no bit of ours changes
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  if (down) {
    *buttonsHeld |= bit;
  } else {
    *buttonsHeld &= ~bit;
  }
  event->type = down ? EventType::kMouseDown : EventType::kMouseUp;
  event->window = button.windowID;
  event->x = static_cast<float>(button.x);
  event->y = static_cast<float>(button.y);
  // Copied after the update above: with primary held, pressing secondary reports both, and
  // releasing primary then reports secondary alone.
  event->buttons = *buttonsHeld;
  event->clicks = down ? button.clicks : 0;
  event->modifiers = ModifiersFromSdl(static_cast<uint16_t>(SDL_GetModState()));
  return true;
}

// Replaces the held buttons with SDL's own mask instead of adjusting them, so a press or release
// that was missed is corrected by the next motion.
bool TranslateMotion(const SDL_MouseMotionEvent &motion, int32_t *buttonsHeld, Event *event) {
  if (motion.which == SDL_TOUCH_MOUSEID) return false;
  *buttonsHeld = ButtonsFromSdlMask(motion.state);
  event->type = EventType::kMouseMoved;
  event->window = motion.windowID;
  event->x = static_cast<float>(motion.x);
  event->y = static_cast<float>(motion.y);
  event->buttons = *buttonsHeld;
  event->modifiers = ModifiersFromSdl(static_cast<uint16_t>(SDL_GetModState()));
  return true;
}

bool TranslateWheel(const SDL_MouseWheelEvent &wheel, int32_t buttonsHeld, Event *event) {
  if (wheel.which == SDL_TOUCH_MOUSEID) return false;
  // SDL's y is positive away from the user (up); ours is positive down.
  const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  event->type = EventType::kMouseWheel;
  event->window = wheel.windowID;
  event->x = static_cast<float>(wheel.mouseX);
  event->y = static_cast<float>(wheel.mouseY);
  event->wheelX = flip * wheel.preciseX;
  // One notch up has preciseY 1 and gives -1. A flipped device sends -1 for it, and flip brings
  // that back to -1 too.
  event->wheelY = -flip * wheel.preciseY;
  event->buttons = buttonsHeld;
  event->modifiers = ModifiersFromSdl(static_cast<uint16_t>(SDL_GetModState()));
  return true;
}

bool TranslateKey(const SDL_KeyboardEvent &key, Event *event) {
  event->type = key.type == SDL_KEYDOWN ? EventType::kKeyDown : EventType::kKeyUp;
  event->window = key.windowID;
  // Key events carry their own modifiers; the mouse events above do not, so those ask SDL for the
  // current state.
  event->modifiers = ModifiersFromSdl(key.keysym.mod);
  event->key = KeyFromSdl(key.keysym.sym, key.keysym.mod, &event->functionKey);
  if (event->key == kKeyNone) return false;
  event->text = KeyText(event->key);
  return true;
}

bool TranslateText(const SDL_TextInputEvent &text, bool controlChord, Event *event) {
  if (controlChord) return false;
  event->type = EventType::kTextInput;
  event->window = text.windowID;
  event->text = text.text;
  return !event->text.empty();
}

}  // namespace

bool TranslateInputEvent(const SDL_Event &sdlEvent, InputState *state, Event *event) {
  int32_t *buttonsHeld = &state->buttonsHeld;
  switch (sdlEvent.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return TranslateButton(sdlEvent.button, buttonsHeld, event);
    case SDL_MOUSEMOTION:
      return TranslateMotion(sdlEvent.motion, buttonsHeld, event);
    case SDL_MOUSEWHEEL:
      return TranslateWheel(sdlEvent.wheel, *buttonsHeld, event);
    case SDL_KEYDOWN:
      // Set before translation, so it is updated even when the key itself is not reported, and a
      // press without Control clears it.
      state->controlChord = (sdlEvent.key.keysym.mod & KMOD_CTRL) != 0;
      return TranslateKey(sdlEvent.key, event);
    case SDL_KEYUP:
      state->controlChord = false;
      return TranslateKey(sdlEvent.key, event);
    case SDL_TEXTINPUT:
      return TranslateText(sdlEvent.text, state->controlChord, event);
    default:
      return false;
  }
}

}  // namespace display
