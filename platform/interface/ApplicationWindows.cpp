// The application's window list as windows: the one member of
// BApplication that needs to know BWindow.

#include "platform/app/Application.h"
#include "platform/interface/Window.h"

BWindow *BApplication::WindowAt(int32 index) const {
  return dynamic_cast<BWindow *>(WindowLooperAt(index));
}
