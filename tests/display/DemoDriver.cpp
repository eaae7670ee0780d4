/*
 * Acts on the demo through command-line tools and judges the result from its log file and from
 * pictures of the whole screen. SetUp() brings up the display, then StartDemo() fills log_,
 * shotName_ and window_, which the clicks, log waits and CloseAndWait() depend on. WaitForScreen()
 * refreshes shot_, and the pixel readers look at that stored picture, so what they return is as
 * old as the last capture. Since the demo reacts in its own time, results are polled for with
 * WaitUntil().
 */
#include "tests/display/DemoDriver.h"

#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace display_test {

std::string ArtefactPath(const std::string &name) {
  return std::string(DISPLAY_TEST_ARTEFACTS) + "/" + name;
}

// Reads up to the first NUL byte, which for a text log means the whole file. A file that cannot be
// opened gives "", so a wait on a log simply polls again.
std::string ReadAll(const std::string &path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text, '\0');
  return text;
}

// Rounded down to a whole pixel: edges 10 and 85 give 47, not 47.5.
BPoint Middle(BRect rect) {
  return BPoint(std::floor((rect.left + rect.right) / 2), std::floor((rect.top + rect.bottom) / 2));
}

void DemoTest::SetUp() {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  std::string error;
  ASSERT_TRUE(server_.StartAsTheDisplay(&error)) << error;
}

void DemoTest::StartDemo(const std::string &name) {
  log_ = ArtefactPath(name + ".log");
  shotName_ = name + ".png";
  ASSERT_TRUE(demo_.Start(PLATFORM_DEMO_PROGRAM, log_));
  ASSERT_TRUE(WaitUntil([&] {
    window_ = FindVisibleWindowByClass(kDemoClass);
    return !window_.empty();
  })) << "no window of class "
      << kDemoClass << "; log: " << ReadAll(log_);
}

// -1 also stands for a close command that failed, so a comparison with 0 covers that case too.
int DemoTest::CloseAndWait() {
  if (RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window_).exitStatus != 0) return -1;
  return demo_.WaitForExit();
}

std::string DemoTest::StartWindowManager(const std::string &name) {
  if (!ProgramOnPath("openbox")) return "openbox is not installed";
  const std::string log = ArtefactPath(name + ".log");
  if (!windowManager_.StartCommand({"openbox", "--sm-disable"}, log))
    return "openbox does not start";
  // A manager announces itself with a check window named on the root.
  const bool running = WaitUntil([] {
    // Until the property exists xprop prints a message without "window id", so the poll goes on.
    return RunCommand("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
               .output.find("window id") != std::string::npos;
  });
  return running ? std::string() : "openbox did not take the screen; its log: " + ReadAll(log);
}

bool DemoTest::WaitForScreen(const std::function<bool()> &condition, const std::string &png) {
  return WaitUntil([&] {
    // Each poll overwrites the same file, and `condition` runs only after a successful capture, so
    // it can read shot_.
    return shot_.Take(ArtefactPath(png.empty() ? shotName_ : png), XvfbServer::kScreenWidth,
                      XvfbServer::kScreenHeight) &&
           condition();
  });
}

bool DemoTest::WaitForLog(const std::string &text) {
  return WaitUntil([&] { return ReadAll(log_).find(text) != std::string::npos; });
}

// Holds while the window's content sits at (kWindowLeft, kWindowTop): window pixel (20, 30) is
// read at screen (120, 130).
Rgb DemoTest::WindowPixel(float x, float y) const {
  return shot_.Pixel(kWindowLeft + static_cast<int>(x), kWindowTop + static_cast<int>(y));
}

int DemoTest::WindowInkOtherThan(const Rgb &background, BRect rect) const {
  // The + 1 takes in the right and bottom edges: left 10 and right 19 become 110 and 120, ten
  // columns.
  return shot_.CountOtherThan(background, kWindowLeft + static_cast<int>(rect.left),
                              kWindowTop + static_cast<int>(rect.top),
                              kWindowLeft + static_cast<int>(rect.right) + 1,
                              kWindowTop + static_cast<int>(rect.bottom) + 1);
}

// Three bytes a pixel, so two readings of one rectangle can be compared as strings to detect any
// change.
std::string DemoTest::WindowPixels(BRect rect) const {
  std::string pixels;
  for (int y = static_cast<int>(rect.top); y <= static_cast<int>(rect.bottom); ++y) {
    for (int x = static_cast<int>(rect.left); x <= static_cast<int>(rect.right); ++x) {
      const Rgb pixel = WindowPixel(x, y);
      pixels += static_cast<char>(pixel.red);
      pixels += static_cast<char>(pixel.green);
      pixels += static_cast<char>(pixel.blue);
    }
  }
  return pixels;
}

bool DemoTest::Xdotool(const std::string &arguments) {
  return RunCommand("xdotool " + arguments + " >/dev/null 2>&1").exitStatus == 0;
}

bool DemoTest::ClickInWindow(float x, float y, int button) {
  // xdotool adds the window's position itself, so clicks don't rely on kWindowLeft and kWindowTop
  // as the pixel readers do.
  return Xdotool("mousemove --window " + window_ + " " + std::to_string(static_cast<int>(x)) + " " +
                 std::to_string(static_cast<int>(y)) + " click " + std::to_string(button));
}

// The windows' titles are UTF-8 properties, which Debian's xdotool cannot
// search by name: the demo's windows are found by class, then compared by
// their names.
std::string DemoTest::FindWindowNamed(const std::string &title) {
  CommandResult found = RunCommand(std::string("xdotool search --onlyvisible --class '") +
                                   kDemoClass + "' 2>/dev/null");
  std::istringstream ids(found.output);
  std::string id;
  while (std::getline(ids, id)) {
    const std::string name = RunCommand("xdotool getwindowname " + id + " 2>/dev/null").output;
    // The tool ends the name with a newline, which the comparison includes.
    if (name == title + "\n") return id;
  }
  return std::string();
}

bool DemoTest::GetGeometry(const std::string &window, WindowGeometry *geometry) {
  CommandResult result = RunCommand("xdotool getwindowgeometry --shell " + window + " 2>/dev/null");
  if (result.exitStatus != 0) return false;
  std::istringstream lines(result.output);
  std::string line;
  int found = 0;
  while (std::getline(lines, line)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    int *field = key == "X"        ? &geometry->x
                 : key == "Y"      ? &geometry->y
                 : key == "WIDTH"  ? &geometry->width
                 : key == "HEIGHT" ? &geometry->height
                                   : nullptr;
    // Lines with other keys, such as the window's id, are skipped and not counted.
    if (field == nullptr) continue;
    *field = std::atoi(line.c_str() + equals + 1);
    ++found;
  }
  return found == 4;
}

}  // namespace display_test
