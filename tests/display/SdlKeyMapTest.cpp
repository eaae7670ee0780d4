// The SDL key and button translation, checked without a screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "platform/display/sdl/SdlInputEvents.h"
#include "platform/display/sdl/SdlKeyMap.h"

namespace {

using namespace display;

// `sdl` and `mod` are the input of KeyFromSdl(); the other fields are what must come out, with
// functionKey 0 for keys that are not function keys.
struct KeyCase {
  SDL_Keycode sdl;
  uint16_t mod;
  int32_t key;
  int32_t functionKey;
  const char *text;
};

// GoogleTest uses this to describe a failing case by its key and modifiers.
void PrintTo(const KeyCase &c, std::ostream *out) {
  *out << "SDL key " << c.sdl << " with modifiers " << c.mod;
}

class KeyFromSdlTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFromSdlTest, GivesKeyFunctionNumberAndText) {
  const KeyCase &c = GetParam();
  // Starts at -1, which no case expects, so a number left unwritten fails even where 0 is due.
  int32_t functionKey = -1;
  const int32_t key = KeyFromSdl(c.sdl, c.mod, &functionKey);
  EXPECT_EQ(key, c.key);
  EXPECT_EQ(functionKey, c.functionKey);
  // KeyText() sees only the translated key, not the function number, so the cases for F1 and F12
  // both expect empty text.
  EXPECT_EQ(KeyText(key), c.text);
}

// Shift and Caps Lock each make a letter upper case and cancel each other when both are on. Shift
// leaves `1` as it is, and Control leaves `x` a plain letter. Both Enter keys give one key code,
// while Shift itself and the media key give kKeyNone. Most editing and arrow keys have a control
// character as their text.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFromSdlTest,
    ::testing::Values(KeyCase{SDLK_a, KMOD_NONE, 'a', 0, "a"},
                      KeyCase{SDLK_a, KMOD_LSHIFT, 'A', 0, "A"},
                      KeyCase{SDLK_a, KMOD_CAPS, 'A', 0, "A"},
                      KeyCase{SDLK_a, KMOD_CAPS | KMOD_RSHIFT, 'a', 0, "a"},
                      KeyCase{SDLK_1, KMOD_LSHIFT, '1', 0, "1"},
                      KeyCase{SDLK_x, KMOD_LCTRL, 'x', 0, "x"},
                      KeyCase{0xE9, KMOD_NONE, 0xE9, 0, "\xC3\xA9"},  // e acute
                      KeyCase{SDLK_RETURN, KMOD_NONE, kKeyEnter, 0, "\n"},
                      KeyCase{SDLK_KP_ENTER, KMOD_NONE, kKeyEnter, 0, "\n"},
                      KeyCase{SDLK_BACKSPACE, KMOD_NONE, kKeyBackspace, 0, "\b"},
                      KeyCase{SDLK_DELETE, KMOD_NONE, kKeyDelete, 0, "\x7f"},
                      KeyCase{SDLK_TAB, KMOD_LSHIFT, kKeyTab, 0, "\t"},
                      KeyCase{SDLK_ESCAPE, KMOD_NONE, kKeyEscape, 0, "\x1b"},
                      KeyCase{SDLK_SPACE, KMOD_NONE, kKeySpace, 0, " "},
                      KeyCase{SDLK_LEFT, KMOD_NONE, kKeyLeft, 0, "\x1c"},
                      KeyCase{SDLK_DOWN, KMOD_NONE, kKeyDown, 0, "\x1f"},
                      KeyCase{SDLK_HOME, KMOD_NONE, kKeyHome, 0, "\x01"},
                      KeyCase{SDLK_PAGEDOWN, KMOD_NONE, kKeyPageDown, 0, "\x0c"},
                      KeyCase{SDLK_F1, KMOD_NONE, kKeyFunction, 1, ""},
                      KeyCase{SDLK_F12, KMOD_NONE, kKeyFunction, 12, ""},
                      KeyCase{SDLK_APPLICATION, KMOD_NONE, kKeyMenu, 0, "\x11"},
                      KeyCase{SDLK_MENU, KMOD_NONE, kKeyMenu, 0, "\x11"},
                      KeyCase{SDLK_KP_7, KMOD_NONE, '7', 0, "7"},
                      KeyCase{SDLK_LSHIFT, KMOD_LSHIFT, kKeyNone, 0, ""},
                      KeyCase{SDLK_AUDIOPLAY, KMOD_NONE, kKeyNone, 0, ""}),
    [](const ::testing::TestParamInfo<KeyCase> &param) {
      // Test names must be unique, and the key alone is not: SDLK_a occurs with several modifiers.
      // With left Shift it becomes "Keycode97Modifiers1".
      return "Keycode" + std::to_string(param.param.sdl) + "Modifiers" +
             std::to_string(param.param.mod);
    });

// The left or right key of a pair is tried for each modifier. Alt becomes Command and the GUI key
// Option. Num Lock has no bit, so it vanishes from the combined case.
TEST(ModifiersFromSdlTest, MapsEachModifierToItsBit) {
  EXPECT_EQ(ModifiersFromSdl(KMOD_NONE), 0u);
  EXPECT_EQ(ModifiersFromSdl(KMOD_RSHIFT), kModShift);
  EXPECT_EQ(ModifiersFromSdl(KMOD_LALT), kModCommand);
  EXPECT_EQ(ModifiersFromSdl(KMOD_RCTRL), kModControl);
  EXPECT_EQ(ModifiersFromSdl(KMOD_CAPS), kModCapsLock);
  EXPECT_EQ(ModifiersFromSdl(KMOD_LGUI), kModOption);
  EXPECT_EQ(ModifiersFromSdl(KMOD_LSHIFT | KMOD_LCTRL | KMOD_NUM),
            static_cast<uint32_t>(kModShift | kModControl));
}

// SDL numbers its buttons but gives held buttons as a mask, hence the two functions. A side button
// gives 0, and in a mask it adds nothing to the others.
TEST(ButtonsFromSdlTest, MapsButtonsAndMasks) {
  EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_LEFT), kButtonPrimary);
  EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_RIGHT), kButtonSecondary);
  EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_MIDDLE), kButtonTertiary);
  EXPECT_EQ(ButtonFromSdl(SDL_BUTTON_X1), 0);
  EXPECT_EQ(ButtonsFromSdlMask(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK),
            kButtonPrimary | kButtonSecondary);
  EXPECT_EQ(ButtonsFromSdlMask(SDL_BUTTON_MMASK | SDL_BUTTON_X2MASK), kButtonTertiary);
}

// A press or release of a button the interface kit has no bit for (the
// side buttons) is not reported: it would be a mouse down or up in which no
// button changed, taken by views as a second click of the buttons held.
TEST(TranslateInputEventTest, ButtonsWithoutABitAreNotReported) {
  InputState state;
  // One button is already held, so a wrong change of the state would show in either direction.
  state.buttonsHeld = kButtonPrimary;
  for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
    for (Uint8 button : {Uint8(SDL_BUTTON_X1), Uint8(SDL_BUTTON_X2)}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " button " << int(button));
      SDL_Event sdl;
      SDL_zero(sdl);
      sdl.button.type = type;
      sdl.button.button = button;
      sdl.button.windowID = 7;
      Event event;
      EXPECT_FALSE(TranslateInputEvent(sdl, &state, &event));
      EXPECT_EQ(state.buttonsHeld, kButtonPrimary);
    }
  }
  SDL_Event left;
  SDL_zero(left);
  left.button.type = SDL_MOUSEBUTTONUP;
  left.button.button = SDL_BUTTON_LEFT;
  Event event;
  // The counterpart: the same state still accepts the release of the left button, which clears the
  // held bit and is reported.
  ASSERT_TRUE(TranslateInputEvent(left, &state, &event));
  EXPECT_EQ(event.type, EventType::kMouseUp);
  EXPECT_EQ(event.buttons, 0);
}

// The text of a Control chord (X reports "+" for Control+plus, "0" for
// Control+0) is a shortcut's, not typed text; text after a plain key or
// after Shift is reported.
TEST(TranslateInputEventTest, TheTextOfAControlChordIsNotTyped) {
  struct Case {
    Uint16 modifiers;
    bool typed;
  };
  // KMOD_MODE is AltGr, which many layouts need for ordinary characters, so its text counts as
  // typed.
  for (const Case &c : {Case{KMOD_LCTRL, false}, Case{KMOD_RCTRL | KMOD_LSHIFT, false},
                        Case{KMOD_NONE, true}, Case{KMOD_LSHIFT, true}, Case{KMOD_MODE, true}}) {
    SCOPED_TRACE(testing::Message() << "modifiers " << c.modifiers);
    InputState state;
    SDL_Event key;
    SDL_zero(key);
    key.key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_EQUALS;
    key.key.keysym.mod = c.modifiers;
    Event event;
    // SDL's text event carries no modifiers, so the translation has to remember in `state` which
    // chord the key press began. The result is ignored, as only that effect matters here.
    TranslateInputEvent(key, &state, &event);
    SDL_Event text;
    SDL_zero(text);
    text.text.type = SDL_TEXTINPUT;
    // SDL_zero() cleared the rest of the array, so the string ends after this character.
    text.text.text[0] = '+';
    Event typed;
    EXPECT_EQ(TranslateInputEvent(text, &state, &typed), c.typed);
    if (c.typed) {
      EXPECT_EQ(typed.text, "+");
    }
    // Once the key is released, text that comes on its own is typed.
    key.key.type = SDL_KEYUP;
    // The modifiers in the event are unchanged, so it is the release of the key, not of Control,
    // that lets text through again.
    TranslateInputEvent(key, &state, &event);
    EXPECT_TRUE(TranslateInputEvent(text, &state, &typed));
  }
}

TEST(AppendUtf8Test, EncodesEveryLengthAndSkipsInvalidCodePoints) {
  std::string text;
  // The first four take 1, 2, 3 and 4 bytes, 10 in all. 0xD800 is a surrogate and 0x110000 lies
  // past the last code point, 0x10FFFF; both must add nothing.
  for (uint32_t codePoint : {0x41u, 0xE9u, 0x20ACu, 0x1F600u, 0xD800u, 0x110000u}) {
    AppendUtf8(&text, codePoint);
  }
  EXPECT_EQ(text, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

}  // namespace
