// The real Main on a private Xvfb server: three pairs typed in, then "Zoom
// to Fit" picked from the picture's context menu (right button, Down to its
// fourth entry, Enter) enlarges the picture until it fills the view, all
// three boxes inside it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/application/MainOnScreen.h"
#include "tests/application/MainOnXvfbTest.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace {

using display_test::Rgb;
using display_test::RunCommand;
using main_on_screen::Area;
using main_on_screen::kTreeViewColour;

constexpr int kWindowWidth = 700, kWindowHeight = 400;
const Rgb kBoxYellow{255, 255, 0};

class ContextMenuZoomEndToEndTest : public main_on_screen::MainOnXvfbTest {
 protected:
  ContextMenuZoomEndToEndTest() : MainOnXvfbTest("ContextMenuZoom-screen.png") {}
  // Widths of the runs of box yellow on row y within the view.
  std::vector<int> YellowRuns(const Area &view, int y) {
    std::vector<int> runs;
    int start = -1;
    for (int x = view.left; x <= view.right + 1; ++x) {
      bool yellow = x <= view.right && shot_.Pixel(x, y) == kBoxYellow;
      if (yellow && start < 0) start = x;
      if (!yellow && start >= 0) {
        if (x - start >= 20) runs.push_back(x - start);
        start = -1;
      }
    }
    return runs;
  }
};

TEST_F(ContextMenuZoomEndToEndTest, ZoomToFitFromTheContextMenuFillsTheViewWithTheTree) {
  const std::string log = Output("ContextMenuZoom.log");
  Area window, view;
  ASSERT_NO_FATAL_FAILURE(StartWithTreeView(log, kWindowWidth, kWindowHeight, &window, &view));

  // Three pairs through the key field (just above the tree view) and Enter.
  const int fieldX = window.left + 150, fieldY = view.top - 8;
  for (const char *key : {"2", "1", "3"}) {
    ASSERT_TRUE(
        Xdotool("mousemove " + std::to_string(fieldX) + " " + std::to_string(fieldY) + " click 1"));
    ASSERT_TRUE(Xdotool("key ctrl+a"));
    ASSERT_TRUE(Xdotool("type --delay 20 " + std::string(key)));
    ASSERT_TRUE(Xdotool("sleep 0.3 key Return sleep 0.3"));
  }
  // At actual size: one box on the first row, two on the second.
  int boxWidth = 0, firstRow = 0, secondRow = 0;
  ASSERT_TRUE(display_test::WaitUntil([&] {
    if (!TakeScreenshot()) return false;
    firstRow = view.top + 20;
    std::vector<int> top = YellowRuns(view, firstRow);
    if (top.size() != 1) return false;
    boxWidth = top[0];
    for (secondRow = firstRow + 30; secondRow < view.bottom; ++secondRow)
      if (YellowRuns(view, secondRow).size() == 2) return true;
    return false;
  })) << "no tree of three boxes";

  // The context menu at the pointer; Down lights its first entry, three
  // more reach the fourth, "Zoom to Fit", and Enter picks it.
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(view.left + 20) + " " +
                      std::to_string(view.bottom - 20) + " click 3"));
  ASSERT_TRUE(Xdotool("sleep 0.5 key Down Down Down Down Return"));

  // Zoomed to fit: the boxes are more than twice as wide, three of them in
  // two rows, the lower row's two boxes inside the view.
  int zoomedWidth = 0;
  size_t lowerBoxes = 0;
  const bool zoomed = display_test::WaitUntil([&] {
    if (!TakeScreenshot()) return false;
    zoomedWidth = 0;
    lowerBoxes = 0;
    for (int y = view.top; y <= view.bottom; ++y) {
      std::vector<int> runs = YellowRuns(view, y);
      if (runs.size() == 1) zoomedWidth = std::max(zoomedWidth, runs[0]);
      if (runs.size() == 2) lowerBoxes = 2;
    }
    return zoomedWidth > 2 * boxWidth && lowerBoxes == 2;
  });
  EXPECT_TRUE(zoomed) << "box " << boxWidth << " wide at actual size, " << zoomedWidth << " after; "
                      << lowerBoxes << " boxes on a lower row";
  EXPECT_EQ(RunCommand("import -window " + window_ + " '" + Output("ContextMenuZoom.png") + "'")
                .exitStatus,
            0);
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window_).exitStatus, 0);
  EXPECT_EQ(program_.WaitForExit(), 0) << display_test::RunCommand("cat '" + log + "'").output;
}

}  // namespace
