// The real Main on a private Xvfb server, used as a person would: a small
// tree typed in through the key and value fields and Enter, checked on a
// screenshot and kept as a picture of the program (scripts/screenshot.sh
// copies it into the repository for the README).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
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

constexpr const char *kWindowClass = "application/x-vnd.torvelin.AVLTest";
// Wide enough for four boxes side by side, so the picture of a three-level
// tree fits without scrolling.
constexpr int kWindowWidth = 700, kWindowHeight = 340;
const Rgb kWhite{255, 255, 255}, kBoxYellow{255, 255, 0};

// The first horizontal run of at least minLength white pixels on row y
// whose start lies in [fromX, toX): a text field's editable part. Its
// middle goes to *x.
bool FindWhiteRun(const display_test::Screenshot &shot, int y, int fromX, int toX, int minLength,
                  int *x) {
  int runStart = -1;
  for (int column = fromX; column <= toX + minLength; ++column) {
    const bool white = shot.Pixel(column, y) == kWhite;
    if (white && runStart < 0) runStart = column;
    if (!white && runStart >= 0) {
      if (runStart < toX && column - runStart >= minLength) {
        *x = (runStart + column) / 2;
        return true;
      }
      runStart = -1;
    }
  }
  return false;
}

// The top row of the tree view's colour in column x of `within`; -1 if none.
int FindTopOf(const display_test::Screenshot &shot, const Area &within, int x, const Rgb &colour) {
  for (int y = within.top; y <= within.bottom; ++y) {
    if (shot.Pixel(x, y) == colour) return y;
  }
  return -1;
}

// The bounding boxes of the connected areas of pure box yellow at least
// minWidth wide: one per tree box whose inside is on screen (the text
// inside a box does not split its yellow; the small yellow holes inside
// letters such as "e" and "0" are left out by their width).
std::vector<Area> YellowAreas(const display_test::Screenshot &shot, const Area &within,
                              int minWidth) {
  std::vector<Area> areas;
  std::vector<bool> seen(static_cast<size_t>(within.Width()) * (within.bottom - within.top + 1));
  auto index = [&](int x, int y) {
    return static_cast<size_t>(y - within.top) * within.Width() + (x - within.left);
  };
  for (int y = within.top; y <= within.bottom; ++y) {
    for (int x = within.left; x <= within.right; ++x) {
      if (seen[index(x, y)] || !(shot.Pixel(x, y) == kBoxYellow)) continue;
      Area area{x, y, x, y};
      std::vector<std::pair<int, int>> pending{{x, y}};
      seen[index(x, y)] = true;
      while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        area = {std::min(area.left, px), std::min(area.top, py), std::max(area.right, px),
                std::max(area.bottom, py)};
        const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto &n : next) {
          if (n[0] < within.left || n[0] > within.right || n[1] < within.top ||
              n[1] > within.bottom || seen[index(n[0], n[1])] ||
              !(shot.Pixel(n[0], n[1]) == kBoxYellow)) {
            continue;
          }
          seen[index(n[0], n[1])] = true;
          pending.push_back({n[0], n[1]});
        }
      }
      if (area.Width() >= minWidth) areas.push_back(area);
    }
  }
  return areas;
}

class SmallTreeScreenshotTest : public main_on_screen::MainOnXvfbTest {
 protected:
  SmallTreeScreenshotTest() : MainOnXvfbTest("SmallTree-screen.png") {}

  // Replaces a text field's whole text, clicking into it first.
  bool TypeInto(int x, int y, const std::string &text) {
    return Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1") &&
           Xdotool("key ctrl+a") && Xdotool("type --delay 10 '" + text + "'");
  }
};

TEST_F(SmallTreeScreenshotTest, PairsTypedInAndEnteredShowAsAThreeLevelTreeOfBoxes) {
  const std::string log = Output("SmallTree.log");
  ASSERT_TRUE(program_.Start(MAIN_PROGRAM, log));
  ASSERT_TRUE(display_test::WaitUntil([&] {
    window_ = display_test::FindVisibleWindowByClass(kWindowClass);
    window_ = window_.substr(0, window_.find('\n'));
    return !window_.empty();
  })) << "Main shows no window";
  ASSERT_TRUE(ResizeWindow(kWindowWidth, kWindowHeight));

  // Both text fields, found on the screen: they lie just above the tree
  // view, the key field's white editing area starting in the left half of
  // the window and the value field's in the right half. (The strip behind
  // the controls may be white, too, but only in runs cut by labels and
  // fields.)
  Area window;
  int keyX = 0, valueX = 0, fieldsY = 0;
  ASSERT_TRUE(display_test::WaitUntil([&] {
    if (!HasWidthAskingAgain(kWindowWidth, kWindowHeight, &window)) return false;
    if (!TakeScreenshot()) return false;
    fieldsY = FindTopOf(shot_, window, window.left + 20, kTreeViewColour) - 6;
    const int middle = window.left + kWindowWidth / 2;
    return fieldsY > window.top && FindWhiteRun(shot_, fieldsY, window.left, middle, 100, &keyX) &&
           FindWhiteRun(shot_, fieldsY, middle, window.right - 100, 100, &valueX);
  })) << "no key and value fields on the screen";

  // Seven pairs, two of them with the same key, in an order that needs no
  // rotation: a full tree of three levels.
  const std::pair<const char *, const char *> pairs[] = {
      {"4", "40"}, {"2", "20"}, {"6", "60"}, {"1", "10"}, {"3", "30"}, {"5", "50"}, {"6", "61"}};
  for (const auto &[key, value] : pairs) {
    ASSERT_TRUE(TypeInto(keyX, fieldsY, key));
    ASSERT_TRUE(TypeInto(valueX, fieldsY, value));
    ASSERT_TRUE(Xdotool("key Return"));  // presses "Add", the default button
  }

  // One box on the first level, two on the second, four on the third, all
  // of the same size.
  std::vector<Area> boxes;
  const bool pictured = display_test::WaitUntil([&] {
    if (!TakeScreenshot()) return false;
    boxes = YellowAreas(shot_, window, 40);
    return boxes.size() == 7;
  });
  ASSERT_TRUE(pictured) << boxes.size() << " yellow boxes on the screen";
  std::map<int, std::vector<Area>> levels;  // by top edge
  for (const Area &box : boxes) {
    levels[box.top].push_back(box);
    // Boxes are placed at fractions of the picture's width: a pixel's play.
    EXPECT_NEAR(box.Width(), boxes[0].Width(), 1);
    EXPECT_NEAR(box.bottom - box.top, boxes[0].bottom - boxes[0].top, 1);
  }
  ASSERT_EQ(levels.size(), 3u);
  std::vector<size_t> counts;
  for (const auto &[top, level] : levels) counts.push_back(level.size());
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 4}));
  // The root sits in the middle, above the gap between its two children.
  const std::vector<Area> &root = levels.begin()->second,
                          &second = std::next(levels.begin())->second;
  const int rootCentre = (root[0].left + root[0].right) / 2;
  EXPECT_GT(rootCentre, second[0].right);
  EXPECT_LT(rootCentre, second[1].left);

  // The picture of the window alone.
  EXPECT_EQ(
      RunCommand("import -window " + window_ + " '" + Output("SmallTree.png") + "'").exitStatus, 0);

  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window_).exitStatus, 0);
  EXPECT_EQ(program_.WaitForExit(), 0) << display_test::RunCommand("cat '" + log + "'").output;
}

}  // namespace
