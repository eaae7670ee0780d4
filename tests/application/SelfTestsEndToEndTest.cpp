// The two self tests end to end: the real program Main on a private Xvfb
// server, its buttons clicked and its alerts answered with Enter through
// xdotool, its standard output read from a pipe as it is written, and its
// exit status checked after its window is closed.
//
// Where the buttons are is learnt from the same window built on the memory
// display in this process: both lay the window out from the same fonts.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <sstream>

#include "tests/application/ApplicationTestSupport.h"
#include "tests/application/MainOnScreen.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

extern char **environ;

namespace application_test {
namespace {

using display_test::RunCommand;
using display_test::WaitUntil;

constexpr const char *kProgramClass = "application/x-vnd.torvelin.AVLTest";
// A million operations of each kind take long in a sanitizer build.
constexpr auto kPhaseLimit = std::chrono::milliseconds(120000);

// The program as a child process: standard output into a pipe this test
// reads, standard error into a log file. Killed if still running at the end.
class ProgramProcess {
 public:
  ~ProgramProcess() {
    if (fPid > 0) {
      kill(fPid, SIGKILL);
      waitpid(fPid, nullptr, 0);
    }
    if (fOutput >= 0) close(fOutput);
  }

  bool Start(const std::string &LogPath) {
    int Ends[2];
    if (pipe(Ends) != 0) return false;
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Ends[0]);
    posix_spawn_file_actions_addclose(&Actions, Ends[1]);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, LogPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char *Argv[] = {const_cast<char *>(MAIN_PROGRAM), nullptr};
    const int Result = posix_spawn(&fPid, MAIN_PROGRAM, &Actions, nullptr, Argv, environ);
    posix_spawn_file_actions_destroy(&Actions);
    close(Ends[1]);
    fOutput = Ends[0];
    if (Result != 0) fPid = -1;
    return Result == 0;
  }

  // The next complete line of standard output, without its newline, if
  // one is there now: nothing is waited for.
  bool LineWritten(std::string *Line) {
    Drain();
    const size_t End = fPending.find('\n');
    if (End == std::string::npos) return false;
    *Line = fPending.substr(0, End);
    fPending.erase(0, End + 1);
    return true;
  }

  // Everything written after the last line taken, once the program ended.
  std::string RestOfOutput() {
    Drain();
    return fPending;
  }

  // Its exit status once it has ended; -1 on a signal or when it does not
  // end in time.
  int WaitForExit() {
    int Status = 0;
    if (!WaitUntil([&] { return waitpid(fPid, &Status, WNOHANG) == fPid; })) return -1;
    fPid = -1;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  }

 private:
  // Takes in what the pipe holds now.
  void Drain() {
    for (;;) {
      pollfd Ready = {fOutput, POLLIN, 0};
      if (poll(&Ready, 1, 0) <= 0) return;
      char Buffer[512];
      const ssize_t Got = read(fOutput, Buffer, sizeof(Buffer));
      if (Got <= 0) return;
      fPending.append(Buffer, static_cast<size_t>(Got));
    }
  }

  pid_t fPid = -1;
  int fOutput = -1;
  std::string fPending;
};

class SelfTestsEndToEnd : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    if (!display_test::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string Error;
    ASSERT_TRUE(fServer.Start(&Error)) << Error;
    setenv("DISPLAY", fServer.DisplayName().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }

  // Learns the layout from the window on the memory display, then starts
  // Main and waits until its main window shows its contents.
  void StartMain() {
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
    fAdd = FrameInWindow("Add Button");
    fSpeed = FrameInWindow("Test Speed Button");
    fFunctionality = FrameInWindow("Functionality Button");
    fTreeView = FrameInWindow("AVLTreeView");
    ASSERT_TRUE(fAdd.IsValid() && fSpeed.IsValid() && fFunctionality.IsValid() &&
                fTreeView.IsValid());
    fLog = std::string(DISPLAY_TEST_ARTEFACTS) + "/selftests-main.log";
    ASSERT_TRUE(fProgram.Start(fLog));
    ASSERT_TRUE(WaitUntil([&] {
      fMain = display_test::FindVisibleWindowByClass(kProgramClass);
      return !fMain.empty();
    })) << "Main showed no window; its log: "
        << ReadLog();
    ASSERT_TRUE(WaitUntil([&] {
      return TakeScreenshot() && main_on_screen::ContentsShown(fShot, fArea);
    })) << "Main's window shows no contents";
  }

  // A picture of the screen, and where the main window is on it.
  bool TakeScreenshot() {
    return main_on_screen::ReadWindowArea(fMain, &fArea) &&
           fShot.Take(std::string(DISPLAY_TEST_ARTEFACTS) + "/selftests-main.png",
                      display_test::XvfbServer::kScreenWidth,
                      display_test::XvfbServer::kScreenHeight);
  }

  std::string ReadLog() { return RunCommand("cat '" + fLog + "'").output; }

  bool ClickMiddleOf(const BRect &Frame) {
    const int X = static_cast<int>((Frame.left + Frame.right) / 2);
    const int Y = static_cast<int>((Frame.top + Frame.bottom) / 2);
    return RunCommand("xdotool mousemove --window " + fMain + " " + std::to_string(X) + " " +
                      std::to_string(Y) + " click 1")
               .exitStatus == 0;
  }

  // The program's visible window other than the main one (its alert);
  // empty if there is none.
  std::string AlertWindow() {
    std::istringstream Ids(RunCommand(std::string("xdotool search --onlyvisible --class '") +
                                      kProgramClass + "' 2>/dev/null")
                               .output);
    std::string Id;
    while (std::getline(Ids, Id))
      if (Id != fMain) return Id;
    return std::string();
  }

  // Waits for an alert, checks its title and returns its window id.
  std::string WaitForAlertWindow(std::chrono::milliseconds Limit) {
    std::string Alert;
    if (!WaitUntil([&] { return !(Alert = AlertWindow()).empty(); }, Limit)) return Alert;
    EXPECT_EQ(RunCommand("xdotool getwindowname " + Alert).output, std::string(kAlertTitle) + "\n");
    return Alert;
  }

  // Presses Enter in the alert, as a person does, and waits until it goes.
  bool AnswerWithEnter(const std::string &Alert) {
    if (RunCommand("xdotool windowfocus --sync " + Alert + " key Return").exitStatus != 0)
      return false;
    return WaitUntil([&] { return AlertWindow() != Alert; });
  }

  // Pixels of the tree boxes' yellow in the tree view, on the screen now.
  int BoxPixelsOnScreen() {
    if (!TakeScreenshot()) return -1;
    int Count = 0;
    for (int y = static_cast<int>(fTreeView.top); y <= static_cast<int>(fTreeView.bottom); ++y)
      for (int x = static_cast<int>(fTreeView.left); x <= static_cast<int>(fTreeView.right); ++x)
        Count += fShot.Pixel(fArea.left + x, fArea.top + y) == display_test::Rgb{255, 255, 0};
    return Count;
  }

  int CloseAndWait() {
    if (RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + fMain).exitStatus != 0) return -1;
    return fProgram.WaitForExit();
  }

  display_test::XvfbServer fServer;
  ProgramProcess fProgram;
  std::string fLog, fMain;
  BRect fAdd, fSpeed, fFunctionality, fTreeView;
  display_test::Screenshot fShot;
  main_on_screen::Area fArea;
};

TEST_F(SelfTestsEndToEnd, BothButtonsRunTheirTestsAndTheProgramExitsCleanlyAfterwards) {
  ASSERT_NO_FATAL_FAILURE(StartMain());
  // A pair of the fields' own texts, drawn as a box.
  ASSERT_TRUE(ClickMiddleOf(fAdd));
  ASSERT_TRUE(WaitUntil([&] { return BoxPixelsOnScreen() > 0; })) << "the added pair is not drawn";

  // "Functionality": one alert, then an empty picture.
  ASSERT_TRUE(ClickMiddleOf(fFunctionality));
  const std::string Verdict = WaitForAlertWindow(kPhaseLimit);
  ASSERT_FALSE(Verdict.empty()) << "no alert from the functionality test";
  ASSERT_TRUE(AnswerWithEnter(Verdict));
  EXPECT_TRUE(WaitUntil([&] { return BoxPixelsOnScreen() == 0; })) << "the picture is not empty";
  std::string Line;
  EXPECT_FALSE(fProgram.LineWritten(&Line)) << "the functionality test wrote: " << Line;

  // "Test Speed": each alert comes with its line already on standard
  // output. Had the functionality test shown a second alert, the first
  // alert seen here would have none.
  ASSERT_TRUE(ClickMiddleOf(fSpeed));
  for (const char *Phase : {"Add", "Iteration", "Search", "Delete"}) {
    SCOPED_TRACE(Phase);
    const std::string Alert = WaitForAlertWindow(kPhaseLimit);
    ASSERT_FALSE(Alert.empty()) << "no alert";
    ASSERT_TRUE(fProgram.LineWritten(&Line)) << "the line is not out while its alert is up";
    EXPECT_TRUE(std::regex_match(Line, std::regex(std::string("Elapsed time: \\S+ seconds\\.  "
                                                              "\\S+ seconds per ") +
                                                  Phase + " operation\\.")))
        << Line;
    ASSERT_TRUE(AnswerWithEnter(Alert)) << "Enter did not answer the alert";
  }
  EXPECT_TRUE(WaitUntil([&] { return BoxPixelsOnScreen() == 0; })) << "the picture is not empty";

  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadLog();
  EXPECT_EQ(fProgram.RestOfOutput(), "") << "standard output holds more than the four lines";
}

}  // namespace
}  // namespace application_test
