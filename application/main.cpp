// Main: the AVL duplicates tree demonstration. Opens the main window (with
// the pairs file its argument names), runs until it is closed, then frees
// the global tree. Without a screen, or without the memory or the threads
// to start, it says so in one line on standard error and exits with status
// 1. With --export-picture it draws a file's tree without any screen and
// exits (CommandLine.h).
#include <cstdio>
#include <string>

#include "application/AVLTestApp.h"
#include "application/AVLTestGlobals.h"
#include "application/CommandLine.h"
#include "application/StartUpMemory.h"

int main(int argc, char **argv) {
  ShareOneHeapAmongThreads();
  const CommandLine StartUp = ParseCommandLine(argc, argv);
  if (StartUp.mode == CommandLine::Mode::kHelp) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (StartUp.mode == CommandLine::Mode::kFault) {
    std::fprintf(stderr, "Main: %s\n", StartUp.fault.c_str());
    return 1;
  }
  EndUncaughtOutOfMemoryWithOneLine();
  if (!EnoughMemoryToStart()) EndForWantOfMemory("too little address space left to start");
  if (!EnoughThreadsToStart()) EndForWantOfMemory("too few threads left to start");
  int Status = 0;
  {
    AVLTestApp Application;
    std::string Error;
    // A picture is drawn without a screen.
    if (StartUp.mode == CommandLine::Mode::kExportPicture) {
      Application.OpenMemoryScreen();
    } else if (Application.OpenScreen(&Error) != B_OK) {
      std::fprintf(stderr, "Main: %s\n", Error.c_str());
      return 1;
    }
    Application.SetStartUp(StartUp);
    Application.Run();
    Status = Application.ExitStatus();
    // Every window has quit and its thread has ended: nothing reads the tree
    // any more, and the screen can close.
    if (g_TheTree != NULL) {
      AVLDupFreeTree(g_TheTree);
      g_TheTree = NULL;
    }
    Application.CloseScreen();
  }
  return Status;
}
