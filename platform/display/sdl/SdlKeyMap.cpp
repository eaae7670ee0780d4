/*
 * Looks SDL codes up in constant tables and turns modifier and button masks into display bits.
 * KeyFromSdl tries named keys, function keys and keypad keys before it takes a code as a
 * character, so its result is either a Key value or a code point in one integer. KeyText relies on
 * that shared range to turn either kind back into UTF-8 through AppendUtf8.
 */
#include "platform/display/sdl/SdlKeyMap.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "platform/display/Display.h"

namespace display {

namespace {

struct SpecialKey {
  SDL_Keycode sdl;
  Key key;
};

// Several SDL codes may share a Key: Return, Return2 and keypad Enter all become kKeyEnter, and
// callers cannot tell them apart. Backspace, Tab, Enter and Escape need their rows, because
// IsCharacterKeycode rejects codes below 0x20.
constexpr SpecialKey kSpecialKeys[] = {
    {SDLK_HOME, kKeyHome},           {SDLK_END, kKeyEnd},        {SDLK_INSERT, kKeyInsert},
    {SDLK_BACKSPACE, kKeyBackspace}, {SDLK_TAB, kKeyTab},        {SDLK_RETURN, kKeyEnter},
    {SDLK_RETURN2, kKeyEnter},       {SDLK_KP_ENTER, kKeyEnter}, {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown},   {SDLK_ESCAPE, kKeyEscape},  {SDLK_LEFT, kKeyLeft},
    {SDLK_RIGHT, kKeyRight},         {SDLK_UP, kKeyUp},          {SDLK_DOWN, kKeyDown},
    {SDLK_SPACE, kKeySpace},         {SDLK_DELETE, kKeyDelete},  {SDLK_KP_BACKSPACE, kKeyBackspace},
    {SDLK_KP_TAB, kKeyTab},          {SDLK_KP_SPACE, kKeySpace}, {SDLK_APPLICATION, kKeyMenu},
    {SDLK_MENU, kKeyMenu},
};

// The position gives the number, index 0 being F1, so the order matters and the length must match
// the loop bound of 12 in KeyFromSdl.
constexpr SDL_Keycode kFunctionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                         SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};

// Keypad keys that type a character, with the character they type.
struct KeypadKey {
  SDL_Keycode sdl;
  char character;
};

// These codes have SDLK_SCANCODE_MASK set, so without this table they would end as kKeyNone.
constexpr KeypadKey kKeypadKeys[] = {
    {SDLK_KP_0, '0'},        {SDLK_KP_1, '1'},     {SDLK_KP_2, '2'},      {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'},        {SDLK_KP_5, '5'},     {SDLK_KP_6, '6'},      {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'},        {SDLK_KP_9, '9'},     {SDLK_KP_PERIOD, '.'}, {SDLK_KP_DIVIDE, '/'},
    {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_MINUS, '-'}, {SDLK_KP_PLUS, '+'},   {SDLK_KP_EQUALS, '='},
};

// SDL gives keys that stand for a character their unshifted code point,
// below SDLK_SCANCODE_MASK.
bool IsCharacterKeycode(SDL_Keycode code) {
  // Delete is 127, which passes the range and mask tests, so it is excluded by name.
  return code > 0 && (code & SDLK_SCANCODE_MASK) == 0 && code != SDLK_DELETE && code >= 0x20;
}

}  // namespace

int32_t KeyFromSdl(int32_t sdlKeycode, uint16_t sdlModifiers, int32_t *functionKey) {
  *functionKey = 0;
  for (const SpecialKey &special : kSpecialKeys) {
    if (special.sdl == sdlKeycode) return special.key;
  }
  for (int index = 0; index < 12; ++index) {
    if (kFunctionKeys[index] == sdlKeycode) {
      *functionKey = index + 1;
      return kKeyFunction;
    }
  }
  for (const KeypadKey &keypad : kKeypadKeys) {
    if (keypad.sdl == sdlKeycode) return keypad.character;
  }
  if (!IsCharacterKeycode(sdlKeycode)) return kKeyNone;
  const bool shifted = (sdlModifiers & KMOD_SHIFT) != 0;
  const bool capsLocked = (sdlModifiers & KMOD_CAPS) != 0;
  // Shift alone turns 'a' (97) into 97 - 97 + 65 = 'A'; with Caps Lock on as well it stays 'a'.
  // Only a to z change: Shift+1 still gives '1'.
  if (sdlKeycode >= 'a' && sdlKeycode <= 'z' && shifted != capsLocked) {
    return sdlKeycode - 'a' + 'A';
  }
  return sdlKeycode;
}

// The names do not match one to one: Alt becomes kModCommand and the GUI key kModOption. Each SDL
// mask tested covers the left and the right key.
uint32_t ModifiersFromSdl(uint16_t sdlModifiers) {
  uint32_t modifiers = 0;
  if (sdlModifiers & KMOD_SHIFT) modifiers |= kModShift;
  if (sdlModifiers & KMOD_ALT) modifiers |= kModCommand;
  if (sdlModifiers & KMOD_CTRL) modifiers |= kModControl;
  if (sdlModifiers & KMOD_CAPS) modifiers |= kModCapsLock;
  if (sdlModifiers & KMOD_GUI) modifiers |= kModOption;
  return modifiers;
}

int32_t ButtonFromSdl(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kButtonPrimary;
    case SDL_BUTTON_RIGHT:
      return kButtonSecondary;
    case SDL_BUTTON_MIDDLE:
      return kButtonTertiary;
    default:
      // TranslateButton drops the event on 0, leaving the held buttons as they were.
      return 0;
  }
}

// Must map the same three buttons as ButtonFromSdl, since a motion event overwrites the bits that
// presses and releases built up.
int32_t ButtonsFromSdlMask(uint32_t sdlMask) {
  int32_t buttons = 0;
  if (sdlMask & SDL_BUTTON_LMASK) buttons |= kButtonPrimary;
  if (sdlMask & SDL_BUTTON_RMASK) buttons |= kButtonSecondary;
  if (sdlMask & SDL_BUTTON_MMASK) buttons |= kButtonTertiary;
  return buttons;
}

void AppendUtf8(std::string *text, uint32_t codePoint) {
  // Surrogates are halves of UTF-16 pairs and have no valid UTF-8 form.
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return;
  if (codePoint < 0x80) {
    text->push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    text->push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    text->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    // The lead byte takes the top 4 bits and each following byte 6 more: U+20AC becomes E2 82 AC.
    text->push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    text->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    text->push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    text->push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text->push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

std::string KeyText(int32_t key) {
  std::string text;
  // A function key has no character; its number travels separately in functionKey.
  if (key == kKeyNone || key == kKeyFunction || key < 0) return text;
  AppendUtf8(&text, static_cast<uint32_t>(key));
  return text;
}

}  // namespace display
