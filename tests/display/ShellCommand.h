// Runs the X tools the display tests drive the screen with.
#ifndef TESTS_DISPLAY_SHELLCOMMAND_H
#define TESTS_DISPLAY_SHELLCOMMAND_H

#include <chrono>
#include <functional>
#include <string>

namespace display_test {

struct CommandResult {
  int exitStatus = -1;  // -1 when the command could not run or was killed
  std::string output;   // standard output
};

// Runs a shell command line and collects its standard output.
CommandResult RunCommand(const std::string &commandLine);

// Calls `condition` until it is true or `timeout` has passed; returns the
// last result. For waiting on the X server, which works asynchronously.
bool WaitUntil(const std::function<bool()> &condition,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

// The ids of visible windows whose class matches, in xdotool's order.
std::string FindVisibleWindowByClass(const std::string &windowClass);

}  // namespace display_test

#endif  // TESTS_DISPLAY_SHELLCOMMAND_H
