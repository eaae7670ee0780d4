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

#include "platform/app/AppKit.h"

class AVLTestWindow;

class AVLTestApp : public BApplication {
 public:
  // Pairs still to be added by the pulse; 0 or less: growth is off.
  int m_AddLotsCounter;
  AVLTestWindow *m_AVLTestWindowPntr;  // NULL until ReadyToRun() makes it

  AVLTestApp();
  ~AVLTestApp() override;

  void MessageReceived(BMessage *MessagePntr) override;
  void Pulse() override;
  void ReadyToRun() override;
};

#endif  // APPLICATION_AVL_TEST_APP_H
