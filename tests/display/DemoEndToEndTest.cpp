// PlatformDemo on a private Xvfb server, driven like a user would: it opens
// its window, shows clicks, typing, pulses and resizing, and exits with 0
// when its window is closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>

#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

extern char **environ;

namespace {

using display_test::Rgb;
using display_test::RunCommand;
using display_test::Screenshot;
using display_test::WaitUntil;
using display_test::XvfbServer;

constexpr const char *kDemoClass = "application/x-vnd.platform-demo";
constexpr int kWindowLeft = 100, kWindowTop = 100;  // the demo window's content area
const Rgb kWhite{255, 255, 255};
const Rgb kDotRed{230, 0, 0};

std::string ArtefactPath(const std::string &name) {
  return std::string(DISPLAY_TEST_ARTEFACTS) + "/" + name;
}

// The demo as a child process, its output in a log file.
class DemoProcess {
 public:
  ~DemoProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Start(const std::string &logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char *argv[] = {const_cast<char *>(PLATFORM_DEMO_PROGRAM), nullptr};
    const int result = posix_spawn(&pid_, PLATFORM_DEMO_PROGRAM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
  }

  // Waits for the process to end; its exit status, or -1 on a signal or
  // when it does not end in time.
  int WaitForExit() {
    int status = 0;
    const bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
};

std::string ReadAll(const std::string &path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text, '\0');
  return text;
}

class DemoEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(server_.Start(&error)) << error;
    setenv("DISPLAY", server_.DisplayName().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }

  // Takes screenshots until `condition` holds on one; the last stays on file.
  bool WaitForScreen(const std::function<bool(const Screenshot &)> &condition) {
    return WaitUntil([&] {
      return shot_.Take(ArtefactPath("demo-e2e.png"), XvfbServer::kScreenWidth,
                        XvfbServer::kScreenHeight) &&
             condition(shot_);
    });
  }

  Rgb ScreenPixel(int windowX, int windowY) const {
    return shot_.Pixel(kWindowLeft + windowX, kWindowTop + windowY);
  }

  // Ink of the typed text: pixels other than white in the typing view's text
  // line, inside its frame. (dx, dy): how far the view has moved.
  int TypedInk(int dx, int dy) const {
    return shot_.CountOtherThan(kWhite, kWindowLeft + 262 + dx, kWindowTop + 166 + dy,
                                kWindowLeft + 388 + dx, kWindowTop + 190 + dy);
  }

  // Columns from the text's start to its last ink, in the same line.
  int TypedWidth(int dx, int dy) const {
    int last = -1;
    for (int x = 262; x < 388; ++x) {
      if (shot_.CountOtherThan(kWhite, kWindowLeft + x + dx, kWindowTop + 166 + dy,
                               kWindowLeft + x + dx + 1, kWindowTop + 190 + dy) > 0) {
        last = x;
      }
    }
    return last < 0 ? 0 : last - 266 + 1;
  }

  bool Xdotool(const std::string &arguments) {
    return RunCommand("xdotool " + arguments + " >/dev/null 2>&1").exitStatus == 0;
  }

  XvfbServer server_;
  Screenshot shot_;
};

TEST_F(DemoEndToEndTest, ShowsClicksTypingPulsesAndResizingThenQuitsWhenClosed) {
  DemoProcess demo;
  const std::string log = ArtefactPath("demo-e2e.log");
  ASSERT_TRUE(demo.Start(log));
  std::string window;
  ASSERT_TRUE(WaitUntil([&] {
    window = display_test::FindVisibleWindowByClass(kDemoClass);
    return !window.empty();
  })) << "no window of class "
      << kDemoClass << "; log: " << ReadAll(log);
  const std::string name = RunCommand("xprop -id " + window + " WM_NAME _NET_WM_ICON").output;
  EXPECT_NE(name.find("\"Platform Demo\""), std::string::npos) << name.substr(0, 200);
  EXPECT_NE(name.find("Icon (32 x 32)"), std::string::npos) << name.substr(0, 200);

  // The first frame: the shapes view's red box, an empty typing view.
  ASSERT_TRUE(WaitForScreen([&](const Screenshot &) {
    return ScreenPixel(25, 25) == Rgb{220, 40, 40};
  })) << "screen shows "
      << Describe(ScreenPixel(25, 25));
  EXPECT_EQ(TypedInk(0, 0), 0);
  const Rgb firstPulseColour = ScreenPixel(380, 140);

  // A click in the click view puts a dot under the pointer.
  EXPECT_NE(ScreenPixel(60, 220), kDotRed);
  ASSERT_TRUE(Xdotool("mousemove --window " + window + " 60 220 click 1"));
  EXPECT_TRUE(WaitForScreen([&](const Screenshot &) { return ScreenPixel(60, 220) == kDotRed; }));
  EXPECT_NE(ScreenPixel(60 + 10, 220), kDotRed);  // a dot, not a flood

  // Typed text appears in the typing view, each letter once.
  ASSERT_TRUE(Xdotool("windowfocus --sync " + window));
  ASSERT_TRUE(Xdotool("type --delay 30 Hello"));
  EXPECT_TRUE(WaitForScreen([&](const Screenshot &) { return TypedInk(0, 0) > 40; }));
  const int width = TypedWidth(0, 0);
  EXPECT_GT(width, 20);
  EXPECT_LT(width, 45) << "\"Hello\" is about 30 pixels wide";

  // The pulse view changes colour by itself.
  EXPECT_TRUE(WaitForScreen(
      [&](const Screenshot &) { return !(ScreenPixel(380, 140) == firstPulseColour); }));

  // Resized by 100 x 100, the click view keeps to the bottom, the typing view
  // to the bottom-right corner.
  ASSERT_TRUE(Xdotool("windowsize " + window + " 500 400"));
  EXPECT_TRUE(WaitForScreen([&](const Screenshot &) {
    return ScreenPixel(60, 320) == kDotRed && TypedInk(100, 100) > 40;
  }));
  EXPECT_NE(ScreenPixel(60, 220), kDotRed);
  EXPECT_EQ(ScreenPixel(25, 25), (Rgb{220, 40, 40}));  // the shapes stay at the top-left

  // The close box: the window asks the application to quit, which exits 0.
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window).exitStatus, 0);
  EXPECT_EQ(demo.WaitForExit(), 0) << "log: " << ReadAll(log);
}

TEST(DemoWithoutScreenTest, SaysSoInOneLineAndFails) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  DemoProcess demo;
  const std::string log = ArtefactPath("demo-no-screen.log");
  ASSERT_TRUE(demo.Start(log));
  EXPECT_EQ(demo.WaitForExit(), 1);
  EXPECT_EQ(ReadAll(log), "PlatformDemo: cannot open a display: DISPLAY is not set\n");
}

}  // namespace
