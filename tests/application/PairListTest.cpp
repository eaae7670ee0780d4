// A list of pairs added at once: several lines pasted into the key field,
// or the context menu's "Add Pairs From Clipboard", add each line as a pair
// of the current types and say how many were added, were already there or
// could not be read. A single line pastes into the field as before.

#include <string>

#include "ApplicationTestSupport.h"
#include "application/MessageCodes.h"
#include "application/PairList.h"

namespace application_test {
namespace {

class PairListTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  }
  void PasteIntoKeyField(const std::string &clipboard) {
    ASSERT_NO_FATAL_FAILURE(Click("Key Text Control"));
    Display().SetClipboardText(clipboard);
    Display().InjectKeyDown(WindowId(), 'v', "v", B_CONTROL_KEY);
    Display().InjectKeyUp(WindowId(), 'v', "v", B_CONTROL_KEY);
  }
  uint32 Count() {
    uint32 count = 0;
    Locked([&] { count = AVLDupGetTreeCount(g_TheTree); });
    return count;
  }
};

TEST_F(PairListTest, SeveralLinesPastedIntoTheKeyFieldAreAddedAndCounted) {
  ASSERT_NO_FATAL_FAILURE(PasteIntoKeyField("1\t2\r\n3.5\t-inf\n\n1\t2\nx\t5\n7\t8 9\n"));
  AlertSeen alert;
  ASSERT_TRUE(AnswerAlert(&alert));
  EXPECT_EQ(alert.text,
            "Added 2 pairs; 1 was already there; 2 lines could not be read (line 5, column 1: "
            "expected a double).");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Count(), 2u);
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(Text("Key Text Control"), "Some Key");  // the field kept its text
}

TEST_F(PairListTest, ASingleLinePastesIntoTheFieldAsAnyText) {
  ASSERT_NO_FATAL_FAILURE(PasteIntoKeyField("4\t5\n"));
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(Count(), 0u);
  // A tab and a line break become spaces, as in any field.
  const std::string text = Text("Key Text Control");
  EXPECT_NE(text.find("4 5 "), std::string::npos) << text;
}

TEST_F(PairListTest, TheMenuItemAddsTheClipboardsListToATreeOfItsTypes) {
  PickType("Key Type MenuBar", "B_STRING_TYPE");
  PickType("Value Type MenuBar", "B_INT32_TYPE");
  Display().SetClipboardText("a\\tb\t1\nمرحبا\t2");
  ASSERT_EQ(Window()->PostMessage(MSG_ADD_PAIRS_FROM_CLIPBOARD), B_OK);
  AlertSeen alert;
  ASSERT_TRUE(AnswerAlert(&alert));
  EXPECT_EQ(alert.text, "Added 2 pairs.");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountText(), "2");
}

TEST(PairListReportTest, SaysWhatTheListDid) {
  const struct {
    PairListResult result;
    const char *report;
  } kCases[] = {
      {{1, 0, 0, 0, ""}, "Added 1 pair."},
      {{0, 3, 0, 0, ""}, "Added 0 pairs; 3 were already there."},
      {{2, 1, 1, 0, "line 2, column 3: no tab"},
       "Added 2 pairs; 1 was already there; 1 line could not be read (line 2, column 3: no tab)."},
      {{0, 0, 0, 2, ""}, "Added 0 pairs; 2 pairs were refused for want of memory or of a tree."},
  };
  for (const auto &Each : kCases) EXPECT_EQ(PairListReport(Each.result), Each.report);
  EXPECT_TRUE(IsPairList("1\t2\n3\t4"));
  EXPECT_FALSE(IsPairList("1\t2\n"));
  EXPECT_FALSE(IsPairList("1\t2\r\n"));
  EXPECT_FALSE(IsPairList("one line"));
}

}  // namespace
}  // namespace application_test
