// Show Steps in the main window, on the memory display: off at start (a
// change shows at once), on with Ctrl+J. Then each Add and Delete plays its
// steps inside the picture; the play's last frame is the plain picture of
// the new tree pixel for pixel; a command arriving mid-play ends the play
// at once and then runs; the steps can be walked back and forth; growth
// steps are never played but marked.

#include <string>
#include <vector>

#include "ApplicationTestSupport.h"
#include "application/MessageCodes.h"

namespace application_test {
namespace {

class ShowStepsTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  }
  void SetPair(const std::string &key, const std::string &value) {
    ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", key));
    ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value));
  }
  void Command(uint32 what) {
    BMessage message(what);
    ASSERT_EQ(Window()->PostMessage(&message, Window()->m_AVLTreeViewPntr), B_OK);
    ASSERT_TRUE(Settle());
  }
  void ToggleShowSteps() {
    Display().InjectKeyDown(WindowId(), 'j', "j", B_CONTROL_KEY);
    Display().InjectKeyUp(WindowId(), 'j', "j", B_CONTROL_KEY);
    ASSERT_TRUE(Settle());
  }
  bool Showing() {
    bool showing = false;
    Locked([&] { showing = Window()->m_AVLTreeViewPntr->m_Player.Showing(); });
    return showing;
  }
  int StepCount() {
    int count = 0;
    Locked([&] { count = Window()->m_AVLTreeViewPntr->m_Player.StepCount(); });
    return count;
  }
  // The picture of the tree as the view lays it out with Show Steps off
  // (which drops the steps of the last change).
  std::vector<uint32_t> StaticFrame() {
    Locked([&] {
      AVLTreeView *view = Window()->m_AVLTreeViewPntr;
      const bool on = view->m_Player.On();
      view->m_Player.SetOn(false);
      view->TreeHasChanged();
      view->m_Player.SetOn(on);
    });
    return Frame();
  }
  // Waits until the play has run to its end by its own clock.
  bool WaitForEnd() {
    return WaitFor([&] { return !Showing(); }, 30000000);
  }
};

TEST_F(ShowStepsTest, OffAtStartAChangeShowsAtOnceAndCtrlTSwitchesItOn) {
  ASSERT_NO_FATAL_FAILURE(SetPair("1", "1"));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  EXPECT_FALSE(Showing());
  EXPECT_EQ(StepCount(), 0);
  ASSERT_NO_FATAL_FAILURE(ToggleShowSteps());
  Locked([&] { EXPECT_TRUE(Window()->m_AVLTreeViewPntr->m_Player.On()); });
  ASSERT_NO_FATAL_FAILURE(SetPair("2", "1"));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  EXPECT_TRUE(Showing());
  EXPECT_GT(StepCount(), 1);
  ASSERT_NO_FATAL_FAILURE(ToggleShowSteps());  // off again: the play ends with it
  EXPECT_FALSE(Showing());
  EXPECT_EQ(CountText(), "2");
}

// Each change: the play's frames differ from the new tree's picture until
// the last, which is that picture exactly.
TEST_F(ShowStepsTest, TheLastFrameOfEveryPlayIsThePlainPictureOfTheNewTree) {
  for (const char *key : {"20", "10", "30", "25"}) {
    ASSERT_NO_FATAL_FAILURE(SetPair(key, "0"));
    ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  }
  ASSERT_NO_FATAL_FAILURE(ToggleShowSteps());
  // Twice the speed: the shortest play (three steps) still lasts long
  // enough to be seen under way in a slow sanitizer build.
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_FASTER));
  const struct {
    const char *button, *key, *value;
  } changes[] = {
      {"Add Button", "27", "0"},     // a double rotation
      {"Delete Button", "20", "0"},  // the root: its successor takes its place
      {"Add Button", "27", "0"},     // stored already: nothing changes
      {"Delete Button", "99", "0"},  // absent: nothing changes
      {"Add Button", "27", "5"},     // decided by the value
  };
  for (const auto &change : changes) {
    SCOPED_TRACE(std::string(change.button) + " " + change.key + "/" + change.value);
    ASSERT_NO_FATAL_FAILURE(SetPair(change.key, change.value));
    ASSERT_NO_FATAL_FAILURE(Click(change.button));
    ASSERT_TRUE(Showing());
    const std::vector<uint32_t> first = Frame();
    ASSERT_TRUE(WaitForEnd());
    const std::vector<uint32_t> last = Frame();
    EXPECT_NE(first, last);  // it played
    EXPECT_EQ(last, StaticFrame());
  }
}

TEST_F(ShowStepsTest, ACommandMidPlayEndsThePlayAtOnceAndThenRuns) {
  ASSERT_NO_FATAL_FAILURE(ToggleShowSteps());
  for (int i = 0; i < 2; ++i) ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_SLOWER));  // 1/4x
  ASSERT_NO_FATAL_FAILURE(SetPair("1", "0"));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  ASSERT_NO_FATAL_FAILURE(SetPair("2", "0"));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  ASSERT_TRUE(Showing());
  // Mid-play: another Add, which rotates.
  ASSERT_NO_FATAL_FAILURE(SetPair("3", "0"));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  EXPECT_EQ(CountText(), "3");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"1/0", "2/0", "3/0"}));
  ASSERT_TRUE(Showing());
  Locked([&] {
    const TreeChangePlayer &player = Window()->m_AVLTreeViewPntr->m_Player;
    EXPECT_EQ(player.StepIndex(), 0);
    bool rotated = false;
    for (const ChangeStep &step : player.Steps().steps)
      rotated = rotated || step.kind == ChangeStep::kRotation;
    EXPECT_TRUE(rotated) << "these are not the steps of the third Add";
  });
  // A type switch mid-play: the play ends, the tree is new and empty.
  BMessage pick(MSG_KEY_TYPE);
  pick.AddInt32("TypeCode", static_cast<int32>(B_INT32_TYPE));
  ASSERT_EQ(Window()->PostMessage(&pick), B_OK);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Showing());
  EXPECT_EQ(StepCount(), 0);
  EXPECT_EQ(CountText(), "0");
}

TEST_F(ShowStepsTest, PauseStepBackAndForthWalkTheLastChange) {
  for (const char *key : {"1", "2"}) {
    ASSERT_NO_FATAL_FAILURE(SetPair(key, "0"));
    ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  }
  ASSERT_NO_FATAL_FAILURE(ToggleShowSteps());
  ASSERT_NO_FATAL_FAILURE(SetPair("3", "0"));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  const int count = StepCount();
  ASSERT_GT(count, 3);
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_PLAY));  // pause
  Locked([&] { EXPECT_FALSE(Window()->m_AVLTreeViewPntr->m_Player.Playing()); });
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_FORWARD));
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_FORWARD));
  Locked([&] { EXPECT_EQ(Window()->m_AVLTreeViewPntr->m_Player.StepIndex(), 2); });
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_BACK));
  Locked([&] { EXPECT_EQ(Window()->m_AVLTreeViewPntr->m_Player.StepIndex(), 1); });
  // Forward past the end: the plain picture of the tree.
  for (int i = 0; i < count; ++i) ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_FORWARD));
  EXPECT_FALSE(Showing());
  const std::vector<uint32_t> end = Frame();
  // And back into the change from its end.
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_BACK));
  EXPECT_TRUE(Showing());
  Locked([&] { EXPECT_EQ(Window()->m_AVLTreeViewPntr->m_Player.StepIndex(), count - 1); });
  EXPECT_NE(Frame(), end);
  // Play again runs on to the end by itself.
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_FASTER));
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_FASTER));
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_PLAY));
  ASSERT_TRUE(WaitForEnd());
  EXPECT_EQ(Frame(), end);
  EXPECT_EQ(end, StaticFrame());
}

TEST_F(ShowStepsTest, SpeedRunsFromAQuarterToFourTimes) {
  auto speed = [&] {
    float s = 0;
    Locked([&] { s = Window()->m_AVLTreeViewPntr->m_Player.Speed(); });
    return s;
  };
  EXPECT_EQ(speed(), 1);
  for (float expected : {2.0f, 4.0f, 4.0f}) {
    ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_FASTER));
    EXPECT_EQ(speed(), expected);
  }
  for (float expected : {2.0f, 1.0f, 0.5f, 0.25f, 0.25f}) {
    ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_SLOWER));
    EXPECT_EQ(speed(), expected);
  }
}

// A growth step is never played: its end shows at once, the new pair's
// box and the boxes of a rotation tinted and named in the caption, until
// the tree next changes.
TEST_F(ShowStepsTest, GrowthStepsAreNeverPlayedButMarked) {
  const uint32_t changed =
      Argb(TreeChangePlayer::kChangeColour.red, TreeChangePlayer::kChangeColour.green,
           TreeChangePlayer::kChangeColour.blue);
  const uint32_t rotated =
      Argb(TreeChangePlayer::kRotateColour.red, TreeChangePlayer::kRotateColour.green,
           TreeChangePlayer::kRotateColour.blue);
  auto caption = [&] {
    std::string text;
    Locked([&] { text = Window()->m_AVLTreeViewPntr->m_Player.Caption(); });
    return text;
  };
  ASSERT_NO_FATAL_FAILURE(ToggleShowSteps());
  BMessage addLots(MSG_ADD_LOTS);
  App()->MessageReceived(&addLots);
  App()->Pulse();  // 1023
  App()->Pulse();  // 1022, its smaller child
  EXPECT_FALSE(Showing());
  EXPECT_EQ(caption(), "Add Lots: The new box 1022 / 1022 is linked in below 1023 / 1023");
  std::vector<uint32_t> frame = Frame();
  EXPECT_GT(CountInTreeView(frame, changed), 1000);
  EXPECT_EQ(CountInTreeView(frame, rotated), 0);
  App()->Pulse();  // 1021: 1023 turns right, 1022 rises
  EXPECT_FALSE(Showing());
  EXPECT_EQ(caption(),
            "Add Lots: The new box 1021 / 1021 is linked in below 1022 / 1022\n"
            "On the way back: single right rotation about 1023 / 1023; 1022 / 1022 rises");
  frame = Frame();
  EXPECT_GT(CountInTreeView(frame, changed), 1000);
  EXPECT_GT(CountInTreeView(frame, rotated), 2000);  // two boxes
  // Nothing of it can be played or stepped.
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_PLAY));
  ASSERT_NO_FATAL_FAILURE(Command(MSG_STEPS_BACK));
  EXPECT_FALSE(Showing());
  App()->Pulse();
  App()->Pulse();
  EXPECT_EQ(TreeCount(), 5u);
  // A growth step during a play ends it and shows its own end at once.
  ASSERT_NO_FATAL_FAILURE(SetPair("1", "0"));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  ASSERT_TRUE(Showing());
  App()->Pulse();
  EXPECT_FALSE(Showing());
  EXPECT_EQ(TreeCount(), 7u);
  EXPECT_GT(CountInTreeView(Frame(), changed), 1000);
  // With Show Steps off, the plain picture.
  ASSERT_NO_FATAL_FAILURE(ToggleShowSteps());
  EXPECT_EQ(CountInTreeView(Frame(), changed), 0);
  EXPECT_EQ(Frame(), StaticFrame());
}

}  // namespace
}  // namespace application_test
