#include "platform/demo/DemoWindow.h"

#include "platform/app/AppKit.h"
#include "platform/demo/ClickView.h"
#include "platform/demo/PulseView.h"
#include "platform/demo/ShapesView.h"
#include "platform/demo/TypingView.h"

DemoWindow::DemoWindow() : BWindow(InitialFrame(), "Platform Demo", B_TITLED_WINDOW, 0) {
  SetSizeLimits(300, 2000, 240, 2000);
  // The panel owns the four views; the window owns the panel.
  BView *panel = new BView(Bounds(), "Panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  panel->SetViewColor(216, 216, 216);
  AddChild(panel);
  panel->AddChild(new ShapesView(BRect(10, 10, 249, 149)));
  panel->AddChild(new PulseView(BRect(260, 10, 389, 149)));
  panel->AddChild(new ClickView(BRect(10, 160, 249, 289)));
  TypingView *typing = new TypingView(BRect(260, 160, 389, 289));
  panel->AddChild(typing);
  typing->MakeFocus(true);
}

bool DemoWindow::QuitRequested() {
  be_app->PostMessage(B_QUIT_REQUESTED);
  return true;
}
