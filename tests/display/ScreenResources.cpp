/*
 * Changes the root window's RESOURCE_MANAGER property with two xprop processes: a lasting one that
 * holds a connection, then a brief one that sets or removes the property.
 */
#include "tests/display/ScreenResources.h"

#include <fstream>

#include "tests/display/ShellCommand.h"

namespace display_test {

// A keeper whose Pid() is not negative is taken as running, so later calls skip straight to the
// change.
bool SetScreenResources(const std::string &resources, ChildProcess *keeper,
                        const std::string &keeperLog, std::string *error) {
  // xprop -spy prints the property once it is connected, then waits.
  if (keeper->Pid() < 0) {
    if (!keeper->StartCommand({"xprop", "-root", "-spy", "RESOURCE_MANAGER"}, keeperLog)) {
      *error = "xprop does not start";
      return false;
    }
    // Without this wait the brief xprop below could be the only client, and its exit would reset
    // the server and lose the property.
    const bool connected = WaitUntil([&] {
      std::ifstream log(keeperLog);
      return log.peek() != std::ifstream::traits_type::eof();
    });
    if (!connected) {
      *error = "xprop did not connect to the server";
      return false;
    }
  }
  std::string quoted;
  // A single quote would end the shell's quoted string, so each one closes it, adds an escaped
  // quote and reopens it: a'b becomes a'\''b.
  for (char c : resources) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const std::string command =
      resources.empty()
          ? "xprop -root -remove RESOURCE_MANAGER"
          : "xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER '" + quoted + "'";
  const CommandResult result = RunCommand(command + " 2>&1");
  if (result.exitStatus != 0) {
    *error = "xprop cannot set the resources: " + result.output;
    return false;
  }
  return true;
}

}  // namespace display_test
