// "Add Lots": the application object's pulse adds one numbered pair per
// step, from 1023 down to 1, with the window locked for the whole step. A
// second press stops it, a third starts again from 1023 (whose pairs are
// now exact duplicates). A type switch in between makes the next step add
// into the new tree with the new types; a step after the window has gone
// does nothing.
//
// The steps are driven one by one: the application object runs without a
// loop and the test calls Pulse() and MessageReceived() as the loop would.
// One test runs the program with its real half-second pulse.

#include "ApplicationTestSupport.h"
#include "application/MessageCodes.h"

namespace application_test {
namespace {

class AutomaticGrowthTest : public ApplicationTest {
 protected:
  void PressAddLots() {
    BMessage message(MSG_ADD_LOTS);
    App()->MessageReceived(&message);
  }
  void Pulses(int count) {
    for (int i = 0; i < count; ++i) App()->Pulse();
    ASSERT_TRUE(Settle());
  }
};

TEST_F(AutomaticGrowthTest, PulsesAddNothingUntilAddLotsIsPressed) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  EXPECT_EQ(App()->m_AddLotsCounter, 0);
  ASSERT_NO_FATAL_FAILURE(Pulses(3));
  EXPECT_EQ(TreeCount(), 0u);
  EXPECT_EQ(CountText(), "123456");
}

TEST_F(AutomaticGrowthTest, OnePairPerPulseFrom1023DownThenStopAndRestartWithDuplicates) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  PressAddLots();
  EXPECT_EQ(App()->m_AddLotsCounter, 1023);
  ASSERT_NO_FATAL_FAILURE(Pulses(1));
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"1023/1023"}));
  EXPECT_EQ(CountText(), "1");
  ASSERT_NO_FATAL_FAILURE(Pulses(2));
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"1021/1021", "1022/1022", "1023/1023"}));
  EXPECT_EQ(App()->m_AddLotsCounter, 1020);

  // A second press stops it at once.
  PressAddLots();
  EXPECT_EQ(App()->m_AddLotsCounter, 0);
  ASSERT_NO_FATAL_FAILURE(Pulses(2));
  EXPECT_EQ(TreeCount(), 3u);

  // A third starts again from 1023: the first three steps offer pairs the
  // tree holds already, and still count down.
  PressAddLots();
  ASSERT_NO_FATAL_FAILURE(Pulses(3));
  EXPECT_EQ(TreeCount(), 3u);
  EXPECT_EQ(App()->m_AddLotsCounter, 1020);
  ASSERT_NO_FATAL_FAILURE(Pulses(1));
  EXPECT_EQ(TreeCount(), 4u);
  EXPECT_EQ(CountText(), "4");
  EXPECT_EQ(TreePairs().front(), "1020/1020");
}

TEST_F(AutomaticGrowthTest, AFullRunAdds1023PairsAndStopsByItself) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  PressAddLots();
  ASSERT_NO_FATAL_FAILURE(Pulses(1023));
  EXPECT_EQ(App()->m_AddLotsCounter, 0);
  EXPECT_EQ(CountText(), "1023");
  const std::vector<std::string> pairs = TreePairs();
  ASSERT_EQ(pairs.size(), 1023u);
  EXPECT_EQ(pairs.front(), "1/1");
  EXPECT_EQ(pairs.back(), "1023/1023");
  ASSERT_NO_FATAL_FAILURE(Pulses(2));
  EXPECT_EQ(TreeCount(), 1023u);
  EXPECT_EQ(App()->m_AddLotsCounter, 0);
}

TEST_F(AutomaticGrowthTest, StringTypesGetTheWholeFormattedTexts) {
  g_TypeForKeys = B_STRING_TYPE;
  g_TypeForValues = B_INT32_TYPE;
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  PressAddLots();
  ASSERT_NO_FATAL_FAILURE(Pulses(2));
  EXPECT_EQ(TreePairs(),
            std::vector<std::string>({"1022 is the key./1022", "1023 is the key./1023"}));
}

TEST_F(AutomaticGrowthTest, ATypeSwitchWhileItRunsMakesTheNextStepUseTheNewTree) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  PressAddLots();
  ASSERT_NO_FATAL_FAILURE(Pulses(2));
  ASSERT_NO_FATAL_FAILURE(PickType("Value Type MenuBar", "B_STRING_TYPE"));
  EXPECT_EQ(CountText(), "0");
  ASSERT_NO_FATAL_FAILURE(Pulses(1));
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"1021/1021 is the value."}));
  EXPECT_EQ(CountText(), "1");
}

// Without a tree (a failed type switch) a step does nothing, and does not
// count.
TEST_F(AutomaticGrowthTest, WithoutATreeAStepDoesNothingAndDoesNotCount) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  PressAddLots();
  BMessage noType(MSG_KEY_TYPE);
  ASSERT_EQ(Window()->PostMessage(&noType), B_OK);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(CountText(), "No Tree");
  ASSERT_NO_FATAL_FAILURE(Pulses(2));
  EXPECT_EQ(App()->m_AddLotsCounter, 1023);
  EXPECT_FALSE(AlertShown());
}

TEST_F(AutomaticGrowthTest, AStepAfterTheWindowClosedDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  PressAddLots();
  ASSERT_NO_FATAL_FAILURE(Pulses(1));
  ASSERT_TRUE(Display().InjectCloseRequest(WindowId()));
  ASSERT_TRUE(WaitFor([&] { return !WindowExists(); }));
  App()->Pulse();
  App()->Pulse();
  EXPECT_EQ(App()->m_AddLotsCounter, 1022);
  ASSERT_NE(g_TheTree, nullptr);
  EXPECT_EQ(AVLDupGetTreeCount(g_TheTree), 1u);
}

// The program as it runs: "Add Lots" reaches the application object, whose
// half-second pulse grows the tree until a second press stops it; closing
// the window while it runs ends the program.
TEST_F(AutomaticGrowthTest, TheRealPulseGrowsTheTreeUntilStoppedAndClosingEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  ASSERT_NO_FATAL_FAILURE(Click("Add Lots Button"));
  ASSERT_TRUE(WaitFor([&] { return CountText() == "2"; })) << CountText();
  ASSERT_NO_FATAL_FAILURE(Click("Add Lots Button"));
  snooze(200000);  // the application handles the press (a pulse may come first)
  const uint32 stoppedAt = TreeCount();
  snooze(1200000);  // more than two pulses
  EXPECT_EQ(TreeCount(), stoppedAt);

  ASSERT_NO_FATAL_FAILURE(Click("Add Lots Button"));  // running again
  ASSERT_TRUE(WaitFor([&] { return TreeCount() > stoppedAt; }));
  ASSERT_TRUE(Display().InjectCloseRequest(WindowId()));
  EXPECT_TRUE(WaitForProgramEnd());
  EXPECT_EQ(g_TheTree, nullptr);  // freed as main() frees it
}

}  // namespace
}  // namespace application_test
