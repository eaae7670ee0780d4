// The main window's commands, given as a person gives them: typing into the
// fields, clicking the buttons and the type menus, pressing Enter. Add and
// Delete write the canonical text back into the fields; duplicates and
// absent pairs are silent; a refused add says "AVLDupAdd failed!"; a type
// pick empties the tree and makes it again with the chosen type.

#include <string>

#include "ApplicationTestSupport.h"
#include "application/MessageCodes.h"
#include "library/AVLDupTreeTesting.h"
#include "platform/app/ToolkitTesting.h"

namespace application_test {
namespace {

class WindowCommandsTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  }
  void Add(const std::string &key, const std::string &value) {
    ASSERT_NO_FATAL_FAILURE(TypeInto("Key Text Control", key));
    ASSERT_NO_FATAL_FAILURE(TypeInto("Value Text Control", value));
    ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
    EXPECT_FALSE(AlertShown()) << "the add was refused";
  }
  void Delete(const std::string &key, const std::string &value) {
    ASSERT_NO_FATAL_FAILURE(TypeInto("Key Text Control", key));
    ASSERT_NO_FATAL_FAILURE(TypeInto("Value Text Control", value));
    ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  }
  // A type message as a menu item sends it, without the menu.
  void PostTypeMessage(uint32 code, const type_code *type) {
    BMessage message(code);
    if (type != nullptr) message.AddInt32("TypeCode", static_cast<int32>(*type));
    ASSERT_EQ(Window()->PostMessage(&message), B_OK);
    ASSERT_TRUE(Settle());
  }
  // The things of a command are emptied again before it returns.
  void ExpectNoThingsLeft() {
    Locked([&] {
      const AVLDupThingRecord empty = {};
      EXPECT_EQ(std::memcmp(&g_KeyThing, &empty, sizeof(empty)), 0);
      EXPECT_EQ(std::memcmp(&g_ValueThing, &empty, sizeof(empty)), 0);
    });
  }
};

TEST_F(WindowCommandsTest, JustAfterStartTheCountFieldShowsItsPlaceholder) {
  EXPECT_EQ(CountText(), "123456");
  EXPECT_EQ(TreeCount(), 0u);
  EXPECT_EQ(Text("Key Text Control"), "Some Key");
  EXPECT_EQ(Text("Value Text Control"), "Some Value");
}

TEST_F(WindowCommandsTest, AddStoresThePairAndWritesItsCanonicalTextBack) {
  // "Some Key" is no number: as a double it is 0.
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(Text("Key Text Control"), "0");
  EXPECT_EQ(Text("Value Text Control"), "0");
  EXPECT_EQ(CountText(), "1");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"0/0"}));

  // Texts are shown as the library prints what it was given.
  ASSERT_NO_FATAL_FAILURE(Add("  12.50 apples", "1e3"));
  EXPECT_EQ(Text("Key Text Control"), "12.5");
  EXPECT_EQ(Text("Value Text Control"), "1000");
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"0/0", "12.5/1000"}));
  ExpectNoThingsLeft();
}

TEST_F(WindowCommandsTest, AnExactDuplicateIsSilentAndAnotherValueMakesASecondPair) {
  ASSERT_NO_FATAL_FAILURE(Add("5", "1"));
  ASSERT_NO_FATAL_FAILURE(Add("5", "1"));
  EXPECT_EQ(CountText(), "1");
  ASSERT_NO_FATAL_FAILURE(Add("5", "2"));
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"5/1", "5/2"}));
}

TEST_F(WindowCommandsTest, EnterInAFieldPressesAdd) {
  ASSERT_NO_FATAL_FAILURE(TypeInto("Key Text Control", "7"));
  ASSERT_NO_FATAL_FAILURE(TypeInto("Value Text Control", "8"));
  ASSERT_NO_FATAL_FAILURE(PressKey(display::kKeyEnter));
  EXPECT_EQ(CountText(), "1");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"7/8"}));
}

TEST_F(WindowCommandsTest, DeleteRemovesThePairAndAnAbsentPairChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Add("1", "1"));
  ASSERT_NO_FATAL_FAILURE(Add("2", "2"));
  ASSERT_NO_FATAL_FAILURE(Add("3", "3"));
  ASSERT_NO_FATAL_FAILURE(Delete("2.0", "2"));
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(Text("Key Text Control"), "2");
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"1/1", "3/3"}));
  // Neither a key alone nor a pair that is not there is deleted.
  ASSERT_NO_FATAL_FAILURE(Delete("1", "9"));
  ASSERT_NO_FATAL_FAILURE(Delete("4", "4"));
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(CountText(), "2");
  ExpectNoThingsLeft();
}

TEST_F(WindowCommandsTest, APickInATypeMenuEmptiesTheTreeAndUsesTheChosenType) {
  ASSERT_NO_FATAL_FAILURE(Add("1", "1"));
  ASSERT_NO_FATAL_FAILURE(Add("2", "2"));
  ASSERT_NO_FATAL_FAILURE(PickType("Key Type MenuBar", "B_STRING_TYPE"));
  EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_STRING_TYPE");
  EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_DOUBLE_TYPE");
  EXPECT_EQ(CountText(), "0");
  Locked([&] {
    EXPECT_EQ(g_TypeForKeys, B_STRING_TYPE);
    EXPECT_EQ(g_TypeForValues, B_DOUBLE_TYPE);
    ASSERT_NE(g_TheTree, nullptr);
    EXPECT_STREQ(AVLDupGetTreeName(g_TheTree), "The Global Tree");
  });
  // The fields are left as they were; the next add uses the new type.
  EXPECT_EQ(Text("Key Text Control"), "2");
  ASSERT_NO_FATAL_FAILURE(Add("pear", "2.5"));
  ASSERT_NO_FATAL_FAILURE(Add("apple", "7"));
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"apple/7", "pear/2.5"}));

  ASSERT_NO_FATAL_FAILURE(PickType("Value Type MenuBar", "B_INT32_TYPE"));
  EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_INT32_TYPE");
  EXPECT_EQ(CountText(), "0");
  ASSERT_NO_FATAL_FAILURE(Add("fig", "3.9"));
  EXPECT_EQ(Text("Value Text Control"), "3");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"fig/3"}));

  // The type already marked empties the tree too.
  ASSERT_NO_FATAL_FAILURE(PickType("Value Type MenuBar", "B_INT32_TYPE"));
  EXPECT_EQ(CountText(), "0");
  EXPECT_EQ(TreeCount(), 0u);
}

// A type message without "TypeCode" asks for type 0, which the library does
// not know: no tree, and the count field says so. Add is then refused
// (with its alert), Delete silently does nothing, until a pick succeeds.
TEST_F(WindowCommandsTest, AFailedTypeSwitchLeavesNoTreeUntilTheNextPick) {
  ASSERT_NO_FATAL_FAILURE(Add("1", "1"));
  ASSERT_NO_FATAL_FAILURE(PostTypeMessage(MSG_KEY_TYPE, nullptr));
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(CountText(), "No Tree");
  Locked([&] {
    EXPECT_EQ(g_TheTree, nullptr);
    EXPECT_EQ(g_TypeForKeys, 0u);
  });

  ASSERT_EQ(Window()->PostMessage(MSG_ADD), B_OK);
  AlertSeen alert;
  ASSERT_TRUE(AnswerAlert(&alert));
  EXPECT_EQ(alert.title, "Error Message");
  EXPECT_EQ(alert.text, "AVLDupAdd failed!");
  EXPECT_EQ(alert.type, B_STOP_ALERT);
  EXPECT_EQ(alert.buttons, std::vector<std::string>({"Acknowledge"}));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountText(), "No Tree");

  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(CountText(), "No Tree");
  ExpectNoThingsLeft();

  // The menu still marks the type picked last; a pick makes a tree again.
  EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_DOUBLE_TYPE");
  ASSERT_NO_FATAL_FAILURE(PickType("Key Type MenuBar", "B_INT64_TYPE"));
  EXPECT_EQ(CountText(), "0");
  ASSERT_NO_FATAL_FAILURE(Add("9223372036854775807", "1"));
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"9223372036854775807/1"}));
}

TEST_F(WindowCommandsTest, TheMarksFollowTheGlobalTypesWhenAskedAndUnknownTypesLeaveThem) {
  Locked([&] {
    g_TypeForKeys = B_INT32_TYPE;
    g_TypeForValues = B_STRING_TYPE;
    Window()->CopyGlobalTypesToPopupMenus();
  });
  EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_INT32_TYPE");
  EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_STRING_TYPE");
  Locked([&] {
    g_TypeForKeys = 0;
    Window()->CopyGlobalTypesToPopupMenus();
    g_TypeForKeys = B_DOUBLE_TYPE;
    g_TypeForValues = B_DOUBLE_TYPE;
  });
  EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_INT32_TYPE");
  EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_STRING_TYPE");
}

TEST_F(WindowCommandsTest, AStringOf1024CharactersIsAddedWholeAndShownCut) {
  ASSERT_NO_FATAL_FAILURE(PickType("Value Type MenuBar", "B_STRING_TYPE"));
  std::string value;
  for (int i = 0; i < 1024; ++i) value += char('a' + i % 26);
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", "1"));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(Text("Value Text Control"), value.substr(0, 1020) + "...");
  EXPECT_EQ(CountText(), "1");
  // The tree holds all 1024 characters: deleting the whole text removes it,
  // the text shown in the field does not name it.
  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));  // the field's cut text
  EXPECT_EQ(CountText(), "1");
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value));
  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  EXPECT_EQ(CountText(), "0");
  ExpectNoThingsLeft();

  // 1023 characters still fit the field whole.
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value.substr(0, 1023)));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  EXPECT_EQ(Text("Value Text Control"), value.substr(0, 1023));
}

#ifdef AVL_FAULT_INJECTION
// A field whose text cannot be converted (here: memory runs out for the
// copy of a long key) leaves both things empty, and the command goes on
// with that pair: the empty key and the value 0.
TEST_F(WindowCommandsTest, WhenReadingTheFieldsFailsTheCommandGoesOnWithThePairOfZeros) {
  ASSERT_NO_FATAL_FAILURE(PickType("Key Type MenuBar", "B_STRING_TYPE"));
  const std::string key = "a key long enough to need a heap block of its own";
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", key));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", "42"));
  AVLDupTestSetAllocationCountdown(1);  // the key's copy
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  AVLDupTestSetAllocationCountdown(0);
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"/0"}));
  // Nothing was read, so nothing was written back.
  EXPECT_EQ(Text("Key Text Control"), key);
  EXPECT_EQ(Text("Value Text Control"), "42");
  ExpectNoThingsLeft();
}

// The key is read, then the value's copy fails (memory runs out for a long
// value): the key read first is emptied again, so that the command goes on
// with both things empty, not with the user's key and an empty value.
TEST_F(WindowCommandsTest, WhenTheValuesCopyFailsTheKeyReadFirstIsEmptiedToo) {
  ASSERT_NO_FATAL_FAILURE(PickType("Key Type MenuBar", "B_STRING_TYPE"));
  ASSERT_NO_FATAL_FAILURE(PickType("Value Type MenuBar", "B_STRING_TYPE"));
  const std::string key = "a key long enough to need a heap block of its own";
  const std::string value = "a value long enough to need a heap block of its own";
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", key));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value));
  AVLDupTestSetAllocationCountdown(2);  // the key's copy succeeds, the value's fails
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  AVLDupTestSetAllocationCountdown(0);
  EXPECT_FALSE(AlertShown());
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"/"}));
  EXPECT_EQ(Text("Key Text Control"), key);
  EXPECT_EQ(Text("Value Text Control"), value);
  ExpectNoThingsLeft();
}

// An alert of a command that cannot be shown (its thread cannot start, or
// the display cannot open it, as under memory pressure) does not freeze the
// window: its text goes to standard error as one line, and the window goes
// on taking commands, whose alerts show again once memory is back.
TEST_F(WindowCommandsTest, AnAlertThatCannotBeShownGoesToStandardErrorAndTheWindowGoesOn) {
  struct Case {
    const char *name;
    void (*fail)(int countdown);
  } cases[] = {{"its thread cannot start", toolkit_testing::FailThreadStart},
               {"the display cannot open it", toolkit_testing::FailWindowOpen}};
  ASSERT_NO_FATAL_FAILURE(PostTypeMessage(MSG_KEY_TYPE, nullptr));  // no tree: Add is refused
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    testing::internal::CaptureStderr();
    test.fail(1);
    ASSERT_EQ(Window()->PostMessage(MSG_ADD), B_OK);
    const bool settled = Settle();
    test.fail(0);
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(settled) << "the window waits for an alert that never came";
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(written, "Error Message: AVLDupAdd failed!\n");

    ASSERT_EQ(Window()->PostMessage(MSG_ADD), B_OK);
    AlertSeen alert;
    ASSERT_TRUE(AnswerAlert(&alert));
    EXPECT_EQ(alert.text, "AVLDupAdd failed!");
  }
}

// An add refused for want of memory: the alert, then the refresh; the tree
// is as it was.
TEST_F(WindowCommandsTest, AnAddRefusedForWantOfMemoryIsReported) {
  // The first pair of an empty tree needs the library's first block of
  // node records: that allocation is the one refused.
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", "2"));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", "1"));
  AVLDupTestSetAllocationCountdown(1);
  ASSERT_EQ(Window()->PostMessage(MSG_ADD), B_OK);
  AlertSeen alert;
  ASSERT_TRUE(AnswerAlert(&alert));
  AVLDupTestSetAllocationCountdown(0);
  EXPECT_EQ(alert.text, "AVLDupAdd failed!");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(CountText(), "0");
  EXPECT_TRUE(TreePairs().empty());
  // Nothing is left half done: the same command works once memory is back.
  ASSERT_NO_FATAL_FAILURE(Add("2", "1"));
  EXPECT_EQ(CountText(), "1");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"2/1"}));
}
#endif

}  // namespace
}  // namespace application_test
