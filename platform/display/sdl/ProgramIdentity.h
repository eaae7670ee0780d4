// What the running program's own resources say about it, for its windows:
// its signature (the window class until the application names itself) and
// its 32 x 32 icon.
#ifndef PLATFORM_DISPLAY_SDL_PROGRAMIDENTITY_H
#define PLATFORM_DISPLAY_SDL_PROGRAMIDENTITY_H

#include <cstdint>
#include <string>
#include <vector>

namespace display {

struct ProgramIdentity {
  std::string signature;       // 'MIMS' "BEOS:APP_SIG", empty when missing
  std::vector<uint32_t> icon;  // 32 * 32 ARGB from 'ICON' "BEOS:L:STD_ICON", or empty
};

// Reads the running program's resources. A program without them, or with
// unusable ones, gets an empty identity.
ProgramIdentity ReadProgramIdentity();

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_PROGRAMIDENTITY_H
