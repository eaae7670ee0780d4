// The demonstration window: every control of the interface kit over a grey
// panel, wired to a drawing view, a scrolling grid and a status line (see
// DemoLayout.h for where each goes). What the user does is told on the
// status line and, one line each, on standard output. Closing the window
// asks the application to quit.
//
// The views are owned by the window's view tree; the pointers kept here are
// for updating them and stay valid until the window quits.
#ifndef PLATFORM_DEMO_DEMOWINDOW_H
#define PLATFORM_DEMO_DEMOWINDOW_H

#include <string>

#include "platform/demo/DemoLayout.h"
#include "platform/interface/InterfaceKit.h"

class ShapesView;

class DemoWindow : public BWindow {
 public:
  // The content area's place on the screen when the window opens.
  static BRect InitialFrame() {
    return BRect(100, 100, 100 + demo_layout::kWindowWidth - 1,
                 100 + demo_layout::kWindowHeight - 1);
  }

  DemoWindow();
  bool QuitRequested() override;
  void MessageReceived(BMessage *message) override;

 private:
  void AddMenuBar(BView *panel);
  void AddShapeField(BView *panel);
  void AddColourButtons(BView *panel);
  void AddCaptionAndButtons(BView *panel);
  void AddGridAndStatus(BView *panel);

  void ShowCaption();
  void AskQuestion();
  // Shows `line` on the status line and writes it to standard output.
  void Report(const std::string &line);

  ShapesView *fShapes;
  BTextControl *fCaption;
  BStringView *fAnswer;
  BStringView *fStatus;
};

#endif  // PLATFORM_DEMO_DEMOWINDOW_H
