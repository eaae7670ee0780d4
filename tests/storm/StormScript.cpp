/*
 * Turns a seeded random generator into xdotool command text. NextBatch picks an event kind by
 * weight, and the picked method raises its counter, draws its details and returns its lines.
 * Pointer events take their positions from RandomPoint, while typed text goes to a file that the
 * script names. The events share one generator, so adding, dropping or reordering a draw changes
 * everything after it for a given seed. The counters record what was generated, not what was
 * played.
 */
#include "tests/storm/StormScript.h"

#include <fstream>

#include "platform/display/sdl/SdlKeyMap.h"

namespace storm {

StormScript::StormScript(uint32_t seed, Area screen, std::vector<std::pair<int, int>> aims,
                         std::string textPathPrefix)
    : random_(seed), screen_(screen), aims_(std::move(aims)),
      textPathPrefix_(std::move(textPathPrefix)) {}

int StormScript::Uniform(int low, int high) {
  // The distribution is rebuilt for each call, so the replayable state sits in random_ alone. Its
  // algorithm is left to the standard library, so another library may give another storm for the
  // same seed.
  return std::uniform_int_distribution<int>(low, high)(random_);
}

bool StormScript::Chance(int percent) { return Uniform(1, 100) <= percent; }

std::pair<int, int> StormScript::RandomPoint() {
  // The emptiness test comes first because an empty list would give the index range 0 to -1. With
  // no aims, no chance is drawn either.
  if (!aims_.empty() && Chance(40)) {
    auto [x, y] = aims_[Uniform(0, static_cast<int>(aims_.size()) - 1)];
    return {x + Uniform(-3, 3), y + Uniform(-2, 2)};
  }
  // Both ends are inclusive, hence the -1: x 10 with width 200 gives 10 to 209. Width and height
  // must be at least 1.
  return {screen_.x + Uniform(0, screen_.width - 1), screen_.y + Uniform(0, screen_.height - 1)};
}

static std::string MoveTo(std::pair<int, int> point) {
  return "mousemove " + std::to_string(point.first) + " " + std::to_string(point.second) + "\n";
}

std::string StormScript::Click() {
  ++counts_.clicks;
  // Mostly the primary button; sometimes the others, or a double click.
  static const char *const kButtons[] = {"1", "1", "1", "1", "1", "1", "2", "3"};
  std::string script = MoveTo(RandomPoint());
  // Six of the eight entries are "1", so the primary button comes up 75% of the time. The bound 7
  // must follow the table's size.
  const char *button = kButtons[Uniform(0, 7)];
  script += Chance(10) ? std::string("click --repeat 2 --delay 40 ") + button + "\n"
                       : std::string("click ") + button + "\n";
  return script;
}

std::string StormScript::Drag() {
  ++counts_.drags;
  std::string script = MoveTo(RandomPoint()) + "mousedown 1\n";
  // The end point is drawn before the one to four waypoints, though it is written after them.
  std::pair<int, int> to = RandomPoint();
  for (int step = Uniform(1, 4); step > 0; --step) script += MoveTo(RandomPoint());
  return script + MoveTo(to) + "mouseup 1\n";
}

std::string StormScript::Wheel() {
  ++counts_.wheels;
  static const char *const kWheel[] = {"4", "5", "6", "7"};
  return MoveTo(RandomPoint()) + "click --repeat " + std::to_string(Uniform(1, 5)) +
         " --delay 5 " + kWheel[Uniform(0, 3)] + "\n";
}

std::string StormScript::Key() {
  ++counts_.keys;
  // Return, Tab and Escape are listed twice, so each has 2 chances in 36.
  static const char *const kKeys[] = {
      "Tab",       "shift+Tab", "Return",   "KP_Enter", "Escape",    "space",    "BackSpace",
      "Delete",    "Left",      "Right",    "Up",       "Down",      "Home",     "End",
      "Page_Up",   "Page_Down", "shift+Left", "shift+End", "ctrl+a", "ctrl+c",  "ctrl+x",
      "ctrl+v",    "ctrl+z",    "F10",      "F1",       "alt+a",     "alt+f",    "ctrl+Return",
      "Insert",    "Menu",      "ctrl+shift+Home", "super+a", "ctrl+alt+Delete", "Return",
      "Tab",       "Escape"};
  constexpr int kCount = static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]));
  return std::string("key ") + kKeys[Uniform(0, kCount - 1)] + "\n";
}

std::string StormScript::RandomText() {
  static const char *const kOddNumbers[] = {
      "0", "-0", "1e308", "-1e309", "nan", "-inf", "0x7fffffff", "2147483648",
      "-9223372036854775809", "3.4028235e38", "1e-46", "  42  ", "12abc", "-", ".", "e5",
      "99999999999999999999999999999"};
  std::string text;
  int kind = Uniform(0, 9);
  if (kind == 0) return kOddNumbers[Uniform(0, sizeof(kOddNumbers) / sizeof(kOddNumbers[0]) - 1)];
  // Rarely a text longer than the program's 1024-character buffers, mostly
  // ASCII so that typing it takes seconds, not minutes.
  const bool longText = kind == 1 && Chance(25);
  // Length counts code points, not bytes. Long texts come up in about 2.5% of calls: one kind in
  // ten, then a 25% chance.
  int length = longText ? Uniform(1024, 1400) : Uniform(1, 24);
  for (int i = 0; i < length; ++i) {
    if (longText && !Chance(2)) {
      text.push_back(static_cast<char>(Uniform('a', 'z')));
      continue;
    }
    uint32_t codePoint;
    // Half the draws are printable ASCII and each other group gets a tenth. The ranges leave out
    // control characters and surrogates.
    switch (Uniform(0, 9)) {
      case 0: codePoint = Uniform(0xA0, 0x17F); break;      // Latin-1, Latin Extended-A
      case 1: codePoint = Uniform(0x391, 0x3C9); break;     // Greek
      case 2: codePoint = Uniform(0x4E00, 0x9FFF); break;   // CJK
      case 3: codePoint = Uniform(0x1F600, 0x1F64F); break; // emoji
      case 4: codePoint = Uniform(0x300, 0x36F); break;     // combining marks
      default: codePoint = Uniform(0x20, 0x7E); break;      // printable ASCII
    }
    display::AppendUtf8(&text, codePoint);
  }
  return text;
}

std::string StormScript::Text() {
  ++counts_.texts;
  std::string text = RandomText();
  // Adds bytes, so a two-byte Greek letter counts as 2.
  counts_.typedCharacters += static_cast<long>(text.size());
  // The number keeps rising across batches, so a later text doesn't overwrite a file that an
  // earlier script still has to type.
  std::string path = textPathPrefix_ + std::to_string(textFiles_++) + ".txt";
  // The temporary stream closes at the end of this statement, before the command naming the file
  // is returned.
  std::ofstream(path, std::ios::binary) << text;
  return "type --delay 1 --file " + path + "\n";
}

std::string StormScript::NextBatch(int events) {
  std::string script;
  for (int i = 0; i < events; ++i) {
    int roll = Uniform(1, 100);
    // Thresholds are cumulative: 35% clicks, 10% drags, 10% wheel turns, 27% keys and 18% texts.
    if (roll <= 35) {
      script += Click();
    } else if (roll <= 45) {
      script += Drag();
    } else if (roll <= 55) {
      script += Wheel();
    } else if (roll <= 82) {
      script += Key();
    } else {
      script += Text();
    }
  }
  return script;
}

}  // namespace storm
