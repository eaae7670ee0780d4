#include "platform/demo/DemoApplication.h"

#include "platform/demo/DemoSignature.h"
#include "platform/demo/DemoWindow.h"

DemoApplication::DemoApplication() : BApplication(kDemoSignature) {}

void DemoApplication::ReadyToRun() {
  // The window deletes itself when it quits.
  DemoWindow *window = new DemoWindow();
  window->Show();
}
