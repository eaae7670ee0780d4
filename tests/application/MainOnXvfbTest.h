// A test fixture for the end-to-end tests that run the real Main on a
// private Xvfb server: the server (its DISPLAY set for the program), the
// program's process and window, xdotool, and screenshots of the screen.
#ifndef TESTS_APPLICATION_MAINONXVFBTEST_H
#define TESTS_APPLICATION_MAINONXVFBTEST_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/application/MainOnScreen.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace main_on_screen {

class MainOnXvfbTest : public ::testing::Test {
 protected:
  // Screenshots go to `screenshotName` in the tests' output folder.
  explicit MainOnXvfbTest(const char *screenshotName) : screenshotName_(screenshotName) {}

  void SetUp() override {
    if (!display_test::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(server_.StartAsTheDisplay(&error)) << error;
  }

  std::string Output(const std::string &name) const {
    return std::string(DESKTOP_TEST_OUTPUT) + "/" + name;
  }
  bool Xdotool(const std::string &arguments) {
    return display_test::RunCommand("xdotool " + arguments + " 2>/dev/null").exitStatus == 0;
  }
  // The whole screen into shot_.
  bool TakeScreenshot() {
    return shot_.Take(Output(screenshotName_), display_test::XvfbServer::kScreenWidth,
                      display_test::XvfbServer::kScreenHeight);
  }

  // Asks for the program's window to be `width` x `height`.
  bool ResizeWindow(int width, int height) {
    return Xdotool("windowsize " + window_ + " " + std::to_string(width) + " " +
                   std::to_string(height));
  }
  // True once the window is `width` wide, its area in *window. A size the
  // program itself asked for while starting may still arrive after ours, so
  // until then this asks again; call it inside a wait.
  bool HasWidthAskingAgain(int width, int height, Area *window) {
    if (!ReadWindowArea(window_, window)) return false;
    if (window->Width() == width) return true;
    ResizeWindow(width, height);
    return false;
  }

  // The tree view's area in the last screenshot: its colour from the
  // window's left edge below the controls, down and right as far as it goes.
  bool FindTreeView(const Area &window, Area *view) {
    const int x = window.left + 5;
    int top = -1;
    for (int y = window.top; y <= window.bottom && top < 0; ++y)
      if (shot_.Pixel(x, y) == kTreeViewColour) top = y;
    if (top < 0) return false;
    int bottom = top, right = x;
    while (bottom + 1 <= window.bottom && shot_.Pixel(x, bottom + 1) == kTreeViewColour) ++bottom;
    while (right + 1 <= window.right && shot_.Pixel(right + 1, top + 2) == kTreeViewColour) ++right;
    *view = {window.left, top, right, bottom};
    return view->Width() > 100 && view->Height() > 100;
  }

  // Starts Main (its output to `log`), waits for its window, sizes it
  // `width` x `height` and finds the tree view; the areas in *window and
  // *view. Fatal failures when any of it does not come.
  void StartWithTreeView(const std::string &log, int width, int height, Area *window, Area *view) {
    ASSERT_TRUE(program_.Start(MAIN_PROGRAM, log));
    ASSERT_TRUE(display_test::WaitUntil([&] {
      window_ = display_test::FindVisibleWindowByClass("application/x-vnd.torvelin.AVLTest");
      window_ = window_.substr(0, window_.find('\n'));
      return !window_.empty();
    })) << "Main shows no window";
    ASSERT_TRUE(ResizeWindow(width, height));
    ASSERT_TRUE(display_test::WaitUntil([&] {
      return HasWidthAskingAgain(width, height, window) && TakeScreenshot() &&
             FindTreeView(*window, view);
    })) << "no tree view on the screen";
  }

  display_test::XvfbServer server_;
  display_test::ChildProcess program_;
  std::string window_;  // the program's X window, once found
  display_test::Screenshot shot_;

 private:
  const char *screenshotName_;
};

}  // namespace main_on_screen

#endif  // TESTS_APPLICATION_MAINONXVFBTEST_H
