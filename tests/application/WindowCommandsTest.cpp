// The main window's commands, given as a person gives them: typing into the
// fields, clicking the buttons and the type menus, pressing Enter. Add and
// Delete write the canonical text back into the fields where it converts
// back to the same thing; duplicates and absent pairs are silent; a refused
// add says "AVLDupAdd failed!"; a type pick empties the tree and makes it
// again with the chosen type.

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

TEST_F(WindowCommandsTest, AStringOf1024CharactersIsAddedWholeAndStaysWholeInTheField) {
  ASSERT_NO_FATAL_FAILURE(PickType("Value Type MenuBar", "B_STRING_TYPE"));
  std::string value;
  for (int i = 0; i < 1024; ++i) value += char('a' + i % 26);
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", "1"));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  EXPECT_FALSE(AlertShown());
  // The library's text of it would be cut ("..."), which names another
  // string: the field keeps the user's whole text.
  EXPECT_EQ(Text("Value Text Control"), value);
  EXPECT_EQ(CountText(), "1");
  // So Delete, with the fields as they are, removes the very pair.
  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  EXPECT_EQ(CountText(), "0");
  ExpectNoThingsLeft();

  // A cut text names another string: it deletes nothing.
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value.substr(0, 1020) + "..."));
  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  EXPECT_EQ(CountText(), "1");

  // 1023 characters still fit the field whole.
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value.substr(0, 1023)));
  ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  EXPECT_EQ(Text("Value Text Control"), value.substr(0, 1023));
}

// After Add and Delete a field gets the library's text of what was read
// only when that text converts back to the same thing; otherwise the
// user's text stays, so that the next Delete or Add means the same pair.
TEST_F(WindowCommandsTest, AFieldGetsTheCanonicalTextOnlyWhenItNamesTheSameThing) {
  std::string longKey;
  for (int i = 0; i < 1099; ++i) longKey += char('A' + i % 26);
  const type_code kDouble = B_DOUBLE_TYPE, kString = B_STRING_TYPE;
  const struct {
    const char *what;
    const type_code *keyType;
    std::string key, value;
    std::string keyShown, valueShown;  // the fields after Add
  } kCases[] = {
      {"seven digits", &kDouble, "1.0000001", "2.0000002", "1.0000001", "2.0000002"},
      {"no number is 0", &kDouble, "abc", "1.50", "0", "1.5"},
      {"a trailing zero goes", &kDouble, "2.50", "-0", "2.5", "-0"},
      {"a 1099-character key", &kString, longKey, "3", longKey, "3"},
      {"a short string key", &kString, "short", "1e3", "short", "1000"},
  };
  for (const auto &Case : kCases) {
    SCOPED_TRACE(Case.what);
    ASSERT_NO_FATAL_FAILURE(PostTypeMessage(MSG_KEY_TYPE, Case.keyType));
    ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", Case.key));
    ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", Case.value));
    ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(Text("Key Text Control"), Case.keyShown);
    EXPECT_EQ(Text("Value Text Control"), Case.valueShown);
    EXPECT_EQ(CountText(), "1");
    // Add again with the fields as they now read: the same pair, no second.
    ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
    EXPECT_EQ(CountText(), "1");
    // And Delete with them removes it.
    ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
    EXPECT_EQ(CountText(), "0");
    EXPECT_EQ(Text("Key Text Control"), Case.keyShown);
    EXPECT_EQ(Text("Value Text Control"), Case.valueShown);
    ExpectNoThingsLeft();
  }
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
