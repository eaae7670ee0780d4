// Translation of SDL keyboard and mouse codes into the display's own values.
//
// Pure functions with no SDL state: they take SDL's raw codes as integers so
// that this header needs no SDL include and can be tested without a screen.
#ifndef PLATFORM_DISPLAY_SDL_SDLKEYMAP_H
#define PLATFORM_DISPLAY_SDL_SDLKEYMAP_H

#include <cstdint>
#include <string>

namespace display {

// The display Key for an SDL keycode, or for a character key its Unicode code
// point (letters upper-cased when exactly one of Shift and Caps Lock is on).
// Function keys give kKeyFunction and set *functionKey to 1..12. Keys with
// neither meaning (bare modifiers, media keys) give kKeyNone.
int32_t KeyFromSdl(int32_t sdlKeycode, uint16_t sdlModifiers, int32_t *functionKey);

// The Modifier bits for SDL's modifier state.
uint32_t ModifiersFromSdl(uint16_t sdlModifiers);

// The MouseButton bit for an SDL button number (SDL_BUTTON_LEFT...), 0 for
// buttons the display does not report.
int32_t ButtonFromSdl(uint8_t sdlButton);

// The MouseButton bits for an SDL button state mask (SDL_BUTTON_LMASK...).
int32_t ButtonsFromSdlMask(uint32_t sdlMask);

// The text a key stands for: the UTF-8 of a character key's code point, the
// single byte of a Key that has one, or empty.
std::string KeyText(int32_t key);

// Appends the UTF-8 encoding of a Unicode code point (nothing for values
// outside the Unicode range or in the surrogate block).
void AppendUtf8(std::string *text, uint32_t codePoint);

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_SDLKEYMAP_H
