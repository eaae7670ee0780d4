// The real Main on a private Xvfb server, without and with a window manager
// (openbox): Ctrl+O opens the file panel; a folder the program cannot read
// says so in the panel; Backspace goes up; a folder named in Arabic is
// entered by typing its name and Enter, and a file named in Arabic opened
// the same way, its tree then drawn in the window; Escape closes a panel and
// changes nothing.
//
// Tests run as root read every folder: then the program runs as nobody.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/application/MainOnScreen.h"
#include "tests/application/MainOnXvfbTest.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using display_test::Rgb;
using display_test::RunCommand;
using main_on_screen::Area;

constexpr const char *kWindowClass = "application/x-vnd.torvelin.AVLTest";
const Rgb kBoxYellow{255, 255, 0};

class FilePanelEndToEndTest : public main_on_screen::MainOnXvfbTest,
                              public testing::WithParamInterface<bool> {
 protected:
  FilePanelEndToEndTest()
      : MainOnXvfbTest(GetParam() ? "FilePanel-openbox-screen.png" : "FilePanel-screen.png") {}

  void SetUp() override {
    MainOnXvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string pattern = (fs::temp_directory_path() / "panel-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    chmod(folder_.c_str(), 0755);
    fs::create_directory(folder_ + "/مجلد");
    chmod((folder_ + "/مجلد").c_str(), 0755);
    std::ofstream(folder_ + "/مجلد/شجرة.avlpairs")
        << "AVLDupTree pairs 1 key B_STRING_TYPE value B_INT32_TYPE\nب\t2\nأ\t1\nج\t3\n";
    fs::create_directory(folder_ + "/locked");
    std::ofstream(folder_ + "/locked/hidden.avlpairs") << "x";
    chmod((folder_ + "/locked").c_str(), 0);
    if (GetParam()) {
      if (!display_test::ProgramOnPath("openbox")) GTEST_SKIP() << "openbox is not installed";
      ASSERT_TRUE(
          manager_.StartCommand({"openbox", "--sm-disable"}, Output("FilePanel-openbox.log")));
      ASSERT_TRUE(display_test::WaitUntil([] {
        return RunCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                   .output.find("window id") != std::string::npos;
      })) << "openbox did not take the screen";
    }
  }
  void TearDown() override {
    if (!folder_.empty()) {
      chmod((folder_ + "/locked").c_str(), 0755);
      std::error_code ignored;
      fs::remove_all(folder_, ignored);
    }
  }

  // The visible window titled exactly `title`; empty if none.
  std::string WindowNamed(const std::string &title) {
    auto found = RunCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null");
    if (found.exitStatus != 0) return std::string();
    return found.output.substr(0, found.output.find('\n'));
  }
  bool WaitForWindowNamed(const std::string &title, std::string *window) {
    return display_test::WaitUntil([&] { return !(*window = WindowNamed(title)).empty(); });
  }
  bool WaitForNoWindowNamed(const std::string &title) {
    return display_test::WaitUntil([&] { return WindowNamed(title).empty(); });
  }
  // Types UTF-8 text into the focused window.
  bool Type(const std::string &text) { return Xdotool("type --delay 30 '" + text + "'"); }
  int CountInArea(const Area &area, const std::function<bool(const Rgb &)> &wanted) {
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y)
      for (int x = area.left; x <= area.right; ++x) count += wanted(shot_.Pixel(x, y));
    return count;
  }
  int CountInArea(const Area &area, const Rgb &colour) {
    return CountInArea(area, [&](const Rgb &pixel) { return pixel == colour; });
  }
  // The dark red of the panel's text for a folder it cannot read, and its
  // antialiased shades.
  static bool Reddish(const Rgb &pixel) {
    return pixel.red > pixel.green + 60 && pixel.red > pixel.blue + 60;
  }
  bool ShowsBoxes(int atLeast) {
    Area window;
    return main_on_screen::ReadWindowArea(window_, &window) && TakeScreenshot() &&
           CountInArea(window, kBoxYellow) >= atLeast;
  }

  std::string folder_;
  display_test::ChildProcess manager_;
};

TEST_P(FilePanelEndToEndTest, OpenAFolderTypeANameEnterEscapeAnUnreadableFolderAndArabicNames) {
  const std::string log = Output(GetParam() ? "FilePanel-openbox.main.log" : "FilePanel.main.log");
  std::vector<std::string> command = {MAIN_PROGRAM};
  if (geteuid() == 0) {
    if (!display_test::ProgramOnPath("setpriv")) GTEST_SKIP() << "running as root without setpriv";
    command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", MAIN_PROGRAM};
  }
  ASSERT_TRUE(program_.StartCommand(command, log));
  ASSERT_TRUE(display_test::WaitUntil([&] {
    window_ = display_test::FindVisibleWindowByClass(kWindowClass);
    return !window_.empty();
  })) << "Main shows no window";
  ASSERT_TRUE(Xdotool("windowfocus --sync " + window_));
  ASSERT_TRUE(Xdotool("sleep 0.3 key ctrl+o"));

  // The panel, its name field focused: the locked folder by its path.
  std::string panel;
  ASSERT_TRUE(WaitForWindowNamed("Open Pairs", &panel)) << "no file panel";
  ASSERT_TRUE(Xdotool("sleep 0.3"));
  ASSERT_TRUE(Type(folder_ + "/locked"));
  ASSERT_TRUE(Xdotool("key Return"));
  Area area;
  ASSERT_TRUE(display_test::WaitUntil([&] {
    return main_on_screen::ReadWindowArea(panel, &area) && TakeScreenshot() &&
           CountInArea(area, Reddish) > 50;
  })) << "the panel does not say that the folder cannot be read";

  // Backspace in the empty field: up, where the Arabic folder is entered
  // by its name and the Arabic file opened by its name.
  ASSERT_TRUE(Xdotool("key BackSpace sleep 0.3"));
  ASSERT_TRUE(Type("مجلد"));
  ASSERT_TRUE(Xdotool("key Return sleep 0.5"));
  ASSERT_TRUE(Type("شجرة.avlpairs"));
  ASSERT_TRUE(Xdotool("key Return"));
  ASSERT_TRUE(WaitForNoWindowNamed("Open Pairs")) << "the panel stays open";
  ASSERT_TRUE(display_test::WaitUntil([&] { return ShowsBoxes(3 * 1000); }))
      << "the file's three pairs are not drawn";

  // Ctrl+O again: the question (the tree is not empty), Enter for "Open",
  // the panel, and Escape: nothing changes.
  ASSERT_TRUE(Xdotool("windowfocus --sync " + window_ + " sleep 0.3 key ctrl+o"));
  std::string question;
  ASSERT_TRUE(WaitForWindowNamed("Open Pairs", &question)) << "no question";
  ASSERT_TRUE(Xdotool("sleep 0.3 key Return"));
  ASSERT_TRUE(display_test::WaitUntil([&] {
    std::string now = WindowNamed("Open Pairs");
    return !now.empty() && now != question;
  })) << "no panel after the question";
  ASSERT_TRUE(Xdotool("sleep 0.3 key Escape"));
  ASSERT_TRUE(WaitForNoWindowNamed("Open Pairs")) << "Escape does not close the panel";
  EXPECT_TRUE(ShowsBoxes(3 * 1000));
  EXPECT_EQ(RunCommand("import -window root '" +
                       Output(GetParam() ? "FilePanel-openbox.png" : "FilePanel.png") + "'")
                .exitStatus,
            0);

  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window_).exitStatus, 0);
  EXPECT_EQ(program_.WaitForExit(), 0) << RunCommand("cat '" + log + "'").output;
}

// Main FILE, as the desktop entry starts it for a file: the file's tree is
// in the window from the start; a file that does not read is told in an
// alert.
TEST_P(FilePanelEndToEndTest, AFileGivenOnTheCommandLineIsOpenedAtStart) {
  if (GetParam()) GTEST_SKIP() << "the same with a window manager";
  const std::string log = Output("FileAtStart.main.log");
  ASSERT_TRUE(program_.StartCommand({MAIN_PROGRAM, folder_ + "/مجلد/شجرة.avlpairs"}, log));
  ASSERT_TRUE(display_test::WaitUntil([&] {
    window_ = display_test::FindVisibleWindowByClass(kWindowClass);
    return !window_.empty();
  })) << "Main shows no window";
  EXPECT_TRUE(display_test::WaitUntil([&] { return ShowsBoxes(3 * 1000); }))
      << "the file's three pairs are not drawn";
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window_).exitStatus, 0);
  EXPECT_EQ(program_.WaitForExit(), 0) << RunCommand("cat '" + log + "'").output;

  display_test::ChildProcess faulty;
  ASSERT_TRUE(faulty.StartCommand({MAIN_PROGRAM, folder_ + "/none.avlpairs"}, log));
  std::string alert;
  EXPECT_TRUE(WaitForWindowNamed("Error Message", &alert)) << "no alert for a missing file";
  ASSERT_TRUE(Xdotool("sleep 0.3 windowfocus --sync " + alert + " key Return"));
  ASSERT_TRUE(WaitForNoWindowNamed("Error Message"));
  window_ = display_test::FindVisibleWindowByClass(kWindowClass);
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window_).exitStatus, 0);
  EXPECT_EQ(faulty.WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, FilePanelEndToEndTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                           return info.param ? "Openbox" : "NoManager";
                         });

}  // namespace
