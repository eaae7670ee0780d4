// Drives PlatformDemo on a private Xvfb server the way a user would: starts
// it as a child process (its output in a log file), finds its windows,
// clicks, types and photographs the screen, and closes it through the close
// box. Shared by the demo's end-to-end tests.
#ifndef TESTS_DISPLAY_DEMODRIVER_H
#define TESTS_DISPLAY_DEMODRIVER_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/demo/DemoLayout.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace display_test {

// A path in the build folder, where the tests leave their pictures and logs.
std::string ArtefactPath(const std::string &name);
std::string ReadAll(const std::string &path);

// The middle pixel of a rectangle, for clicks into it.
BPoint Middle(BRect rect);

// A window's place and size on the screen.
struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

class DemoTest : public ::testing::Test {
 protected:
  static constexpr const char *kDemoClass = "application/x-vnd.platform-demo";
  static constexpr int kWindowLeft = 100, kWindowTop = 100;  // the content area's place

  // Starts Xvfb (skips the test without it); DISPLAY points at it.
  void SetUp() override;

  // Starts the demo (its output in NAME.log) and waits for its window.
  // Screenshots go to NAME.png unless a test names another file.
  void StartDemo(const std::string &name);
  // Sends WM_DELETE_WINDOW to the demo's window; its exit status.
  int CloseAndWait();
  // Starts openbox (its output in NAME.log) and waits until it manages the
  // screen. Returns why it could not, or "" once it runs.
  std::string StartWindowManager(const std::string &name);

  // Screenshots into `png` (empty: NAME.png) until `condition` holds on
  // one; the last one stays on file and in shot_.
  bool WaitForScreen(const std::function<bool()> &condition, const std::string &png = "");
  // Waits until the demo's log holds `text`.
  bool WaitForLog(const std::string &text);

  // A pixel of the last screenshot, in the demo window's coordinates.
  Rgb WindowPixel(float x, float y) const;
  // Pixels of the last screenshot in a window rectangle (edges inclusive)
  // other than `background`.
  int WindowInkOtherThan(const Rgb &background, BRect rect) const;
  // The pixels of a window rectangle of the last screenshot, row by row.
  std::string WindowPixels(BRect rect) const;

  bool Xdotool(const std::string &arguments);
  bool ClickInWindow(float x, float y, int button = 1);
  // The id of a visible window of the demo with that title; empty if none.
  std::string FindWindowNamed(const std::string &title);
  bool GetGeometry(const std::string &window, WindowGeometry *geometry);

  static Rgb ToRgb(rgb_color colour) { return Rgb{colour.red, colour.green, colour.blue}; }

  XvfbServer server_;
  ChildProcess demo_;
  ChildProcess windowManager_;
  std::string log_;
  std::string shotName_;
  std::string window_;  // the demo window's id
  Screenshot shot_;
};

}  // namespace display_test

#endif  // TESTS_DISPLAY_DEMODRIVER_H
