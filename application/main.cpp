// Main: the AVL duplicates tree demonstration. Opens the main window, runs
// until it is closed, then frees the global tree. Without a screen, or
// without the memory or the threads to start, it says so in one line on
// standard error and exits with status 1.
#include <cstdio>
#include <string>

#include "application/AVLTestApp.h"
#include "application/AVLTestGlobals.h"
#include "application/StartUpMemory.h"

int main(int, char **) {
  ShareOneHeapAmongThreads();
  EndUncaughtOutOfMemoryWithOneLine();
  if (!EnoughMemoryToStart()) EndForWantOfMemory("too little address space left to start");
  if (!EnoughThreadsToStart()) EndForWantOfMemory("too few threads left to start");
  AVLTestApp Application;
  std::string Error;
  if (Application.OpenScreen(&Error) != B_OK) {
    std::fprintf(stderr, "Main: %s\n", Error.c_str());
    return 1;
  }
  Application.Run();
  // Every window has quit and its thread has ended: nothing reads the tree
  // any more, and the screen can close.
  if (g_TheTree != NULL) {
    AVLDupFreeTree(g_TheTree);
    g_TheTree = NULL;
  }
  Application.CloseScreen();
  return 0;
}
