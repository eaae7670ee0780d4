// The real program Main started on a private Xvfb server under a table of
// limits on its address space (RLIMIT_AS) and on its threads (RLIMIT_NPROC,
// as a user of its own, since the limit does not bind the superuser).
// Whatever the limit, Main either starts (its window shows its contents,
// and a polite close ends it with status 0 and nothing written) or ends at
// once with its one out-of-memory line and status 1. It is never killed by
// a signal, and a limit it starts under never refuses it once raised.
// Each test prints its table of outcomes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/application/MainOnScreen.h"
#include "tests/application/MainOnXvfbTest.h"
#include "tests/application/SpareUserId.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

constexpr const char *kWindowClass = "application/x-vnd.torvelin.AVLTest";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers' shadow memory needs no limit
#else
constexpr bool kSanitized = false;
#endif

enum class Outcome {
  kStarted,    // showed its contents, status 0 after a polite close, nothing written
  kRefused,    // status 1 with one out-of-memory line
  kNotLoaded,  // the loader could not map the libraries: none of Main ran
  kWrong,      // anything else: a signal, another status, other output
};

struct StartUp {
  Outcome outcome = Outcome::kWrong;
  std::string description;
};

// One row of a table: its name and the command that runs Main under it.
struct Limit {
  std::string name;
  std::vector<std::string> command;
};

std::string ReadFile(const std::string &path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The first line that is not empty.
std::string FirstLine(const std::string &text) {
  const size_t start = text.find_first_not_of('\n');
  if (start == std::string::npos) return std::string();
  return text.substr(start, text.find('\n', start) - start);
}

bool IsOutOfMemoryLine(const std::string &written) {
  const std::string prefix = "Main: out of memory";
  return written.rfind(prefix, 0) == 0 && written.find('\n') == written.size() - 1;
}

class MainStartUpLimitsTest : public main_on_screen::MainOnXvfbTest {
 protected:
  // The tests may run at once: each keeps its screenshot and log apart.
  MainStartUpLimitsTest(const char *screenshotName, const char *logName)
      : MainOnXvfbTest(screenshotName), logName_(logName) {}

  void SetUp() override {
    if (!display_test::ProgramOnPath("prlimit")) GTEST_SKIP() << "prlimit is not installed";
    MainOnXvfbTest::SetUp();
    if (kSanitized) {
      // The leak checker's summary of its suppressions is not Main's output.
      const char *options = getenv("LSAN_OPTIONS");
      const std::string quiet = options != nullptr ? std::string(options) + ":" : std::string();
      setenv("LSAN_OPTIONS", (quiet + "print_suppressions=0").c_str(), 1);
    }
  }

  // Runs Main under each limit, prints the table and checks each outcome,
  // the last row's (the loosest limit) being a start.
  void RunTable(const char *title, const std::vector<Limit> &limits) {
    std::vector<StartUp> runs;
    for (const Limit &limit : limits) runs.push_back(StartAndClose(limit.command));
    std::printf("%s\n", title);
    for (size_t i = 0; i < limits.size(); ++i)
      std::printf("  %-12s %s\n", limits[i].name.c_str(), runs[i].description.c_str());
    bool started = false;
    for (size_t i = 0; i < limits.size(); ++i) {
      SCOPED_TRACE(limits[i].name);
      EXPECT_NE(runs[i].outcome, Outcome::kWrong) << runs[i].description;
      EXPECT_FALSE(started && runs[i].outcome != Outcome::kStarted)
          << "started under a tighter limit, yet " << runs[i].description;
      started = started || runs[i].outcome == Outcome::kStarted;
    }
    EXPECT_EQ(runs.back().outcome, Outcome::kStarted) << runs.back().description;
  }

  // Starts the command; once Main shows its contents, asks its window to
  // close as a window manager's close box would. Says how it ended.
  StartUp StartAndClose(const std::vector<std::string> &command) {
    const std::string log = Output(logName_);
    display_test::ChildProcess program;
    if (!program.StartCommand(command, log)) return {Outcome::kWrong, "could not be run"};
    display_test::ProcessEnd end;
    const std::string window = display_test::WaitForWindowOrEnd(program, kWindowClass, &end, 30s);
    bool contents = false;
    if (!window.empty()) {
      main_on_screen::Area area;
      contents = display_test::WaitUntil([&] {
        return main_on_screen::ReadWindowArea(window, &area) && TakeScreenshot() &&
               main_on_screen::ContentsShown(shot_, area);
      });
      display_test::RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window + " 2>/dev/null");
    }
    if (!end.ended) end = program.WaitForEnd(30s);
    return Classify(end, contents, ReadFile(log));
  }

  static StartUp Classify(const display_test::ProcessEnd &end, bool contents,
                          const std::string &written) {
    if (!end.ended) return {Outcome::kWrong, "did not end"};
    if (end.signalled) {
      return {Outcome::kWrong,
              "killed by signal " + std::to_string(end.code) + ": " + FirstLine(written)};
    }
    if (end.code == 0 && contents && written.empty()) return {Outcome::kStarted, "starts"};
    if (end.code == 1 && IsOutOfMemoryLine(written))
      return {Outcome::kRefused, "status 1: " + FirstLine(written)};
    if (end.code == 127 &&
        written.find("error while loading shared libraries") != std::string::npos)
      return {Outcome::kNotLoaded, "not loaded (the loader cannot map the libraries)"};
    return {Outcome::kWrong, "status " + std::to_string(end.code) +
                                 (contents ? "" : " without its contents shown") + ": " +
                                 FirstLine(written)};
  }

 private:
  const char *logName_;
};

class MainStartUpAddressSpaceLimits : public MainStartUpLimitsTest {
 protected:
  MainStartUpAddressSpaceLimits()
      : MainStartUpLimitsTest("StartUpAddressSpaceLimits-screen.png",
                              "StartUpAddressSpaceLimits.log") {}
};

class MainStartUpThreadLimits : public MainStartUpLimitsTest {
 protected:
  MainStartUpThreadLimits()
      : MainStartUpLimitsTest("StartUpThreadLimits-screen.png", "StartUpThreadLimits.log") {}
};

TEST_F(MainStartUpAddressSpaceLimits, UnderEachLimitMainStartsOrSaysItIsOutOfMemory) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
  std::vector<Limit> limits;
  // Every 8 MiB where the check's verdict turns on this machine (near
  // 100 MiB), then further apart.
  for (int mebibytes : {32, 64, 72, 80, 88, 96, 104, 112, 120, 128, 150, 200, 260, 300, 400, 600}) {
    limits.push_back(
        {std::to_string(mebibytes) + " MiB",
         {"prlimit", "--as=" + std::to_string(mebibytes * 1024LL * 1024), MAIN_PROGRAM}});
  }
  limits.push_back({"unlimited", {MAIN_PROGRAM}});
  RunTable("address space", limits);
}

// The limit counts every process and thread of the user: as the superuser,
// Main runs as a user id of its own, so that its own threads alone count;
// as another user, that user's other processes count too, and Main is
// refused sooner.
TEST_F(MainStartUpThreadLimits, UnderEachLimitMainStartsOrSaysItIsOutOfMemory) {
  std::vector<std::string> asUser;
  if (geteuid() == 0) {
    if (!display_test::ProgramOnPath("setpriv")) GTEST_SKIP() << "setpriv is not installed";
    const std::string id = std::to_string(application_test::SpareUserId());
    asUser = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
  }
  std::vector<Limit> limits;
  for (int threads = 1; threads <= 8; ++threads) {
    std::vector<std::string> command = asUser;
    command.insert(command.end(), {"prlimit", "--nproc=" + std::to_string(threads), MAIN_PROGRAM});
    limits.push_back({std::to_string(threads), command});
  }
  std::vector<std::string> unlimited = asUser;
  unlimited.push_back(MAIN_PROGRAM);
  limits.push_back({"unlimited", unlimited});
  RunTable(geteuid() == 0 ? "threads (RLIMIT_NPROC, a user of its own)"
                          : "threads (RLIMIT_NPROC, this user)",
           limits);
}

}  // namespace
