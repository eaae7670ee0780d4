// Windows under an application object: registration and quitting.

#include <atomic>
#include <chrono>
#include <thread>

#include "InterfaceTestSupport.h"
#include "platform/app/Application.h"

namespace interface_test {
namespace {

// Closing the window asks the application to quit, as a main window does.
class MainWindow : public TestWindow {
 public:
  MainWindow() : TestWindow(BRect(30, 30, 229, 129), "Main Window") {}
  // Two separate effects: the posted message asks the application to leave Run(), while returning
  // true lets this window itself close.
  bool QuitRequested() override {
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
  }
};

class WindowApp : public BApplication {
 public:
  WindowApp() : BApplication("application/x-vnd.interface-test") {}
  void ReadyToRun() override {
    BWindow *window = new MainWindow();
    // Once shown, the window runs on its own thread and can be closed from there, which is why the
    // counting below must finish before `counted` lets the close through.
    window->Show();
    windowsAtStart = CountWindows();
    firstWindowFound = WindowAt(0) == window;
    // Stored last: a thread that sees true knows both results above are already taken with the
    // window still open.
    counted = true;
  }
  int32 windowsAtStart = 0;
  bool firstWindowFound = false;
  // Set once the window is counted: the close must not come before.
  std::atomic<bool> counted{false};
};

class ApplicationWindowTest : public InterfaceTest {};

TEST_F(ApplicationWindowTest, TheCloseBoxQuitsTheWindowAndThenRunReturns) {
  WindowApp app;
  // Run() blocks the test's thread until the application quits, so the close has to come from a
  // second thread.
  std::thread user([&] {
    display::WindowId id = Display().WaitForWindow("Main Window", kTimeout);
    for (int waited = 0; waited < 10000 && !app.counted; ++waited)  // 10 s at most
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (id != 0 && Display().WaitForFrameCount(id, 0, kTimeout)) Display().InjectCloseRequest(id);
  });
  app.Run();
  // The thread uses `app` by reference and must end before `app` does; destroying a std::thread
  // that is still joinable would also terminate the process.
  user.join();
  EXPECT_EQ(app.windowsAtStart, 1);
  EXPECT_TRUE(app.firstWindowFound);
  EXPECT_EQ(app.CountWindows(), 0);
  EXPECT_TRUE(Display().Windows().empty());
  EXPECT_EQ(Display().ApplicationName(), "application/x-vnd.interface-test");
}

TEST_F(ApplicationWindowTest, QuitOnWindowCloseEndsTheApplication) {
  class PlainApp : public BApplication {
   public:
    PlainApp() : BApplication("application/x-vnd.interface-test") {}
    // Neither the window nor the application posts a quit here, so the window's flag alone has to
    // make Run() return.
    void ReadyToRun() override {
      (new TestWindow(BRect(0, 0, 99, 99), "Closing Window", B_QUIT_ON_WINDOW_CLOSE))->Show();
    }
  } app;
  std::thread user([&] {
    display::WindowId id = Display().WaitForWindow("Closing Window", kTimeout);
    if (id != 0 && Display().WaitForFrameCount(id, 0, kTimeout)) Display().InjectCloseRequest(id);
  });
  app.Run();
  user.join();
  EXPECT_TRUE(Display().Windows().empty());
}

}  // namespace
}  // namespace interface_test
