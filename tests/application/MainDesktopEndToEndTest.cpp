// The real program Main's desktop habits on a private Xvfb server, with and
// without a window manager (openbox): its smallest size, given as the size
// hint and kept without a manager, with every control whole there; Ctrl+Q
// and Ctrl+W; Shift+wheel and the wheel over the horizontal bar scrolling
// sideways; the picture's drag, plain click, Control+click, Tidy Layout and
// fit; how soon Main exits after its window closes. Then, without a window
// manager: the title every tool reads, in a UTF-8 locale and with none, and
// the one line Main says when no X server answers, and when its server goes
// away under it; text twice as large at Xft.dpi 192; Follow Changes and a
// pair picked from the picture.
//
// Where the controls are is learnt from the same window built on the memory
// display in this process, as the other end-to-end tests do.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/application/ApplicationTestSupport.h"
#include "tests/application/MainOnScreen.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/ScreenResources.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace application_test {
namespace {

using display_test::RunCommand;
using display_test::WaitUntil;
using main_on_screen::Area;

constexpr const char *kProgramClass = "application/x-vnd.torvelin.AVLTest";

std::string ReadFile(const std::string &path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Artefact(const std::string &name) {
  return std::string(DISPLAY_TEST_ARTEFACTS) + "/" + name;
}

// The window's content area on the screen, from xwininfo (xdotool's
// geometry counts a window manager's frame in). False when it cannot be read.
bool ReadClientArea(const std::string &window, Area *area) {
  const std::string info = RunCommand("xwininfo -id " + window + " 2>/dev/null").output;
  int values[4] = {0, 0, 0, 0};
  const char *names[4] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
  for (int i = 0; i < 4; ++i) {
    const size_t at = info.find(names[i]);
    if (at == std::string::npos) return false;
    values[i] = std::atoi(info.c_str() + at + std::strlen(names[i]));
  }
  *area = {values[0], values[1], values[0] + values[2] - 1, values[1] + values[3] - 1};
  return values[2] > 0 && values[3] > 0;
}

class MainDesktopTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    if (!display_test::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(fServer.StartAsTheDisplay(&error)) << error;
    // The layout, from the window on the memory display.
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
    fTreeView = FrameInWindow("AVLTreeView");
    fAddLots = FrameInWindow("Add Lots Button");
    Locked([&] {
      Window()->GetSizeLimits(&fMinWidth, nullptr, &fMinHeight, nullptr);
      BScrollBar *horizontal = Window()->m_AVLTreeViewPntr->ScrollBar(B_HORIZONTAL);
      BScrollBar *vertical = Window()->m_AVLTreeViewPntr->ScrollBar(B_VERTICAL);
      fHorizontalBar = horizontal->ConvertToScreen(horizontal->Bounds())
                           .OffsetByCopy(-Window()->Frame().left, -Window()->Frame().top);
      fVerticalBar = vertical->ConvertToScreen(vertical->Bounds())
                         .OffsetByCopy(-Window()->Frame().left, -Window()->Frame().top);
    });
  }

  // Starts openbox and waits until it manages the screen; "" once it runs.
  std::string StartWindowManager(const std::string &name) {
    if (!display_test::ProgramOnPath("openbox")) return "openbox is not installed";
    const std::string log = Artefact(name + ".log");
    if (!fManager.StartCommand({"openbox", "--sm-disable"}, log)) return "openbox does not start";
    const bool running = WaitUntil([] {
      return RunCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                 .output.find("window id") != std::string::npos;
    });
    return running ? std::string() : "openbox did not take the screen: " + ReadFile(log);
  }

  // Starts Main (its output in NAME.log) and waits until its contents show:
  // the tree view's colour in the window's middle, or at `inTreeView`
  // (window coordinates) for a window larger than the screen.
  void StartMain(const std::string &name, const BPoint *inTreeView = nullptr) {
    fLog = Artefact(name + ".log");
    fShotPath = Artefact(name + ".png");
    ASSERT_TRUE(fMain.Start(MAIN_PROGRAM, fLog));
    auto shown = [&] {
      if (inTreeView == nullptr) return main_on_screen::ContentsShown(fShot, fArea);
      return fShot.Pixel(fArea.left + int(inTreeView->x), fArea.top + int(inTreeView->y)) ==
             main_on_screen::kTreeViewColour;
    };
    ASSERT_TRUE(WaitUntil([&] {
      fWindow = display_test::FindVisibleWindowByClass(kProgramClass);
      return !fWindow.empty() && ReadClientArea(fWindow, &fArea) && TakeShot() && shown();
    })) << "Main showed no window; its log: "
        << ReadFile(fLog);
  }

  bool TakeShot() {
    return fShot.Take(fShotPath, display_test::XvfbServer::kScreenWidth,
                      display_test::XvfbServer::kScreenHeight);
  }
  bool Xdotool(const std::string &arguments) {
    return RunCommand("xdotool " + arguments).exitStatus == 0;
  }
  // Moves the pointer to a point of the window (window coordinates), then
  // does `then` (a click, say).
  bool PointAt(float x, float y, const std::string &then = "") {
    return Xdotool("mousemove " + std::to_string(fArea.left + int(x)) + " " +
                   std::to_string(fArea.top + int(y)) + (then.empty() ? "" : " " + then));
  }
  static BPoint Middle(BRect rect) {
    return BPoint(std::floor((rect.left + rect.right) / 2),
                  std::floor((rect.top + rect.bottom) / 2));
  }
  // Gives Main the keyboard (without a window manager nothing else does).
  bool Focus() {
    return Xdotool("windowactivate --sync " + fWindow +
                   " 2>/dev/null || xdotool windowfocus --sync " + fWindow);
  }

  // The pixels of a rectangle of the window (window coordinates) in the
  // last screenshot, as text, to compare two pictures of it.
  std::string Pixels(BRect rect) {
    std::string text;
    for (int y = int(rect.top); y <= int(rect.bottom); ++y)
      for (int x = int(rect.left); x <= int(rect.right); ++x)
        text += display_test::Describe(fShot.Pixel(fArea.left + x, fArea.top + y));
    return text;
  }

  // The smallest size in WM_NORMAL_HINTS, in pixels; false without one.
  bool ReadMinimumSizeHint(int *width, int *height) {
    const std::string hints = RunCommand("xprop -id " + fWindow + " WM_NORMAL_HINTS").output;
    const size_t at = hints.find("program specified minimum size: ");
    if (at == std::string::npos) return false;
    return std::sscanf(hints.c_str() + at, "program specified minimum size: %d by %d", width,
                       height) == 2;
  }

  display_test::XvfbServer fServer;
  display_test::ChildProcess fManager, fMain;
  std::string fLog, fShotPath, fWindow;
  Area fArea;
  display_test::Screenshot fShot;
  BRect fTreeView, fAddLots, fHorizontalBar, fVerticalBar;
  float fMinWidth = 0, fMinHeight = 0;
};

// Each test of the habits runs without and with a window manager.
class MainDesktopHabitsTest : public MainDesktopTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MainDesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (GetParam()) {
      const std::string why = StartWindowManager(Name("openbox"));
      if (!why.empty()) GTEST_SKIP() << why;
    }
  }
  std::string Name(const std::string &what) const {
    return "main-" + what + (GetParam() ? "-openbox" : "-bare");
  }
};

TEST_P(MainDesktopHabitsTest, TheWindowKeepsItsSmallestSizeHintedToTheManager) {
  ASSERT_NO_FATAL_FAILURE(StartMain(Name("minimum-size")));
  // The hint is the window's limit, in pixels (a Width() of N is N + 1).
  int hintWidth = 0, hintHeight = 0;
  ASSERT_TRUE(ReadMinimumSizeHint(&hintWidth, &hintHeight)) << "no minimum size hint";
  EXPECT_EQ(hintWidth, int(fMinWidth) + 1);
  EXPECT_EQ(hintHeight, int(fMinHeight) + 1);
  EXPECT_LT(hintWidth, fArea.Width());
  EXPECT_LT(hintHeight, fArea.Height());
  // Asked for 170 x 69, the window stops at (or comes back to) its smallest size.
  ASSERT_TRUE(Xdotool("windowsize " + fWindow + " 170 69"));
  EXPECT_TRUE(WaitUntil([&] {
    return ReadClientArea(fWindow, &fArea) && fArea.Width() == hintWidth &&
           fArea.Height() == hintHeight;
  })) << "the window is "
      << fArea.Width() << " x " << fArea.Height();
  // And it still shows its tree view there, above the horizontal bar.
  EXPECT_TRUE(WaitUntil([&] {
    return TakeShot() && fShot.Pixel(fArea.left + 5, fArea.bottom - int(B_H_SCROLL_BAR_HEIGHT) -
                                                         3) == main_on_screen::kTreeViewColour;
  }));
  // Every control is whole: its frame, in the same window at that size on
  // the memory display, lies inside the window, and the screen shows it as
  // the memory display draws it (all but the two fields, whose caret blinks).
  Locked([&] { Window()->ResizeTo(fMinWidth, fMinHeight); });
  ASSERT_TRUE(Settle());
  const BRect window(0, 0, hintWidth - 1, hintHeight - 1);
  for (const char *name :
       {"Key Type MenuBar", "Value Type MenuBar", "Count Text Control", "Add Button",
        "Delete Button", "Add Lots Button", "Test Speed Button", "Functionality Button",
        "Key Text Control", "Value Text Control", "AVLTreeView"}) {
    SCOPED_TRACE(name);
    const BRect frame = FrameInWindow(name);
    EXPECT_TRUE(window.Contains(frame)) << "cut off by the window's edge";
    const std::string which = name;
    if (which == "Key Text Control" || which == "Value Text Control" || which == "AVLTreeView") {
      continue;
    }
    int differing = 0;
    for (int y = int(frame.top) + 2; y <= int(frame.bottom) - 2; ++y) {
      for (int x = int(frame.left) + 2; x <= int(frame.right) - 2; ++x) {
        const uint32_t drawn = Display().Pixel(WindowId(), x, y);
        const display_test::Rgb expected{uint8_t(drawn >> 16), uint8_t(drawn >> 8), uint8_t(drawn)};
        differing += fShot.Pixel(fArea.left + x, fArea.top + y) == expected ? 0 : 1;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels unlike the memory display's";
  }
}

TEST_P(MainDesktopHabitsTest, ControlQQuitsAndControlWClosesTheWindow) {
  for (const char *key : {"ctrl+q", "ctrl+w"}) {
    SCOPED_TRACE(key);
    ASSERT_NO_FATAL_FAILURE(StartMain(Name(std::string("key-") + (key + 5))));
    ASSERT_TRUE(Focus());
    ASSERT_TRUE(Xdotool(std::string("key ") + key));
    EXPECT_EQ(fMain.WaitForExit(), 0) << "log: " << ReadFile(fLog);
  }
}

TEST_P(MainDesktopHabitsTest, ShiftWheelAndTheWheelOverTheHorizontalBarScrollSideways) {
  ASSERT_NO_FATAL_FAILURE(StartMain(Name("wheel")));
  // A dozen pairs from "Add Lots": a picture wider and taller than the view.
  const BPoint addLots = Middle(fAddLots), overTree = Middle(fTreeView),
               overBar = Middle(fHorizontalBar);
  ASSERT_TRUE(PointAt(addLots.x, addLots.y, "click 1"));
  snooze(6500000);
  ASSERT_TRUE(PointAt(addLots.x, addLots.y, "click 1"));
  snooze(700000);  // the last pulse's pair, if one was under way
  ASSERT_TRUE(PointAt(overTree.x, overTree.y));
  ASSERT_TRUE(TakeShot());
  const std::string horizontal = Pixels(fHorizontalBar), vertical = Pixels(fVerticalBar);

  // Shift+wheel down over the picture: the horizontal bar moves, the
  // vertical one does not.
  ASSERT_TRUE(Focus());  // Shift reaches the window that has the keyboard
  ASSERT_TRUE(Xdotool("keydown shift click 5 keyup shift"));
  ASSERT_TRUE(WaitUntil([&] { return TakeShot() && Pixels(fHorizontalBar) != horizontal; }))
      << "Shift+wheel did not scroll sideways";
  EXPECT_EQ(Pixels(fVerticalBar), vertical) << "Shift+wheel scrolled vertically";
  const std::string afterShift = Pixels(fHorizontalBar);

  // The plain wheel over the horizontal bar scrolls sideways too.
  ASSERT_TRUE(PointAt(overBar.x, overBar.y, "click 5"));
  ASSERT_TRUE(WaitUntil([&] { return TakeShot() && Pixels(fHorizontalBar) != afterShift; }))
      << "the wheel over the horizontal bar did not scroll";
  EXPECT_EQ(Pixels(fVerticalBar), vertical);

  // Without Shift over the picture it scrolls down.
  ASSERT_TRUE(PointAt(overTree.x, overTree.y, "click 5"));
  EXPECT_TRUE(WaitUntil([&] { return TakeShot() && Pixels(fVerticalBar) != vertical; }));
}

// The picture's pointer gestures in the real program: a plain click and a
// drag leave the fields as they were, a drag pans by the dragged distance,
// Control+click picks; then Tidy Layout (Ctrl+T) and Zoom to Fit fill the
// view both ways with the growing tree's plain boxes.
TEST_P(MainDesktopHabitsTest, DragsAndClicksLeaveTheFieldsAloneControlClickPicksTheFitFills) {
  ASSERT_NO_FATAL_FAILURE(StartMain(Name("gestures")));
  // Twenty pairs from "Add Lots": a picture wider than the view, too wide
  // for readable text at a uniform fit.
  const BPoint addLots = Middle(fAddLots);
  ASSERT_TRUE(PointAt(addLots.x, addLots.y, "click 1"));
  snooze(10500000);
  ASSERT_TRUE(PointAt(addLots.x, addLots.y, "click 1"));
  snooze(700000);
  // The two fields' wells (whose colour does not follow the drifting
  // background).
  BRect keyField = FrameInWindow("Key Text Control"),
        valueField = FrameInWindow("Value Text Control");
  Locked([&] {
    keyField.left += Window()->m_KeyViewPntr->Divider();
    valueField.left += Window()->m_ValueViewPntr->Divider();
  });
  keyField.InsetBy(3, 3);
  valueField.InsetBy(3, 3);
  const display_test::Rgb yellow{255, 255, 0};
  // A point inside a box of the tree view, in the last screenshot.
  auto findBox = [&](BPoint *where) {
    for (int y = int(fTreeView.top) + 20; y < int(fTreeView.bottom) - 20; ++y)
      for (int x = int(fTreeView.left) + 20; x < int(fTreeView.right) - 20; ++x)
        if (fShot.Pixel(fArea.left + x, fArea.top + y) == yellow &&
            fShot.Pixel(fArea.left + x + 10, fArea.top + y + 10) == yellow) {
          *where = BPoint(x + 10, y + 10);
          return true;
        }
    return false;
  };
  // The picture takes the focus first, so that every picture of the fields
  // below is taken with the same focus.
  ASSERT_TRUE(PointAt(fTreeView.left + 3, fTreeView.bottom - 3, "click 1"));
  snooze(300000);
  ASSERT_TRUE(TakeShot());
  const std::string fields = Pixels(keyField) + Pixels(valueField);
  BPoint box;
  ASSERT_TRUE(findBox(&box)) << "no box in the view";
  ASSERT_TRUE(PointAt(box.x, box.y, "click 1"));
  snooze(300000);
  ASSERT_TRUE(TakeShot());
  EXPECT_TRUE(Pixels(keyField) + Pixels(valueField) == fields)
      << "a plain click changed the fields";

  // A drag 120 pixels to the left: the picture moves with it, the fields
  // stay. (Pressed again at once, the press would be a double click.)
  snooze(800000);
  const BRect band(fTreeView.left + 2, Middle(fTreeView).y - 10, fTreeView.right - 2,
                   Middle(fTreeView).y + 10);
  auto bandAt = [&](float dx) {
    std::string text;
    for (int y = int(band.top); y <= int(band.bottom); ++y)
      for (int x = int(band.left); x <= int(band.right) - 120; ++x)
        text += display_test::Describe(fShot.Pixel(fArea.left + x + int(dx), fArea.top + y));
    return text;
  };
  const std::string before = bandAt(120);
  ASSERT_TRUE(PointAt(box.x, box.y, "mousedown 1"));
  ASSERT_TRUE(PointAt(box.x - 60, box.y, "sleep 0.1"));
  ASSERT_TRUE(PointAt(box.x - 120, box.y, "sleep 0.1 mouseup 1"));
  EXPECT_TRUE(WaitUntil([&] { return TakeShot() && bandAt(0) == before; }))
      << "the picture did not move by the dragged distance";
  EXPECT_TRUE(Pixels(keyField) + Pixels(valueField) == fields) << "a drag changed the fields";

  // Control+click: the box's pair in the fields.
  ASSERT_TRUE(findBox(&box));
  ASSERT_TRUE(PointAt(box.x, box.y, "keydown ctrl click 1 keyup ctrl"));
  EXPECT_TRUE(WaitUntil([&] {
    return TakeShot() && Pixels(keyField) + Pixels(valueField) != fields;
  })) << "Control+click did not pick the pair";

  // Tidy Layout and Zoom to Fit (the context menu's fourth entry): the
  // boxes' yellow and black reach across at least 80% of the view both ways.
  ASSERT_TRUE(Focus());
  ASSERT_TRUE(Xdotool("key ctrl+t"));
  ASSERT_TRUE(PointAt(fTreeView.left + 20, fTreeView.bottom - 20, "click 3"));
  ASSERT_TRUE(Xdotool("sleep 0.5 key Down Down Down Down Return"));
  const display_test::Rgb black{0, 0, 0};
  int left = 0, right = 0, top = 0, bottom = 0;
  const bool fills = WaitUntil([&] {
    if (!TakeShot()) return false;
    left = top = 1 << 20;
    right = bottom = -1;
    for (int y = int(fTreeView.top); y <= int(fTreeView.bottom); ++y)
      for (int x = int(fTreeView.left); x <= int(fTreeView.right); ++x) {
        const display_test::Rgb p = fShot.Pixel(fArea.left + x, fArea.top + y);
        if (!(p == yellow) && !(p == black)) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    return right - left + 1 >= 0.8 * fTreeView.Width() &&
           bottom - top + 1 >= 0.8 * fTreeView.Height();
  });
  EXPECT_TRUE(fills) << "the boxes span " << right - left + 1 << " x " << bottom - top + 1 << " of "
                     << fTreeView.Width() << " x " << fTreeView.Height();
}

// Closing the last window ends the program at once; how long that takes,
// from the close request to the process's end, is printed (a figure, not a
// limit: a loaded machine may be slow).
TEST_P(MainDesktopHabitsTest, ClosingTheWindowEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartMain(Name("close")));
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + fWindow).exitStatus, 0);
  const display_test::ProcessEnd end = fMain.WaitForEnd(std::chrono::seconds(20));
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - asked);
  ASSERT_TRUE(end.ended) << "Main still runs 20 s after its window was closed";
  EXPECT_FALSE(end.signalled) << "killed by signal " << end.code;
  EXPECT_EQ(end.code, 0) << "log: " << ReadFile(fLog);
  std::printf("Main exits %.1f ms after its window is asked to close (%s)\n", took.count() / 1000.0,
              GetParam() ? "openbox" : "no window manager");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, MainDesktopHabitsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &param) {
                           return param.param ? std::string("Openbox") : std::string("None");
                         });

// Follow Changes in the real program: after growth steps the green box of
// the last pair is inside the view; a Control+click on it and "Delete"
// delete that pair, and no box is green any more.
TEST_F(MainDesktopTest, FollowChangesKeepsTheNewBoxInSightAndAPickedPairIsDeleted) {
  ASSERT_NO_FATAL_FAILURE(StartMain("main-follow-changes"));
  const display_test::Rgb green{TreeViewMarks::kMarkedBoxColour.red,
                                TreeViewMarks::kMarkedBoxColour.green,
                                TreeViewMarks::kMarkedBoxColour.blue};
  // The green pixels of the tree view in the last screenshot, and one of
  // them (window coordinates).
  auto greenInView = [&](BPoint *one) {
    int count = 0;
    for (int y = int(fTreeView.top); y <= int(fTreeView.bottom); ++y)
      for (int x = int(fTreeView.left); x <= int(fTreeView.right); ++x)
        if (fShot.Pixel(fArea.left + x, fArea.top + y) == green) {
          if (count++ == 0 && one != nullptr) *one = BPoint(x, y);
        }
    return count;
  };
  ASSERT_TRUE(Focus());
  ASSERT_TRUE(Xdotool("key ctrl+l"));
  const BPoint addLots = Middle(fAddLots);
  ASSERT_TRUE(PointAt(addLots.x, addLots.y, "click 1"));
  snooze(6500000);  // a dozen pairs: a picture wider than the view
  ASSERT_TRUE(PointAt(addLots.x, addLots.y, "click 1"));
  snooze(700000);
  BPoint marked;
  ASSERT_TRUE(WaitUntil([&] { return TakeShot() && greenInView(&marked) > 1000; }))
      << "no green box in sight";
  // Control+click picks the pair (a plain click would only give the
  // picture the focus).
  ASSERT_TRUE(PointAt(marked.x + 8, marked.y + 8, "keydown ctrl click 1 keyup ctrl"));
  // The count's digits, inside the count field's well (whose colour does
  // not follow the drifting background).
  BRect digits = FrameInWindow("Count Text Control");
  Locked([&] { digits.left += Window()->m_CountViewPntr->Divider(); });
  digits.InsetBy(3, 3);
  ASSERT_TRUE(TakeShot());
  const std::string countBefore = Pixels(digits);
  const BRect deleteButton = FrameInWindow("Delete Button");
  ASSERT_TRUE(PointAt(Middle(deleteButton).x, Middle(deleteButton).y, "click 1"));
  EXPECT_TRUE(WaitUntil([&] { return TakeShot() && greenInView(nullptr) == 0; }))
      << "a box is still green after the Delete";
  // The picked pair was there to delete: the count changed.
  EXPECT_TRUE(WaitUntil([&] { return TakeShot() && Pixels(digits) != countBefore; }))
      << "the count did not change: the picked pair was not deleted";
}

// With Xft.dpi 192 in the screen's resources (as a desktop session sets it
// for a screen of twice the density), Main's text is twice as large and
// its whole layout with it: the window is as the same layout at twice the
// text scale on the memory display makes it, down to where the tree view
// starts below the strip, and at least its (larger) smallest size.
TEST_F(MainDesktopTest, AtXftDpi192TheFontAndTheLayoutAreTwiceAsLarge) {
  display_test::ChildProcess keeper;
  std::string error;
  ASSERT_TRUE(display_test::SetScreenResources("Xft.dpi: 192", &keeper,
                                               Artefact("main-dpi-192-keeper.log"), &error))
      << error;
  const BRect standardTree = fTreeView;
  ASSERT_NO_FATAL_FAILURE(ApplicationTest::TearDown());
  ASSERT_NO_FATAL_FAILURE(ApplicationTest::SetUp());
  Display().SetTextScale(2);
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  ASSERT_EQ(be_plain_font->Size(), 24);
  const BRect largerTree = FrameInWindow("AVLTreeView");
  float minWidth = 0, minHeight = 0;
  Locked([&] { Window()->GetSizeLimits(&minWidth, nullptr, &minHeight, nullptr); });
  ASSERT_GT(largerTree.top, 1.5f * standardTree.top);

  // Twice the text needs a wider window than this screen: look for the
  // tree view at its left end.
  const BPoint inTree(largerTree.left + 3, largerTree.top + 1);
  ASSERT_NO_FATAL_FAILURE(StartMain("main-dpi-192", &inTree));
  int hintWidth = 0, hintHeight = 0;
  ASSERT_TRUE(ReadMinimumSizeHint(&hintWidth, &hintHeight));
  EXPECT_EQ(hintWidth, int(minWidth) + 1);
  EXPECT_EQ(hintHeight, int(minHeight) + 1);
  // The window grows to its smallest size once it has learnt it, which may
  // come after its first frame.
  EXPECT_TRUE(WaitUntil([&] {
    return ReadClientArea(fWindow, &fArea) && fArea.Width() >= hintWidth &&
           fArea.Height() >= hintHeight && TakeShot();
  })) << "the window is "
      << fArea.Width() << " x " << fArea.Height() << ", smaller than " << hintWidth << " x "
      << hintHeight;
  // The tree view's colour starts where the larger layout puts the view.
  const int x = int(largerTree.left) + 3;
  auto treeAt = [&](float y) {
    return fShot.Pixel(fArea.left + x, fArea.top + int(y)) == main_on_screen::kTreeViewColour;
  };
  ASSERT_TRUE(treeAt(largerTree.top + 1)) << "no tree view below the larger strip";
  EXPECT_FALSE(treeAt(largerTree.top - 2)) << "the tree view starts higher";
  EXPECT_FALSE(treeAt(standardTree.top + 1)) << "the strip is as low as at 96 dpi";
}

// The primary selection both ways in the real program, against xclip: text
// selected in a field is what other programs paste, and a middle click in
// a field pastes what another program selected.
TEST_F(MainDesktopTest, ThePrimarySelectionGoesBothWays) {
  if (!display_test::ProgramOnPath("xclip")) GTEST_SKIP() << "xclip is not installed";
  ASSERT_NO_FATAL_FAILURE(StartMain("main-primary"));
  auto primary = [] { return RunCommand("xclip -o -selection primary 2>/dev/null").output; };
  // Where a field's text starts, a few pixels in (window coordinates).
  auto textStart = [&](const char *name, BTextControl *field) {
    const BRect frame = FrameInWindow(name);
    float divider = 0;
    Locked([&] { divider = field->Divider(); });
    return BPoint(frame.left + divider + 6, Middle(frame).y);
  };
  const BPoint key = textStart("Key Text Control", Window()->m_KeyViewPntr);
  const BPoint value = textStart("Value Text Control", Window()->m_ValueViewPntr);

  // A triple click selects the key field's text: xclip reads it.
  ASSERT_TRUE(PointAt(key.x, key.y, "click --repeat 3 --delay 80 1"));
  EXPECT_TRUE(WaitUntil([&] { return primary() == "Some Key"; }))
      << "the primary selection holds \"" << primary() << "\"";

  // Another program selects "4.25"; a middle click at the start of the
  // value field puts it there.
  const std::string offered = Artefact("main-primary-offered.txt");
  std::ofstream(offered) << "4.25";
  display_test::ChildProcess xclip;
  ASSERT_TRUE(xclip.StartCommand({"xclip", "-i", "-selection", "primary", "-quiet", offered},
                                 Artefact("main-primary-xclip.log")));
  ASSERT_TRUE(WaitUntil([&] { return primary() == "4.25"; })) << "xclip took no selection";
  ASSERT_TRUE(PointAt(value.x, value.y, "click 2"));
  // The value field's whole text, selected, shows what it holds now.
  snooze(300000);
  ASSERT_TRUE(PointAt(value.x, value.y, "click --repeat 3 --delay 80 1"));
  EXPECT_TRUE(WaitUntil([&] { return primary() == "4.25Some Value"; }))
      << "the primary selection holds \"" << primary() << "\"";
}

// WM_NAME has a standard type in a UTF-8 locale and without a locale, so
// that xdotool finds the window by its name.
TEST_F(MainDesktopTest, TheTitleIsAStringEveryToolReadsInEveryLocale) {
  for (const char *lang : {"C.UTF-8", ""}) {
    SCOPED_TRACE(std::string("LANG=") + lang);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    if (*lang != '\0') {
      setenv("LANG", lang, 1);
    } else {
      unsetenv("LANG");
    }
    ASSERT_NO_FATAL_FAILURE(StartMain(std::string("main-title-") + (*lang ? "utf8" : "none")));
    EXPECT_EQ(RunCommand("xprop -id " + fWindow + " WM_NAME").output,
              "WM_NAME(STRING) = \"" + std::string(kMainWindowTitle) + "\"\n");
    EXPECT_EQ(RunCommand("xprop -id " + fWindow + " _NET_WM_NAME").output,
              "_NET_WM_NAME(UTF8_STRING) = \"" + std::string(kMainWindowTitle) + "\"\n");
    const std::string found =
        RunCommand("xdotool search --name '^" + std::string(kMainWindowTitle) + "$'").output;
    EXPECT_NE(found.find(fWindow), std::string::npos) << "xdotool found: " << found;
    ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + fWindow).exitStatus, 0);
    EXPECT_EQ(fMain.WaitForExit(), 0);
  }
}

// No X server at DISPLAY, and no DISPLAY: one line naming the fault, and
// nothing else (no library's line about XDG_RUNTIME_DIR), status 1.
TEST_F(MainDesktopTest, ADisplayThatCannotBeOpenedIsToldInOneLine) {
  const std::string absent = ":" + std::to_string(7000 + (getpid() % 900));
  ASSERT_NE(RunCommand("xdpyinfo -display " + absent + " >/dev/null 2>&1").exitStatus, 0)
      << absent << " has a server";
  const struct {
    const char *what;
    const char *display;  // nullptr: unset
    std::string line;
  } kCases[] = {
      {"no server", absent.c_str(),
       "Main: cannot open a display: no X server answers at DISPLAY \"" + absent + "\"\n"},
      {"no DISPLAY", nullptr, "Main: cannot open a display: DISPLAY is not set\n"},
  };
  const std::string shown = getenv("DISPLAY");
  unsetenv("XDG_RUNTIME_DIR");
  for (const auto &Case : kCases) {
    SCOPED_TRACE(Case.what);
    if (Case.display != nullptr) {
      setenv("DISPLAY", Case.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    display_test::ChildProcess main;
    const std::string log =
        Artefact(std::string("main-no-display-") + (Case.display ? "server" : "variable") + ".log");
    ASSERT_TRUE(main.Start(MAIN_PROGRAM, log));
    EXPECT_EQ(main.WaitForExit(), 1);
    EXPECT_EQ(ReadFile(log), Case.line);
  }
  setenv("DISPLAY", shown.c_str(), 1);
}

// The X server goes away under the running program, ended (it closes its
// clients' connections) or killed (the system does): Main says so in one
// line and exits with status 1, whichever of its threads notices, and is
// not ended by a signal.
TEST_F(MainDesktopTest, LosingTheDisplayIsToldInOneLine) {
  // A desktop session gives its programs a runtime folder; without one, a
  // display library that looks for a Wayland server may say so on standard
  // error, which is not the program's line.
  char runtime[] = "/tmp/main-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  const struct {
    const char *name;
    int signal;
  } kEndings[] = {{"ended", SIGTERM}, {"killed", SIGKILL}};
  for (const auto &ending : kEndings) {
    SCOPED_TRACE(ending.name);
    if (ending.signal != kEndings[0].signal) {
      std::string error;
      ASSERT_TRUE(fServer.StartAsTheDisplay(&error)) << error;
    }
    ASSERT_NO_FATAL_FAILURE(StartMain(std::string("main-lost-display-") + ending.name));
    fServer.Stop(ending.signal);
    const display_test::ProcessEnd end = fMain.WaitForEnd(std::chrono::seconds(10));
    ASSERT_TRUE(end.ended) << "Main still runs";
    EXPECT_FALSE(end.signalled) << "Main was ended by signal " << end.code;
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(ReadFile(fLog), "Main: lost the connection to the display\n");
  }
  unsetenv("XDG_RUNTIME_DIR");
  rmdir(runtime);
}

}  // namespace
}  // namespace application_test
