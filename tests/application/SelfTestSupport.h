// Helpers of the self tests' tests: starting a self test with a click that
// does not wait for the window (it stays busy until the test ends),
// answering its alerts one by one, looking at the tree picture, replaying the
// program's shuffle, and catching standard output in a pipe.
#ifndef TESTS_APPLICATION_SELF_TEST_SUPPORT_H
#define TESTS_APPLICATION_SELF_TEST_SUPPORT_H

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "application/SelfTestMessages.h"
#include "library/AVLDupTreeTesting.h"
#include "tests/application/ApplicationTestSupport.h"

namespace application_test {

constexpr int kFunctionalityPairs = 1023;
constexpr int kSpeedOperations = 1048576;
constexpr const char *kFunctionalityButton = "Functionality Button";
constexpr const char *kSpeedButton = "Test Speed Button";

// The order the functionality test adds its keys in when the C library's
// generator is at `seed`'s start: entry i is the key added at step i.
inline std::vector<int> ReferenceShuffle(unsigned Seed, int DrawsBefore = 0) {
  srand(Seed);
  for (int i = 0; i < DrawsBefore; i++) rand();
  std::vector<int> Keys(kFunctionalityPairs);
  for (int i = 0; i < kFunctionalityPairs; i++) Keys[i] = i;
  for (int i = 0; i < kFunctionalityPairs; i++)
    std::swap(Keys[i], Keys[rand() % kFunctionalityPairs]);
  return Keys;
}

// Standard output redirected into a pipe for the fixture's lifetime, so that
// a test reads what the program wrote, line by line, as it was written.
class StdoutPipe {
 public:
  StdoutPipe() {
    fflush(stdout);
    if (pipe(fEnds) != 0) return;
    fSaved = dup(STDOUT_FILENO);
    dup2(fEnds[1], STDOUT_FILENO);
  }
  ~StdoutPipe() {
    fflush(stdout);
    if (fSaved >= 0) {
      dup2(fSaved, STDOUT_FILENO);
      close(fSaved);
    }
    if (fEnds[0] >= 0) close(fEnds[0]);
    if (fEnds[1] >= 0) close(fEnds[1]);
  }
  bool Ready() const { return fSaved >= 0; }

  // The next line without its newline; false when none is complete within
  // the time limit.
  bool ReadLine(std::string *Line, bigtime_t Limit = kTimeout) {
    const bigtime_t Deadline = system_time() + Limit;
    for (;;) {
      const size_t End = fPending.find('\n');
      if (End != std::string::npos) {
        *Line = fPending.substr(0, End);
        fPending.erase(0, End + 1);
        return true;
      }
      const bigtime_t Left = std::max<bigtime_t>(0, Deadline - system_time());
      pollfd Wait = {fEnds[0], POLLIN, 0};
      if (poll(&Wait, 1, static_cast<int>(Left / 1000)) <= 0) {
        if (Left == 0) return false;
        continue;
      }
      char Buffer[512];
      const ssize_t Got = read(fEnds[0], Buffer, sizeof(Buffer));
      if (Got <= 0) return false;
      fPending.append(Buffer, static_cast<size_t>(Got));
    }
  }

 private:
  int fEnds[2] = {-1, -1};
  int fSaved = -1;
  std::string fPending;
};

class SelfTestTest : public ApplicationTest {
 protected:
  void TearDown() override {
#ifdef AVL_FAULT_INJECTION
    AVLDupTestSetAllocationCountdown(0);
    AVLDupTestSetLostAddCountdown(0);
#endif
    ApplicationTest::TearDown();
  }

  // Clicks a button of the main window and returns at once: the command it
  // sends keeps the window busy until the self test has ended.
  void ClickAndGo(const char *ButtonName) {
    BRect Frame = FrameInWindow(ButtonName);
    ASSERT_TRUE(Frame.IsValid()) << "no view named " << ButtonName;
    const float X = std::floor((Frame.left + Frame.right) / 2);
    const float Y = std::floor((Frame.top + Frame.bottom) / 2);
    Display().InjectMouseMoved(WindowId(), X, Y);
    Display().InjectMouseDown(WindowId(), X, Y);
    Display().InjectMouseUp(WindowId(), X, Y);
  }

  // Runs the functionality test and answers each of its alerts until the
  // window is idle again; the alerts' texts, in order.
  // WhileUp, if given, is called while each alert is up, before it is
  // answered.
  std::vector<std::string> RunFunctionalityTest(const std::function<void()> &WhileUp = {}) {
    std::vector<std::string> Texts;
    ClickAndGo(kFunctionalityButton);
    // The window is idle again once sync messages posted after the click's
    // command get through; until then every alert that comes is the test's.
    std::atomic<bool> Idle{false};
    std::thread Waiter([&] { Idle = Settle(); });
    while (!Idle.load()) {
      AlertSeen Alert;
      if (!WaitFor([&] { return Idle.load() || AlertShown(); })) break;
      if (Idle.load()) break;
      if (WhileUp) WhileUp();
      if (!AnswerAlert(&Alert)) break;
      EXPECT_EQ(Alert.title, kAlertTitle);
      EXPECT_EQ(Alert.type, B_STOP_ALERT);
      EXPECT_EQ(Alert.buttons, std::vector<std::string>{"Acknowledge"});
      Texts.push_back(Alert.text);
    }
    Waiter.join();
    EXPECT_TRUE(Idle.load()) << "the window did not become idle after the test";
    EXPECT_FALSE(AlertShown());
    return Texts;
  }

  // Adds a pair through the window's fields and "Add" button.
  void AddPair(const std::string &Key, const std::string &Value) {
    ASSERT_NO_FATAL_FAILURE(TypeInto("Key Text Control", Key));
    ASSERT_NO_FATAL_FAILURE(TypeInto("Value Text Control", Value));
    ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  }

  // Pixels of the boxes' yellow within the tree view's area of the last
  // frame (the window idle, its frame presented).
  int64_t BoxPixels() {
    return BoxPixelsIn(FrameInWindow("AVLTreeView"));
  }

  // The same in a given area of the last frame presented; needs no lock, so
  // it also sees what the window draws while it waits on an alert.
  int64_t BoxPixelsIn(const BRect &Frame) {
    std::vector<uint32_t> Pixels;
    int32_t Width = 0, Height = 0;
    if (!Display().CopyFrame(WindowId(), &Pixels, &Width, &Height)) return -1;
    int64_t Count = 0;
    for (int32_t y = std::max<int32_t>(0, Frame.top); y <= Frame.bottom && y < Height; ++y)
      for (int32_t x = std::max<int32_t>(0, Frame.left); x <= Frame.right && x < Width; ++x)
        Count += Pixels[size_t(y) * Width + x] == Argb(255, 255, 0);
    return Count;
  }

  // Waits until the window has presented what it shows now.
  void WaitForRedraw() {
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Display().WaitForNextFrame(WindowId(), kTimeout));
  }

  int32 LaidOutLevels() {
    int32 Levels = -1;
    Locked([&] { Levels = Window()->m_AVLTreeViewPntr->m_NumberOfLevels; });
    return Levels;
  }

  // The test tree left in the window: its name and both type menus.
  void ExpectInt32TreeNamed(const char *Name) {
    Locked([&] {
      ASSERT_NE(g_TheTree, nullptr);
      EXPECT_STREQ(AVLDupGetTreeName(g_TheTree), Name);
      EXPECT_EQ(g_TypeForKeys, B_INT32_TYPE);
      EXPECT_EQ(g_TypeForValues, B_INT32_TYPE);
    });
    EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_INT32_TYPE");
    EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_INT32_TYPE");
  }
};

}  // namespace application_test

#endif  // TESTS_APPLICATION_SELF_TEST_SUPPORT_H
