// Main: the AVL duplicates tree demonstration. Opens the main window, runs
// until it is closed, then frees the global tree. Without a screen, or
// without the memory to start, it says so in one line on standard error and
// exits with status 1.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "application/AVLTestApp.h"
#include "application/AVLTestGlobals.h"
#include "application/StartUpMemory.h"
#include "platform/display/sdl/SdlDisplay.h"

int main(int, char **) {
  EndUncaughtOutOfMemoryWithOneLine();
  if (!EnoughMemoryToStart()) EndForWantOfMemory("too little address space left to start");
  std::string Error;
  std::unique_ptr<display::Display> Screen = display::OpenSdlDisplay(&Error);
  if (Screen == NULL) {
    std::fprintf(stderr, "Main: %s\n", Error.c_str());
    return 1;
  }
  display::Display::Install(std::move(Screen));
  {
    AVLTestApp Application;
    Application.Run();
    // Every window has quit and its thread has ended: nothing reads the
    // tree any more.
    if (g_TheTree != NULL) {
      AVLDupFreeTree(g_TheTree);
      g_TheTree = NULL;
    }
  }
  display::Display::Reset();
  return 0;
}
