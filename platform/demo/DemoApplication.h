// The demonstration program's application object: opens the window once
// the loop runs.
#ifndef PLATFORM_DEMO_DEMOAPPLICATION_H
#define PLATFORM_DEMO_DEMOAPPLICATION_H

#include "platform/app/AppKit.h"

class DemoApplication : public BApplication {
 public:
  DemoApplication();
  void ReadyToRun() override;
};

#endif  // PLATFORM_DEMO_DEMOAPPLICATION_H
