// The real Main on a private Xvfb server with Show Steps on (Ctrl+J): three
// Adds and a Delete from the key field, Enter and the "Delete" button. Each
// change plays: its caption plate shows in the picture's bottom-left corner
// with the box of the step tinted, and the play ends in the new tree's
// plain picture. Screenshots of the plays go to the tests' output folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/TreeChangePlayer.h"
#include "tests/application/MainOnScreen.h"
#include "tests/application/MainOnXvfbTest.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace {

using display_test::Rgb;
using display_test::RunCommand;
using main_on_screen::Area;
using main_on_screen::kTreeViewColour;

constexpr int kWindowWidth = 800, kWindowHeight = 500;
const Rgb kBoxYellow{255, 255, 0};
const Rgb kWhite{255, 255, 255};

Rgb RgbOf(rgb_color colour) {
  return Rgb{colour.red, colour.green, colour.blue};
}

class ShowStepsEndToEndTest : public main_on_screen::MainOnXvfbTest {
 protected:
  ShowStepsEndToEndTest() : MainOnXvfbTest("ShowSteps-screen.png") {}
  int Count(const Area &view, Rgb colour) {
    int count = 0;
    for (int y = view.top; y <= view.bottom; ++y)
      for (int x = view.left; x <= view.right; ++x)
        if (shot_.Pixel(x, y) == colour) ++count;
    return count;
  }
  // Boxes on each row of the picture: runs of yellow at least 20 wide,
  // counted on the row through each level's boxes.
  std::vector<int> BoxesPerLevel(const Area &view) {
    std::vector<int> levels;
    for (int y = view.top + 20; y < view.bottom; y += 61) {
      int boxes = 0, start = -1;
      for (int x = view.left; x <= view.right + 1; ++x) {
        const bool yellow = x <= view.right && shot_.Pixel(x, y) == kBoxYellow;
        if (yellow && start < 0) start = x;
        if (!yellow && start >= 0) {
          if (x - start >= 20) ++boxes;
          start = -1;
        }
      }
      if (boxes == 0) break;
      levels.push_back(boxes);
    }
    return levels;
  }
  // The caption's white plate in the view's bottom-left corner.
  bool CaptionShown(const Area &view) {
    return shot_.Pixel(view.left + 10, view.bottom - 10) == kWhite;
  }
  bool Type(const Area &view, const std::string &key) {
    const std::string field = std::to_string(view.left + 150) + " " + std::to_string(view.top - 8);
    return Xdotool("mousemove " + field + " click 1") && Xdotool("key ctrl+a") &&
           Xdotool("type --delay 20 " + key);
  }
  // Watches a play: some frame shows the caption and a tinted box, and
  // the play ends with `levels` boxes per level and no caption.
  void WatchPlay(const Area &view, const std::string &name, const std::vector<int> &levels) {
    const Rgb tints[] = {RgbOf(TreeChangePlayer::kVisitColour),
                         RgbOf(TreeChangePlayer::kChangeColour),
                         RgbOf(TreeChangePlayer::kRotateColour)};
    bool playing = false;
    EXPECT_TRUE(display_test::WaitUntil([&] {
      if (!TakeScreenshot() || !CaptionShown(view)) return false;
      for (const Rgb &tint : tints)
        if (Count(view, tint) > 500) playing = true;
      return playing;
    })) << name
        << ": no step was played";
    RunCommand("import -window " + window_ + " '" + Output("ShowSteps-" + name + ".png") + "'");
    std::vector<int> seen;
    EXPECT_TRUE(display_test::WaitUntil([&] {
      if (!TakeScreenshot() || CaptionShown(view)) return false;
      seen = BoxesPerLevel(view);
      return seen == levels;
    })) << name
        << ": the play did not end in the new tree";
  }
};

TEST_F(ShowStepsEndToEndTest, AddsAndADeletePlayTheirStepsAndEndInTheNewTree) {
  const std::string log = Output("ShowSteps.log");
  Area window, view;
  ASSERT_NO_FATAL_FAILURE(StartWithTreeView(log, kWindowWidth, kWindowHeight, &window, &view));

  ASSERT_TRUE(Type(view, "1"));
  ASSERT_TRUE(Xdotool("key ctrl+j sleep 0.2 key Return"));
  ASSERT_NO_FATAL_FAILURE(WatchPlay(view, "first", {1}));
  ASSERT_TRUE(Type(view, "2"));
  ASSERT_TRUE(Xdotool("key Return"));
  ASSERT_NO_FATAL_FAILURE(WatchPlay(view, "second", {1, 1}));
  ASSERT_TRUE(Type(view, "3"));  // a single left rotation
  ASSERT_TRUE(Xdotool("key Return"));
  ASSERT_NO_FATAL_FAILURE(WatchPlay(view, "rotation", {1, 2}));
  // Delete the root, 2: its successor 3 takes its place.
  ASSERT_TRUE(Type(view, "2"));
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(window.left + 167) + " " +
                      std::to_string(window.top + 46) + " click 1"));
  ASSERT_NO_FATAL_FAILURE(WatchPlay(view, "delete", {1, 1}));

  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window_).exitStatus, 0);
  EXPECT_EQ(program_.WaitForExit(), 0) << display_test::RunCommand("cat '" + log + "'").output;
}

}  // namespace
