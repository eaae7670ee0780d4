// Start-up and shut-down of the program: each failure of ReadyToRun() and
// of InitializeContents() is told once and ends the program (or, for a
// temporary control, leaves its metric at 0); closing the main window ends
// the program while growth runs, while an alert is up and with a large
// tree.

#include "ApplicationTestSupport.h"
#include "NothrowAllocationFailure.h"
#include "application/MessageCodes.h"
#include "library/AVLDupTreeTesting.h"
#include "platform/app/ToolkitTesting.h"

namespace application_test {
namespace {

const char *const kCannotBuild =
    "InitializeContents() is unable to initialise the window contents (creating buttons etc).";

class StartAndQuitTest : public ApplicationTest {
 protected:
  void TearDown() override {
    FailNothrowAllocation(0);
#ifdef AVL_FAULT_INJECTION
    AVLDupTestSetAllocationCountdown(0);
    toolkit_testing::FailThreadStart(0);
    toolkit_testing::FailWindowOpen(0);
#endif
    ApplicationTest::TearDown();
  }
  // Starts the program, expects one alert with this text before it ends
  // by itself.
  void ExpectStartToFailWith(const char *text) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    AlertSeen alert;
    ASSERT_TRUE(AnswerAlert(&alert));
    EXPECT_EQ(alert.text, text);
    EXPECT_TRUE(WaitForProgramEnd());
    EXPECT_EQ(g_TheTree, nullptr);  // main() freed what there was
  }
};

#ifdef AVL_FAULT_INJECTION
TEST_F(StartAndQuitTest, WithoutMemoryForTheTreeTheAlertIsAllAndTheProgramEnds) {
  AVLDupTestSetAllocationCountdown(1);
  ASSERT_NO_FATAL_FAILURE(ExpectStartToFailWith("Unable to allocate the empty tree."));
  EXPECT_EQ(Display().FindWindow(kMainWindowTitle), 0u);
}
#endif

#ifdef AVL_FAULT_INJECTION
// A main window whose thread cannot start, or that the display cannot open
// (as under memory pressure), would never appear nor take a command: the
// program says it cannot create its window and ends.
TEST_F(StartAndQuitTest, AWindowThatCannotBeShownIsToldAndTheProgramEnds) {
  struct Case {
    const char *name;
    void (*fail)(int countdown);
  } cases[] = {{"its thread cannot start", toolkit_testing::FailThreadStart},
               {"the display cannot open it", toolkit_testing::FailWindowOpen}};
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    ResetProgramGlobals();
    test.fail(1);  // the main window's, the program's first
    ASSERT_NO_FATAL_FAILURE(ExpectStartToFailWith("Unable to create window."));
    test.fail(0);
    EXPECT_EQ(Display().FindWindow(kMainWindowTitle), 0u);
  }
}
#endif

TEST_F(StartAndQuitTest, AWindowThatCannotBeMadeIsToldAndTheProgramEnds) {
  FailNothrowAllocation(1);  // the window, the program's first object
  ASSERT_NO_FATAL_FAILURE(ExpectStartToFailWith("Unable to create window."));
  EXPECT_EQ(Display().FindWindow(kMainWindowTitle), 0u);
}

TEST_F(StartAndQuitTest, ContentsThatCannotBeBuiltAreToldAndTheProgramEnds) {
  // The window (1), the five temporary controls with the menu's three parts
  // (2 to 9), then the contents: the background first.
  FailNothrowAllocation(10);
  ASSERT_NO_FATAL_FAILURE(ExpectStartToFailWith(kCannotBuild));
}

// The user may close the window between its showing and its contents: the
// build finds it gone and ends the program without an alert.
TEST_F(StartAndQuitTest, AWindowClosedBeforeItsContentsAreBuiltEndsTheProgramQuietly) {
  ASSERT_NO_FATAL_FAILURE(OpenBareWindow());
  AVLTestWindow *closed = Window();
  QuitMainWindow();
  ASSERT_TRUE(WaitFor([&] { return !WindowExists(); }));
  // On a thread of its own: a wrong alert would wait there for an answer.
  std::atomic<bool> done{false};
  bool built = true;
  std::thread build([&] {
    built = closed->InitializeContents();
    done = true;
  });
  EXPECT_TRUE(WaitFor([&] { return done || AlertShown(); }));
  if (!done && AlertShown()) {
    AlertSeen alert;
    EXPECT_TRUE(AnswerAlert(&alert));
    ADD_FAILURE() << "an alert for a closed window: " << alert.text;
  }
  build.join();
  EXPECT_FALSE(built);
}

// A temporary control that cannot be made leaves its metric at 0; the
// window is built with that value.
TEST_F(StartAndQuitTest, ATemporaryControlThatCannotBeMadeLeavesItsMetricAtZero) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  const float measured[] = {g_ButtonHeight, g_TextBoxHeight, g_CheckBoxHeight, g_RadioButtonHeight,
                            g_PopUpMenuHeight};
  struct Case {
    int allocation;  // counted from the window
    int metric;      // index into measured
  } cases[] = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 4}, {8, 4}, {9, 4}};
  for (const Case &test : cases) {
    SCOPED_TRACE("allocation " + std::to_string(test.allocation));
    // The last round's window must be gone before the globals it draws
    // from are reset.
    ASSERT_TRUE(QuitMainWindowAndWait());
    ResetProgramGlobals();
    MakeApplicationObject();
    FailNothrowAllocation(test.allocation, std::this_thread::get_id());
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
    EXPECT_FALSE(NothrowFailurePending());
    EXPECT_FALSE(AlertShown());
    const float now[] = {g_ButtonHeight, g_TextBoxHeight, g_CheckBoxHeight, g_RadioButtonHeight,
                         g_PopUpMenuHeight};
    for (int m = 0; m < 5; ++m) EXPECT_EQ(now[m], m == test.metric ? 0 : measured[m]) << m;
  }
}

// Whichever object of the contents cannot be made, InitializeContents()
// stops there, says so once (with the window's lock released, so that the
// window keeps drawing) and returns false; what was added stays, nothing
// is leaked, and the window still works as far as it goes.
TEST_F(StartAndQuitTest, EachObjectOfTheContentsThatCannotBeMadeStopsTheBuildWithOneAlert) {
  bool built = false;
  int failures = 0;
  for (int allocation = 1; !built && allocation < 100; ++allocation) {
    SCOPED_TRACE("allocation " + std::to_string(allocation));
    ResetProgramGlobals();
    g_MarginBetweenControls = 10;
    g_LineOfTextHeight = 15;
    g_PopUpMenuHeight = 21;
    g_TextBoxHeight = 25;
    g_ButtonHeight = 24;
    ASSERT_NO_FATAL_FAILURE(OpenBareWindow());
    // The build runs on a thread of its own, as on the application thread,
    // so that the test can answer its alert.
    std::atomic<int> result{-1};
    std::thread builder([&] {
      FailNothrowAllocation(allocation, std::this_thread::get_id());
      result = Window()->InitializeContents() ? 1 : 0;
    });
    ASSERT_TRUE(WaitFor([&] { return result.load() >= 0 || AlertShown(); }));
    if (result.load() != 1) {
      AlertSeen alert;
      EXPECT_TRUE(AnswerAlert(&alert));
      EXPECT_EQ(alert.text, kCannotBuild);
      builder.join();
      EXPECT_EQ(result.load(), 0);
      EXPECT_FALSE(NothrowFailurePending());
      ++failures;
    } else {
      builder.join();
      EXPECT_TRUE(NothrowFailurePending());  // more allocations than the build makes
      FailNothrowAllocation(0);
      built = true;
    }
    // The window is not left locked, keeps drawing and takes commands
    // with whatever it has.
    ASSERT_TRUE(Settle());
    ASSERT_EQ(Window()->PostMessage(MSG_ADD), B_OK);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(AlertShown());
    Locked([&] { Window()->TreeHasChanged(); });
    ASSERT_TRUE(QuitMainWindowAndWait());
  }
  EXPECT_TRUE(built);
  // The background, two labels, two menu bars with their pop-up menus and
  // five messages and items each, the count field, five messages and
  // buttons, two fields, the tree view and its scroll view, and the
  // thirteen messages of the window's keyboard shortcuts and the four of its
  // file commands' shortcuts.
  EXPECT_EQ(failures, 42 + 13 + 4);
}

// The build lets go of the window before it shows its failure alert: while
// the alert waits, the window handles its messages and draws, and another
// thread can lock it.
TEST_F(StartAndQuitTest, TheFailureAlertOfTheBuildComesWithTheWindowUnlocked) {
  ResetProgramGlobals();
  g_MarginBetweenControls = 10;
  g_LineOfTextHeight = 15;
  g_PopUpMenuHeight = 21;
  g_TextBoxHeight = 25;
  g_ButtonHeight = 24;
  ASSERT_NO_FATAL_FAILURE(OpenBareWindow());
  std::atomic<int> result{-1};
  std::thread builder([&] {
    FailNothrowAllocation(1, std::this_thread::get_id());  // the background
    result = Window()->InitializeContents() ? 1 : 0;
  });
  const bool alerted = WaitForAlert();
  const bool handled = alerted && Settle(1);
  const bool lockable = alerted && Window()->LockWithTimeout(kTimeout) == B_OK;
  if (lockable) Window()->Unlock();
  AlertSeen alert;
  EXPECT_TRUE(alerted && AnswerAlert(&alert));
  builder.join();
  EXPECT_EQ(alert.text, kCannotBuild);
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(handled) << "the window handles no message while the alert is up";
  EXPECT_TRUE(lockable) << "the window is still locked while the alert is up";
}

// ---- closing ---------------------------------------------------------------

// An alert that waits on the window's thread keeps the close request queued
// until it is answered; then the window closes and the program ends.
TEST_F(StartAndQuitTest, ClosingWhileAnAlertIsUpEndsTheProgramOnceItIsAnswered) {
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  BMessage noType(MSG_KEY_TYPE);
  ASSERT_EQ(Window()->PostMessage(&noType), B_OK);
  ASSERT_EQ(Window()->PostMessage(MSG_ADD), B_OK);
  ASSERT_TRUE(WaitForAlert());
  ASSERT_TRUE(Display().InjectCloseRequest(WindowId()));
  ASSERT_TRUE(AnswerAlert());
  EXPECT_TRUE(WaitForProgramEnd());
}

TEST_F(StartAndQuitTest, ClosingWithALargeTreeEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  Locked([&] {
    for (int32 i = 0; i < 65535; ++i) {
      AVLDupThingRecord key = {}, value = {};
      *reinterpret_cast<double *>(&key) = i;
      *reinterpret_cast<double *>(&value) = -i;
      ASSERT_TRUE(AVLDupAdd(g_TheTree, &key, &value));
    }
    Window()->TreeHasChanged();
  });
  EXPECT_EQ(CountText(), "65535");
  ASSERT_TRUE(Display().InjectCloseRequest(WindowId()));
  EXPECT_TRUE(WaitForProgramEnd());
  EXPECT_EQ(g_TheTree, nullptr);
}

}  // namespace
}  // namespace application_test
