// The "Test Speed" self test, run from its button in the real program on the
// memory display with standard output caught in a pipe: its four reports,
// each on standard output before its alert is answered, each phase timed
// without the time its predecessor's alert was up, and the tree it leaves.

#include <regex>

#include "tests/application/SelfTestSupport.h"

namespace application_test {
namespace {

#ifdef AVL_FAULT_INJECTION
constexpr bool kHooksBuilt = true;
#else
constexpr bool kHooksBuilt = false;
void AVLDupTestSetAllocationCountdown(int) {}
long AVLDupTestGetAllocationCount() {
  return 0;
}
#endif

// What one phase reported, and when the test saw it and answered it.
struct PhaseReport {
  std::string line;   // from standard output
  std::string alert;  // the alert's text
  double seconds = -1, perOperation = -1;
  bigtime_t shownBy = 0;     // the alert was up by this time
  bigtime_t answeredAt = 0;  // the press was given just after this time
};

class SpeedTest : public SelfTestTest {
 protected:
  // Clicks "Test Speed" and answers its four alerts, each after reading
  // its line from standard output and keeping it up for HoldTime. What goes
  // wrong meanwhile is reported once standard output is back, so that the
  // test's own messages do not end up in the pipe.
  // CheckWhileUp, if given, looks at the window while each alert is up and
  // returns what is wrong, or nothing.
  std::vector<PhaseReport> RunSpeedTest(bigtime_t HoldTime, bigtime_t *ClickedAt,
                                        const std::function<std::string()> &CheckWhileUp = {}) {
    std::vector<PhaseReport> Reports;
    std::vector<std::string> Problems;
    {
      StdoutPipe Output;
      if (!Output.Ready()) {
        Problems.push_back("standard output cannot be redirected");
      } else {
        *ClickedAt = system_time();
        ClickAndGo(kSpeedButton);
        for (const char *Phase : {"Add", "Iteration", "Search", "Delete"}) {
          PhaseReport Report;
          if (!AnswerPhase(Phase, HoldTime, CheckWhileUp, &Output, &Report, &Problems)) break;
          Reports.push_back(Report);
        }
        if (!Settle()) Problems.push_back("the window did not become idle after the test");
        if (AlertShown()) Problems.push_back("an alert is left");
        std::string Extra;
        if (Output.ReadLine(&Extra, 100000)) Problems.push_back("more output: " + Extra);
      }
    }
    for (const std::string &Problem : Problems) ADD_FAILURE() << Problem;
    return Reports;
  }

  // Reads one phase's alert and line, then answers the alert. False when
  // the alert did not come or could not be answered.
  bool AnswerPhase(const char *Phase, bigtime_t HoldTime,
                   const std::function<std::string()> &CheckWhileUp, StdoutPipe *OutputPntr,
                   PhaseReport *ReportPntr, std::vector<std::string> *ProblemsPntr) {
    const std::string Name = std::string(Phase) + ": ";
    // A million operations take long in a sanitizer build.
    if (!WaitFor([&] { return AlertShown(); }, 20 * kTimeout)) {
      ProblemsPntr->push_back(Name + "no alert");
      return false;
    }
    ReportPntr->shownBy = system_time();
    AlertSeen Alert;
    if (WaitForAlert(&Alert)) ReportPntr->alert = Alert.text;
    if (!OutputPntr->ReadLine(&ReportPntr->line, 0)) {
      ProblemsPntr->push_back(Name + "the line is not out before the alert is answered");
    }
    const std::regex Format(std::string("Elapsed time: (\\S+) seconds\\.  (\\S+) seconds per ") +
                            Phase + " operation\\.");
    std::smatch Numbers;
    if (std::regex_match(ReportPntr->line, Numbers, Format)) {
      ReportPntr->seconds = std::stod(Numbers[1]);
      ReportPntr->perOperation = std::stod(Numbers[2]);
    } else {
      ProblemsPntr->push_back(Name + "unexpected line: " + ReportPntr->line);
    }
    if (CheckWhileUp) {
      const std::string Problem = CheckWhileUp();
      if (!Problem.empty()) ProblemsPntr->push_back(Name + Problem);
    }
    snooze(HoldTime);
    ReportPntr->answeredAt = system_time();
    if (!AnswerAlert()) {
      ProblemsPntr->push_back(Name + "the alert could not be answered");
      return false;
    }
    return true;
  }

  // The reports' shared form: the alert shows the line, whose second number
  // is the first divided by the phase's full number of operations, and no
  // phase's time can include the wait on the alert before it.
  void ExpectSoundReports(const std::vector<PhaseReport> &Reports, bigtime_t ClickedAt) {
    ASSERT_EQ(Reports.size(), 4u);
    bigtime_t PhaseCouldStart = ClickedAt;
    for (const PhaseReport &Report : Reports) {
      SCOPED_TRACE(Report.line);
      EXPECT_EQ(Report.alert, Report.line);
      EXPECT_GE(Report.seconds, 0);
      // %g keeps six significant digits of each number.
      EXPECT_NEAR(Report.perOperation, Report.seconds / kSpeedOperations,
                  Report.seconds / kSpeedOperations * 2e-5 + 1e-300);
      EXPECT_LE(Report.seconds, (Report.shownBy - PhaseCouldStart) / 1e6 * 1.00001)
          << "the phase was timed from before the previous alert was answered";
      PhaseCouldStart = Report.answeredAt;
    }
  }
};

TEST_F(SpeedTest, FourReportsGoToStandardOutputAsEachPhaseEndsAndTheTreeIsLeftEmpty) {
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  ASSERT_NO_FATAL_FAILURE(AddPair("1.5", "2.5"));
  ASSERT_NO_FATAL_FAILURE(WaitForRedraw());
  ASSERT_GT(BoxPixels(), 0);

  // While each report is up the window redraws from a picture that no
  // longer holds the user's freed pair nor any pair of the test's tree.
  const BRect TreeFrame = FrameInWindow("AVLTreeView");
  bigtime_t ClickedAt = 0;
  const std::vector<PhaseReport> Reports = RunSpeedTest(300000, &ClickedAt, [&] {
    return WaitFor([&] { return BoxPixelsIn(TreeFrame) == 0; })
               ? std::string()
               : std::string("the window draws pairs while the alert is up");
  });
  ASSERT_NO_FATAL_FAILURE(ExpectSoundReports(Reports, ClickedAt));
  for (const PhaseReport &Report : Reports) EXPECT_GT(Report.seconds, 0) << Report.line;

  EXPECT_EQ(CountText(), "0");
  EXPECT_TRUE(TreePairs().empty());
  ExpectInt32TreeNamed("Test Tree");
  EXPECT_EQ(LaidOutLevels(), 0);
  ASSERT_NO_FATAL_FAILURE(WaitForRedraw());
  EXPECT_EQ(BoxPixels(), 0) << "the picture is not empty";
}

TEST_F(SpeedTest, PhasesThatEndEarlyStillReportTimePerFullNumberOfOperations) {
  if (!kHooksBuilt) GTEST_SKIP() << "built without AVL_FAULT_INJECTION";
  // The allocations of the test's tree, so that the hook can pick an add.
  const long Before = AVLDupTestGetAllocationCount();
  AVLDupFreeTree(AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "Test Tree", 0));
  const int PerTree = static_cast<int>(AVLDupTestGetAllocationCount() - Before);
  const struct {
    const char *name;
    int countdown;      // of the allocation that fails
    const char *count;  // the count field afterwards
  } Cases[] = {
      // Every call fails at once; the deletes find nothing either.
      {"no tree", 1, "No Tree"},
      // The adds stop at the second one that needs memory (the library may
      // take many node records from one block); the deletes stop at the
      // first key absent.
      {"the adds run out of memory", PerTree + 2, "0"},
  };
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.name);
    AVLDupTestSetAllocationCountdown(Case.countdown);
    bigtime_t ClickedAt = 0;
    const std::vector<PhaseReport> Reports = RunSpeedTest(0, &ClickedAt);
    AVLDupTestSetAllocationCountdown(0);
    ASSERT_NO_FATAL_FAILURE(ExpectSoundReports(Reports, ClickedAt));
    EXPECT_EQ(CountText(), Case.count);
    EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_INT32_TYPE");
    EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_INT32_TYPE");
  }
}

}  // namespace
}  // namespace application_test
