// The X resources of a test's screen (RESOURCE_MANAGER on the root window,
// what xrdb sets at the start of a desktop session), for the tests of what
// programs take from them.
#ifndef TESTS_DISPLAY_SCREENRESOURCES_H
#define TESTS_DISPLAY_SCREENRESOURCES_H

#include <string>

#include "tests/display/ChildProcess.h"

namespace display_test {

// Sets the resources of the screen at DISPLAY to `resources` (one
// "name: value" a line). A server resets, and forgets them, when its last
// client leaves: `keeper` is started as a client that stays connected, as
// a session does, until it is killed or destroyed (its output in
// keeperLog). False, with *error saying why, when either fails.
bool SetScreenResources(const std::string &resources, ChildProcess *keeper,
                        const std::string &keeperLog, std::string *error);

}  // namespace display_test

#endif  // TESTS_DISPLAY_SCREENRESOURCES_H
