// A seeded storm of random user input for a program under Xvfb, written as
// xdotool scripts: clicks, drags, wheel turns, key presses (control keys,
// Tab, Enter, Escape, shortcuts) and typed texts (random UTF-8, numbers in
// odd forms, very long strings) over an area of the screen.
//
// The same seed gives the same storm, so a failure can be replayed.
#ifndef TESTS_STORM_STORM_SCRIPT_H
#define TESTS_STORM_STORM_SCRIPT_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace storm {

// A rectangle of the screen, edges inclusive.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

// How many events of each kind a storm held.
struct StormCounts {
  int clicks = 0, drags = 0, wheels = 0, keys = 0, texts = 0;
  long typedCharacters = 0;
  int Total() const { return clicks + drags + wheels + keys + texts; }
};

class StormScript {
 public:
  // Events land in `screen`; `aims` are points (screen coordinates) that
  // clicks prefer, such as the buttons and fields of the window, so that
  // the storm reaches the commands and not only empty space. Typed texts are
  // written to files named `textPathPrefix` + a number.
  StormScript(uint32_t seed, Area screen, std::vector<std::pair<int, int>> aims,
              std::string textPathPrefix);

  // The next `events` events as one xdotool script (one command a line).
  std::string NextBatch(int events);
  const StormCounts &Counts() const { return counts_; }

  // A random text: printable ASCII, accented letters, Greek, CJK, emoji,
  // combining marks, numbers in odd forms, or (rarely) thousands of
  // characters. Valid UTF-8 without control characters.
  std::string RandomText();

 private:
  int Uniform(int low, int high);  // inclusive
  bool Chance(int percent);
  std::pair<int, int> RandomPoint();
  std::string Click();
  std::string Drag();
  std::string Wheel();
  std::string Key();
  std::string Text();

  std::mt19937 random_;
  Area screen_;
  std::vector<std::pair<int, int>> aims_;
  std::string textPathPrefix_;
  int textFiles_ = 0;
  StormCounts counts_;
};

}  // namespace storm

#endif  // TESTS_STORM_STORM_SCRIPT_H
