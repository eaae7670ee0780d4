// AVLTestApp: the application object. ReadyToRun() makes the global tree
// and the main window, measures the font and control metrics and builds the
// window's contents; Pulse() drives the automatic growth that "Add Lots"
// starts and stops.
//
// Threads: every member runs on the application's thread. Pulse() touches
// the tree and the window only with the window locked.
//
// Ownership: the window is the toolkit's once shown (it deletes itself when
// it quits); the application only refers to it, and a failed Lock() tells
// that it is gone.
#ifndef APPLICATION_AVL_TEST_APP_H
#define APPLICATION_AVL_TEST_APP_H

#include <string>

#include "application/CommandLine.h"
#include "platform/app/AppKit.h"

class AVLTestWindow;

class AVLTestApp : public BApplication {
 public:
  // Pairs still to be added by the pulse; 0 or less: growth is off.
  int m_AddLotsCounter;
  AVLTestWindow *m_AVLTestWindowPntr;  // NULL until ReadyToRun() makes it

  AVLTestApp();
  ~AVLTestApp() override;

  // What to do once the window is built (CommandLine.h): open a pairs
  // file in it, or draw a file's picture and quit. Set before Run().
  void SetStartUp(const CommandLine &StartUp) { m_StartUp = StartUp; }
  // The program's exit status: 1 when the picture asked for could not be
  // made (the reason is on standard error), else 0.
  int ExitStatus() const { return m_ExitStatus; }

  void MessageReceived(BMessage *MessagePntr) override;
  void Pulse() override;
  void ReadyToRun() override;

 private:
  // After the window is built: the start-up file or picture.
  void CarryOutStartUp();

  CommandLine m_StartUp;
  int m_ExitStatus = 0;
};

#endif  // APPLICATION_AVL_TEST_APP_H
