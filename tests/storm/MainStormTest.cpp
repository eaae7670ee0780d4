// The real program under a storm of random input on a private Xvfb server:
// thousands of clicks, drags, wheel turns, key presses and typed texts over
// its window, its menus and its alerts, with automatic growth running part
// of the time. Afterwards every alert and menu is answered, the window must
// still redraw, and closing it must end the program with status 0 and no
// sanitizer report in its output.
//
// STORM_EVENTS sets the number of events (default 3000); STORM_SEED replays
// a storm (the seed is printed).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/application/ApplicationTestSupport.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"
#include "tests/storm/StormScript.h"

namespace {

using display_test::ChildProcess;
using display_test::RunCommand;
using display_test::Screenshot;
using display_test::WaitUntil;
using display_test::XvfbServer;

constexpr const char *kProgramClass = "application/x-vnd.torvelin.AVLTest";
constexpr int kEventsPerBatch = 100;

// The controls a storm aims at, by view name.
const char *const kControls[] = {"Key Type MenuBar",     "Value Type MenuBar", "Add Button",
                                 "Delete Button",        "Add Lots Button",    "Test Speed Button",
                                 "Functionality Button", "Key Text Control",   "Value Text Control",
                                 "Count Text Control",   "AVLTreeView"};

std::string ArtefactPath(const std::string &name) {
  return std::string(STORM_TEST_ARTEFACTS) + "/" + name;
}

std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int EnvironmentNumber(const char *name, int fallback) {
  const char *text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// True while the process runs (a zombie has ended).
bool Running(pid_t pid) {
  if (pid <= 0 || kill(pid, 0) != 0) return false;
  std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

bool WindowGeometry(const std::string &window, Geometry *geometry) {
  auto result = RunCommand("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
  if (result.exitStatus != 0) return false;
  for (const std::string &line : Lines(result.output)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (name == "X") geometry->x = value;
    if (name == "Y") geometry->y = value;
    if (name == "WIDTH") geometry->width = value;
    if (name == "HEIGHT") geometry->height = value;
  }
  return geometry->width > 0 && geometry->height > 0;
}

class MainStormTest : public application_test::ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    if (!XvfbServer::Installed() || !display_test::ProgramOnPath("xdotool"))
      GTEST_SKIP() << "needs Xvfb and xdotool";
    std::string error;
    ASSERT_TRUE(server_.Start(&error)) << error;
    setenv("DISPLAY", server_.DisplayName().c_str(), 1);
    // The program inherits the sanitizer settings, with the one suppression
    // for the read inside SDL that the storm's typing sets off.
    const char *options = std::getenv("ASAN_OPTIONS");
    std::string withSuppressions = options != nullptr ? std::string(options) + ":" : "";
    setenv("ASAN_OPTIONS", (withSuppressions + "suppressions=" + SDL_SUPPRESSIONS).c_str(), 1);
  }

  // The centres of the window's controls, in window coordinates, measured
  // by laying the window out on the memory display with the same fonts.
  std::vector<BRect> ControlFrames() {
    StartWithoutLoop();
    std::vector<BRect> frames;
    for (const char *name : kControls) frames.push_back(FrameInWindow(name));
    return frames;
  }

  // Dismisses every window of the program but the main one (alerts, open
  // menus) until none has been up for a second; false if they keep coming.
  bool AnswerEverythingOpen() {
    int quietChecks = 0;
    for (int round = 0; round < 600 && quietChecks < 4; ++round) {
      bool sawOther = false;
      auto found = RunCommand(std::string("xdotool search --onlyvisible --class '") +
                              kProgramClass + "' 2>/dev/null");
      for (const std::string &window : Lines(found.output)) {
        if (window == window_) continue;
        sawOther = true;
        RunCommand("xdotool windowfocus " + window + " key " +
                   (round % 3 == 2 ? "Escape" : "Return") + " 2>/dev/null");
      }
      if (!sawOther) RunCommand("xdotool windowfocus " + window_ + " key Escape 2>/dev/null");
      quietChecks = sawOther ? 0 : quietChecks + 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return quietChecks >= 4;
  }

  // The window redraws: its colour-cycling background changes between
  // pictures taken a little more than a pulse apart.
  bool StillRedraws(int x, int y) {
    Screenshot first, later;
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (!first.Take(ArtefactPath("storm-before.png"), XvfbServer::kScreenWidth,
                      XvfbServer::kScreenHeight))
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1200));
      if (!later.Take(ArtefactPath("storm-after.png"), XvfbServer::kScreenWidth,
                      XvfbServer::kScreenHeight))
        return false;
      if (!(first.Pixel(x, y) == later.Pixel(x, y))) return true;
    }
    return false;
  }

  XvfbServer server_;
  ChildProcess program_;
  std::string window_;
};

TEST_F(MainStormTest, StaysAliveAndRedrawsAndQuitsCleanly) {
  const int events = EnvironmentNumber("STORM_EVENTS", 3000);
  const uint32_t seed = static_cast<uint32_t>(
      EnvironmentNumber("STORM_SEED", static_cast<int>(std::random_device{}())));
  std::printf("storm seed %u (set STORM_SEED=%u to replay), %d events\n", seed, seed, events);
  RecordProperty("seed", std::to_string(seed));

  const std::vector<BRect> frames = ControlFrames();
  const std::string log = ArtefactPath("storm-main.log");
  ASSERT_TRUE(program_.Start(MAIN_PROGRAM, log));
  ASSERT_TRUE(WaitUntil([&] {
    window_ = display_test::FindVisibleWindowByClass(kProgramClass);
    return !window_.empty();
  })) << ReadAll(log);
  Geometry window;
  ASSERT_TRUE(WindowGeometry(window_, &window));

  std::vector<std::pair<int, int>> aims;
  for (const BRect &frame : frames)
    aims.emplace_back(window.x + static_cast<int>((frame.left + frame.right) / 2),
                      window.y + static_cast<int>((frame.top + frame.bottom) / 2));
  const BRect &addLots = frames[4];
  const std::pair<int, int> addLotsCentre = aims[4];

  storm::StormScript storm(seed, {window.x, window.y, window.width, window.height}, aims,
                           ArtefactPath("storm-text-"));
  const std::string script = ArtefactPath("storm-batch.xdo");
  const int batches = (events + kEventsPerBatch - 1) / kEventsPerBatch;
  int growthToggles = 0;
  for (int batch = 0; batch < batches; ++batch) {
    std::string commands;
    // Growth runs part of the time: the storm's own clicks toggle it too.
    if (batch % 8 == 1) {
      commands += "mousemove " + std::to_string(addLotsCentre.first) + " " +
                  std::to_string(addLotsCentre.second) + "\nclick 1\n";
      ++growthToggles;
    }
    commands += storm.NextBatch(std::min(kEventsPerBatch, events - batch * kEventsPerBatch));
    std::ofstream(script) << commands;
    RunCommand("xdotool - < " + script + " >/dev/null 2>&1");
    if (!Running(program_.Pid())) {
      const int status = program_.WaitForExit();
      FAIL() << "the program ended during batch " << batch << " (seed " << seed << "), "
             << (status < 0 ? std::string("killed by a signal")
                            : "exit status " + std::to_string(status))
             << "\n"
             << ReadAll(log);
    }
  }
  const storm::StormCounts &counts = storm.Counts();
  std::printf(
      "storm: %d events: %d clicks, %d drags, %d wheel turns, %d keys, %d texts "
      "(%ld bytes typed), %d growth toggles\n",
      counts.Total(), counts.clicks, counts.drags, counts.wheels, counts.keys, counts.texts,
      counts.typedCharacters, growthToggles);
  EXPECT_EQ(counts.Total(), events);

  EXPECT_TRUE(AnswerEverythingOpen()) << "alerts kept opening (seed " << seed << ")";
  ASSERT_TRUE(Running(program_.Pid())) << ReadAll(log);
  // A background point beside the "Add Lots" button, in no control.
  EXPECT_TRUE(StillRedraws(window.x + static_cast<int>(addLots.right) + 1,
                           window.y + static_cast<int>(addLots.top) + 1))
      << "the window no longer redraws (seed " << seed << ")";

  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window_).exitStatus, 0);
  EXPECT_EQ(program_.WaitForExit(), 0) << ReadAll(log);
  const std::string output = ReadAll(log);
  EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
  EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
}

}  // namespace
