/*
 * Runs shell commands through popen and polls conditions with a deadline; the window lookup is one
 * command, run once without waiting.
 */
#include "tests/display/ShellCommand.h"

#include <sys/wait.h>

#include <cstdio>
#include <thread>

namespace display_test {

CommandResult RunCommand(const std::string &commandLine) {
  CommandResult result;
  FILE *pipe = popen(commandLine.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, count);
  const int status = pclose(pipe);
  // The status is the shell's: a program it cannot find gives 127, while death by a signal leaves
  // -1.
  if (status != -1 && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Tested before the clock, so even a zero timeout calls the condition once.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string FindVisibleWindowByClass(const std::string &windowClass) {
  CommandResult found =
      RunCommand("xdotool search --onlyvisible --class '" + windowClass + "' 2>/dev/null");
  if (found.exitStatus != 0) return std::string();
  // Keeps the first line: "71\n72\n" gives "71".
  return found.output.substr(0, found.output.find('\n'));
}

}  // namespace display_test
