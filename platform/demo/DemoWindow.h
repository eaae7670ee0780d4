// The demonstration window: four views over a grey panel. Closing it asks
// the application to quit.
#ifndef PLATFORM_DEMO_DEMOWINDOW_H
#define PLATFORM_DEMO_DEMOWINDOW_H

#include "platform/interface/InterfaceKit.h"

class DemoWindow : public BWindow {
 public:
  // The content area's place on the screen when the window opens.
  static BRect InitialFrame() { return BRect(100, 100, 499, 399); }

  DemoWindow();
  bool QuitRequested() override;
};

#endif  // PLATFORM_DEMO_DEMOWINDOW_H
