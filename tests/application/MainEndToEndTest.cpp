// The real program Main on a private Xvfb server, driven with xdotool as a
// person would: its window's title and size, pairs typed and added with
// Enter and with "Add", "Delete", a pick in a type menu, "Add Lots" started
// and stopped, the horizontal scroll bar, and the exit status after the
// window is closed. The pictures are read from screenshots.
//
// Where the controls are, and the boxes' size, are learnt from the same
// window built on the memory display in this process: both lay the window
// out from the same fonts. Where the boxes go is computed here from the
// counts of boxes per level.

#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/application/ApplicationTestSupport.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace application_test {
namespace {

using display_test::Rgb;
using display_test::RunCommand;
using display_test::WaitUntil;

constexpr const char *kProgramClass = "application/x-vnd.torvelin.AVLTest";
const Rgb kBoxYellow{255, 255, 0};
constexpr float kVerticalGap = 15;  // G, between levels

// A box of the picture in the tree view's coordinates.
struct BoxPlace {
  float left, top;
};

class MainEndToEndTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    if (!display_test::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(fServer.StartAsTheDisplay(&error)) << error;
    ASSERT_NO_FATAL_FAILURE(LearnLayout());
  }

  // The frames of the controls and the boxes' size, from the window on the
  // memory display.
  void LearnLayout() {
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
    for (const char *name : {"Key Text Control", "Value Text Control", "Add Button",
                             "Delete Button", "Add Lots Button", "Key Type MenuBar",
                             "Count Text Control", "AVLTreeView"}) {
      fFrames[name] = FrameInWindow(name);
      ASSERT_TRUE(fFrames[name].IsValid()) << name;
    }
    Locked([&] {
      fBoxWidth = Window()->m_AVLTreeViewPntr->m_BoxPixelWidth;
      fBoxHeight = Window()->m_AVLTreeViewPntr->m_BoxPixelHeight;
      const rgb_color colour = Window()->m_AVLTreeViewPntr->ViewColor();
      fTreeColour = Rgb{colour.red, colour.green, colour.blue};
      auto *count = dynamic_cast<BTextControl *>(Window()->FindView("Count Text Control"));
      if (count != nullptr) fCountDivider = count->Divider();
    });
    ASSERT_GT(fCountDivider, 0);
    ASSERT_GT(fBoxWidth, 20);
    ASSERT_GT(fBoxHeight, 10);
  }

  // Starts Main and waits until its window shows its contents (the tree
  // view's colour where the tree view is).
  void StartMain() {
    fLog = std::string(DISPLAY_TEST_ARTEFACTS) + "/main-end-to-end.log";
    ASSERT_TRUE(fProgram.Start(MAIN_PROGRAM, fLog));
    ASSERT_TRUE(WaitUntil([&] {
      fMain = display_test::FindVisibleWindowByClass(kProgramClass);
      return !fMain.empty();
    })) << "Main showed no window; its log: " << ReadLog();
    const std::string shell = RunCommand("xdotool getwindowgeometry --shell " + fMain).output;
    fLeft = ShellNumber(shell, "X");
    fTop = ShellNumber(shell, "Y");
    fWidth = ShellNumber(shell, "WIDTH");
    fHeight = ShellNumber(shell, "HEIGHT");
    const BRect tree = fFrames["AVLTreeView"];
    ASSERT_TRUE(WaitUntil([&] {
      return TakeShot() && fShot.Pixel(fLeft + int(tree.right) - 3, fTop + int(tree.bottom) - 3) ==
                               fTreeColour;
    })) << "the window's contents are not shown";
  }

  // A value of xdotool's "--shell" output, NAME=value lines; -1 if absent.
  static int ShellNumber(const std::string &shell, const std::string &name) {
    std::istringstream lines(shell);
    std::string line;
    while (std::getline(lines, line))
      if (line.rfind(name + "=", 0) == 0) return std::stoi(line.substr(name.size() + 1));
    return -1;
  }

  std::string ReadLog() { return RunCommand("cat '" + fLog + "'").output; }

  // The picture of the screen now, kept as <test name>.png.
  std::string ShotPath() const {
    return std::string(DISPLAY_TEST_ARTEFACTS) + "/" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
  }

  bool TakeShot() {
    return fShot.Take(ShotPath(),
                      display_test::XvfbServer::kScreenWidth,
                      display_test::XvfbServer::kScreenHeight);
  }

  bool XdoTool(const std::string &arguments) {
    return RunCommand("xdotool " + arguments).exitStatus == 0;
  }

  bool ClickAt(int x, int y) {
    return XdoTool("mousemove --window " + fMain + " " + std::to_string(x) + " " +
                   std::to_string(y) + " click 1");
  }

  bool ClickMiddleOf(const char *name) {
    const BRect frame = fFrames[name];
    return ClickAt(int((frame.left + frame.right) / 2), int((frame.top + frame.bottom) / 2));
  }

  // Clicks into a field, selects all of its text and types `text` over it.
  void TypeInto(const char *name, const std::string &text) {
    const BRect frame = fFrames[name];
    ASSERT_TRUE(ClickAt(int(frame.right) - 4, int((frame.top + frame.bottom) / 2)));
    ASSERT_TRUE(XdoTool("key ctrl+a"));
    ASSERT_TRUE(XdoTool("type '" + text + "'"));
  }

  void TypePair(const std::string &key, const std::string &value) {
    ASSERT_NO_FATAL_FAILURE(TypeInto("Key Text Control", key));
    ASSERT_NO_FATAL_FAILURE(TypeInto("Value Text Control", value));
  }

  // The places of the boxes of a picture whose levels hold `counts` boxes:
  // the widest level sets the picture's width, and each level's boxes are
  // centred in equal cells of that width.
  std::vector<BoxPlace> Places(const std::vector<int> &counts) const {
    int largest = 0;
    for (int count : counts) largest = std::max(largest, count);
    const float width = largest * (fBoxWidth + 10);
    std::vector<BoxPlace> places;
    for (size_t level = 0; level < counts.size(); ++level) {
      const float gap = (width - counts[level] * fBoxWidth) / counts[level];
      for (int i = 0; i < counts[level]; ++i)
        places.push_back({gap / 2 + i * (fBoxWidth + gap),
                          kVerticalGap / 2 + level * (fBoxHeight + kVerticalGap)});
    }
    return places;
  }

  // True when, in the last screenshot, the tree view shows yellow inside
  // every one of `places` and nowhere else.
  bool ShowsBoxesAt(const std::vector<BoxPlace> &places, std::string *why) {
    const BRect tree = fFrames["AVLTreeView"];
    auto screenX = [&](float x) { return fLeft + int(tree.left) + int(x); };
    auto screenY = [&](float y) { return fTop + int(tree.top) + int(y); };
    for (const BoxPlace &box : places) {
      // Near the right-hand corners, away from the texts.
      const int right = screenX(box.left + fBoxWidth - 8);
      if (fShot.Pixel(right, screenY(box.top + 4)) != kBoxYellow ||
          fShot.Pixel(right, screenY(box.top + fBoxHeight - 5)) != kBoxYellow) {
        *why = "no box at " + std::to_string(box.left) + ", " + std::to_string(box.top);
        return false;
      }
    }
    for (int y = int(tree.top); y <= int(tree.bottom); ++y) {
      for (int x = int(tree.left); x <= int(tree.right); ++x) {
        if (fShot.Pixel(fLeft + x, fTop + y) != kBoxYellow) continue;
        const float viewX = x - tree.left, viewY = y - tree.top;
        bool inside = false;
        for (const BoxPlace &box : places)
          inside |= viewX >= box.left - 1 && viewX <= box.left + fBoxWidth + 1 &&
                    viewY >= box.top - 1 && viewY <= box.top + fBoxHeight + 1;
        if (!inside) {
          *why = "yellow outside every box at " + std::to_string(x - int(tree.left)) + ", " +
                 std::to_string(y - int(tree.top)) + " of the tree view";
          return false;
        }
      }
    }
    return true;
  }

  // Waits until the picture is the one of `counts` boxes per level.
  void ExpectPicture(const std::vector<int> &counts) {
    std::string why = "no screenshot";
    EXPECT_TRUE(WaitUntil([&] { return TakeShot() && ShowsBoxesAt(Places(counts), &why); }))
        << why << " (see " << ShotPath() << ")";
  }

  // The left edges (in the tree view's x) of the boxes of `level` seen in
  // the last shot, read along the row just inside their top edges. The dot
  // where a box's link line ends cuts that row for a few pixels; boxes are
  // at least 10 pixels apart.
  std::vector<int> BoxStartsOnLevel(int level) {
    const BRect tree = fFrames["AVLTreeView"];
    const int y = fTop + int(tree.top) +
                  int(kVerticalGap / 2 + level * (fBoxHeight + kVerticalGap) + 3);
    constexpr int kLargestCut = 8;
    std::vector<int> starts;
    int lastYellow = -1000;
    for (int x = int(tree.left); x <= int(tree.right); ++x) {
      if (fShot.Pixel(fLeft + x, y) != kBoxYellow) continue;
      if (x - lastYellow > kLargestCut) starts.push_back(x - int(tree.left));
      lastYellow = x;
    }
    return starts;
  }

  // The pixels of the count field's text, right of its label, in the last
  // shot (the label's background follows the window's changing colour).
  std::vector<Rgb> CountDigits() {
    const BRect frame = fFrames["Count Text Control"];
    std::vector<Rgb> pixels;
    for (int y = int(frame.top) + 3; y <= int(frame.bottom) - 3; ++y)
      for (int x = int(frame.left + fCountDivider) + 3; x <= int(frame.right) - 3; ++x)
        pixels.push_back(fShot.Pixel(fLeft + x, fTop + y));
    return pixels;
  }

  int CloseAndWait() {
    if (RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + fMain).exitStatus != 0) return -1;
    return fProgram.WaitForExit();
  }

  display_test::XvfbServer fServer;
  display_test::ChildProcess fProgram;
  display_test::Screenshot fShot;
  std::string fLog, fMain;
  std::map<std::string, BRect> fFrames;
  float fBoxWidth = 0, fBoxHeight = 0, fCountDivider = 0;
  Rgb fTreeColour;
  int fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
};

TEST_F(MainEndToEndTest, TheCommandsChangeThePictureAsTheTreeChanges) {
  ASSERT_NO_FATAL_FAILURE(StartMain());
  EXPECT_EQ(RunCommand("xdotool getwindowname " + fMain).output,
            "AVL Duplicates Tree Demo by Torvelin\n");
  EXPECT_EQ(fWidth, 571);
  EXPECT_EQ(fHeight, 271);
  ExpectPicture({});

  // Enter in the value field presses "Add".
  ASSERT_NO_FATAL_FAILURE(TypePair("2", "20"));
  ASSERT_TRUE(XdoTool("key Return"));
  ExpectPicture({1});

  // The button; the smaller key goes below on the left.
  ASSERT_NO_FATAL_FAILURE(TypePair("1", "10"));
  ASSERT_TRUE(ClickMiddleOf("Add Button"));
  ExpectPicture({1, 1});
  ASSERT_NO_FATAL_FAILURE(TypePair("3", "30"));
  ASSERT_TRUE(ClickMiddleOf("Add Button"));
  ExpectPicture({1, 2});

  ASSERT_NO_FATAL_FAILURE(TypePair("1", "10"));
  ASSERT_TRUE(ClickMiddleOf("Delete Button"));
  ExpectPicture({1, 1});

  // A pick in the key type menu: the last item, B_STRING_TYPE, of the menu
  // that opens in a window of its own. The tree is emptied and a string key
  // is taken.
  ASSERT_TRUE(ClickMiddleOf("Key Type MenuBar"));
  std::string menu;
  ASSERT_TRUE(WaitUntil([&] {
    const std::string ids =
        RunCommand(std::string("xdotool search --onlyvisible --class '") + kProgramClass + "'")
            .output;
    std::istringstream lines(ids);
    std::string id;
    while (std::getline(lines, id))
      if (id != fMain) menu = id;
    return !menu.empty();
  })) << "the menu did not open";
  const std::string menuShell = RunCommand("xdotool getwindowgeometry --shell " + menu).output;
  ASSERT_TRUE(XdoTool("mousemove --window " + menu + " 40 " +
                      std::to_string(ShellNumber(menuShell, "HEIGHT") - 8) + " click 1"));
  ExpectPicture({});
  ASSERT_NO_FATAL_FAILURE(TypePair("pear", "5"));
  ASSERT_TRUE(XdoTool("key Return"));
  ExpectPicture({1});

  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadLog();
}

TEST_F(MainEndToEndTest, AddLotsGrowsThePictureUntilPressedAgainAndTheScrollBarScrollsIt) {
  ASSERT_NO_FATAL_FAILURE(StartMain());
  ASSERT_TRUE(ClickMiddleOf("Add Lots Button"));
  // One pair per pulse: the third level fills once seven pairs are in, and
  // four boxes side by side are wider than the window.
  ASSERT_TRUE(WaitUntil([&] { return TakeShot() && BoxStartsOnLevel(2).size() >= 4; },
                        std::chrono::milliseconds(60000)))
      << "the picture did not grow to three full levels; log: " << ReadLog();

  // A second press stops the growth: once it has been handled, pulses (two
  // a second) add nothing more, and the count stays as it is.
  ASSERT_TRUE(ClickMiddleOf("Add Lots Button"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ASSERT_TRUE(TakeShot());
  const std::vector<Rgb> stopped = CountDigits();
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  ASSERT_TRUE(TakeShot());
  EXPECT_TRUE(CountDigits() == stopped) << "the count still changes";

  // The horizontal scroll bar's right arrow moves the picture to the left.
  const std::vector<int> before = BoxStartsOnLevel(2);
  ASSERT_FALSE(before.empty());
  const BRect tree = fFrames["AVLTreeView"];
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ClickAt(int(tree.right) - 6, int(tree.bottom) + 8));
  std::vector<int> after;
  EXPECT_TRUE(WaitUntil([&] {
    if (!TakeShot()) return false;
    after = BoxStartsOnLevel(2);
    return !after.empty() && after.front() < before.front();
  })) << "the picture did not scroll";

  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadLog();
}

TEST_F(MainEndToEndTest, ClosingTheWindowWhileTheTreeGrowsEndsTheProgramWithStatus0) {
  ASSERT_NO_FATAL_FAILURE(StartMain());
  ASSERT_TRUE(ClickMiddleOf("Add Lots Button"));
  ASSERT_TRUE(WaitUntil([&] { return TakeShot() && !BoxStartsOnLevel(1).empty(); },
                        std::chrono::milliseconds(30000)))
      << "the tree did not grow; log: " << ReadLog();
  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadLog();
}

}  // namespace
}  // namespace application_test
