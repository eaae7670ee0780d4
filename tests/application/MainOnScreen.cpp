/*
 * Turns xdotool's NAME=NUMBER geometry lines into a screen rectangle with inclusive edges, and
 * tests one screenshot pixel to tell whether that rectangle is painted yet.
 */
#include "tests/application/MainOnScreen.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "tests/display/ShellCommand.h"

namespace main_on_screen {

bool ReadWindowArea(const std::string &window, Area *area) {
  const display_test::CommandResult found =
      display_test::RunCommand("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
  // Lines of NAME=NUMBER.
  std::map<std::string, int> values;
  std::istringstream lines(found.output);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
      values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
  }
  // Checked before the lookups below, where operator[] would quietly make a missing name 0.
  for (const char *name : {"X", "Y", "WIDTH", "HEIGHT"}) {
    if (values.count(name) == 0) return false;
  }
  *area = {values["X"], values["Y"], values["X"] + values["WIDTH"] - 1,
           values["Y"] + values["HEIGHT"] - 1};
  // On a failing exit status the area has already been overwritten.
  return found.exitStatus == 0;
}

bool ContentsShown(const display_test::Screenshot &shot, const Area &window) {
  // The match is exact, so a box drawn over the middle also gives false.
  return shot.Pixel((window.left + window.right) / 2, (window.top + window.bottom) / 2) ==
         kTreeViewColour;
}

}  // namespace main_on_screen
