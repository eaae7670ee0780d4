// Find in the tree picture, on the memory display: Ctrl+F looks up the key
// field's text as the current key type, Ctrl+Shift+F the key and value
// fields' pair. Every pair of the key is marked, in order, the search path
// runs from the root by the tree's order, the caption says what was found
// or why the text is not a key; F3 and Shift+F3 step through the matches
// and keep the current one in sight; Escape gives back the plain picture.

#include <algorithm>
#include <string>
#include <vector>

#include "ApplicationTestSupport.h"
#include "application/MessageCodes.h"
#include "application/TreeFind.h"

namespace application_test {
namespace {

uint32_t ArgbOf(rgb_color colour) {
  return Argb(colour.red, colour.green, colour.blue);
}

class TreeFindTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  }
  void SwitchKeyType(type_code type) {
    BMessage pick(MSG_KEY_TYPE);
    pick.AddInt32("TypeCode", static_cast<int32>(type));
    ASSERT_EQ(Window()->PostMessage(&pick), B_OK);
    ASSERT_TRUE(Settle());
  }
  void AddPair(const std::string &key, const std::string &value) {
    ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", key));
    ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value));
    ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  }
  void PressControl(char key, uint32 more = 0) {
    const std::string text(1, more & B_SHIFT_KEY ? char(key - 'a' + 'A') : key);
    Display().InjectKeyDown(WindowId(), key, text, B_CONTROL_KEY | more);
    Display().InjectKeyUp(WindowId(), key, text, B_CONTROL_KEY | more);
    ASSERT_TRUE(Settle());
  }
  void Find(const std::string &key) {
    ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", key));
    ASSERT_NO_FATAL_FAILURE(PressControl('f'));
  }
  void PressF3(uint32 modifiers = 0) {
    Display().InjectKeyDown(WindowId(), B_FUNCTION_KEY, "", modifiers, 3);
    Display().InjectKeyUp(WindowId(), B_FUNCTION_KEY, "", modifiers, 3);
    ASSERT_TRUE(Settle());
  }
  std::string Caption() {
    std::string caption;
    Locked([&] { caption = Window()->m_AVLTreeViewPntr->m_Find.Caption(); });
    return caption;
  }
  // The library's text of a thing of the current key type.
  static std::string KeyText(AVLDupThingConstPointer key) {
    char text[1024];
    AVLDupConvertThingToString(key, g_TypeForKeys, text, sizeof(text));
    return text;
  }
  // What the find marked, checked against the tree itself: the matches are
  // exactly the pairs whose key prints as `key`, in the tree's order; the
  // path starts at the root, each node a child of the one before, and ends
  // at a node of the key when there is one, else where the search fell out.
  void ExpectMarksAgainstTree(const std::string &key, size_t count) {
    Locked([&] {
      const TreeFind &find = Window()->m_AVLTreeViewPntr->m_Find;
      ASSERT_EQ(find.Matches().size(), count);
      std::vector<std::string> expected, marked;
      for (const std::string &pair : TreePairsUnlocked())
        if (pair.substr(0, pair.rfind('/')) == key) expected.push_back(pair);
      for (const AVLDupNodeStruct *node : find.Matches()) {
        char value[1024];
        AVLDupConvertThingToString(&node->value, g_TypeForValues, value, sizeof(value));
        marked.push_back(KeyText(&node->key) + "/" + value);
      }
      EXPECT_EQ(marked, expected);
      const std::vector<const AVLDupNodeStruct *> &path = find.Path();
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(path.front(), g_TheTree->rootPntr);
      for (size_t i = 1; i < path.size(); ++i)
        EXPECT_TRUE(path[i] == path[i - 1]->smallerChildPntr ||
                    path[i] == path[i - 1]->largerChildPntr)
            << "path step " << i;
      if (count > 0) {
        EXPECT_EQ(KeyText(&path.back()->key), key);
        EXPECT_TRUE(find.IsMatch(path.back()));
        EXPECT_EQ(find.Current(), find.Matches().front());
      } else {
        EXPECT_EQ(find.Current(), nullptr);
      }
    });
  }
  // TreePairs() for a caller that holds the lock already.
  std::vector<std::string> TreePairsUnlocked() {
    std::vector<std::string> pairs;
    AVLDupIterate(
        g_TheTree, NULL, NULL, false, NULL, NULL, false,
        [](AVLDupThingConstPointer key, AVLDupThingConstPointer value, void *data) -> bool {
          char valueText[1024];
          AVLDupConvertThingToString(value, g_TypeForValues, valueText, sizeof(valueText));
          static_cast<std::vector<std::string> *>(data)->push_back(KeyText(key) + "/" + valueText);
          return true;
        },
        &pairs);
    return pairs;
  }
};

// Each key type: a tree with one key stored three or two times among
// others, zero among them (so a text read as 0 would find it).
TEST_F(TreeFindTest, EveryKeyTypeFindsEveryPairOfTheKeyNoneOrSaysTheTextIsNoKey) {
  struct Lookup {
    const char *text;
    size_t count;
    const char *caption;
  };
  struct Case {
    type_code type;
    std::vector<std::string> keys;  // each added with the value of its index
    std::vector<Lookup> lookups;
  };
  const Case cases[] = {
      {B_INT32_TYPE,
       {"0", "5", "42", "-7", "42", "100", "42", "3"},
       {{"42", 3, "3 pairs with key 42"},
        {" 42 ", 3, "3 pairs with key 42"},
        {"43", 0, "no pair with key 43"},
        {"42abc", 0, "\"42abc\" is not a valid B_INT32_TYPE key"},
        {"abc", 0, "\"abc\" is not a valid B_INT32_TYPE key"},
        {"3000000000", 0, "\"3000000000\" is not a valid B_INT32_TYPE key"}}},
      {B_INT64_TYPE,
       {"9000000000", "0", "-1", "9000000000", "7", "9000000000"},
       {{"9000000000", 3, "3 pairs with key 9000000000"},
        {"1", 0, "no pair with key 1"},
        {"x", 0, "\"x\" is not a valid B_INT64_TYPE key"}}},
      {B_FLOAT_TYPE,
       {"2.5", "0", "2.5", "-1", "8", "2.5"},
       {{"2.5", 3, "3 pairs with key 2.5"},
        {"2.4", 0, "no pair with key 2.4"},
        {"2.5.1", 0, "\"2.5.1\" is not a valid B_FLOAT_TYPE key"}}},
      {B_DOUBLE_TYPE,
       {"-0.125", "0", "1e300", "-0.125", "4"},
       {{"-0.125", 2, "2 pairs with key -0.125"},
        {"1e300", 1, "1 pair with key 1e+300"},
        {"0.5", 0, "no pair with key 0.5"},
        {"", 0, "\"\" is not a valid B_DOUBLE_TYPE key"}}},
      {B_STRING_TYPE,
       {"pear", "", "apple", "pear", "a string longer than the inline form", "pear", "plum"},
       {{"pear", 3, "3 pairs with key pear"},
        {"a string longer than the inline form", 1,
         "1 pair with key a string longer than the inline form"},
        {"peach", 0, "no pair with key peach"},
        {"", 1, "1 pair with key "}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_NO_FATAL_FAILURE(SwitchKeyType(c.type));
    for (size_t i = 0; i < c.keys.size(); ++i)
      ASSERT_NO_FATAL_FAILURE(AddPair(c.keys[i], std::to_string(i)));
    ASSERT_EQ(TreeCount(), c.keys.size());
    for (const Lookup &lookup : c.lookups) {
      SCOPED_TRACE(std::string("\"") + lookup.text + "\"");
      ASSERT_NO_FATAL_FAILURE(Find(lookup.text));
      EXPECT_EQ(Caption(), lookup.caption);
      const bool valid = std::string(lookup.caption).find("is not a valid") == std::string::npos;
      if (valid) {
        // The key as the library prints it, which names the pairs.
        AVLDupThingUnion key = {};
        ASSERT_TRUE(AVLDupConvertStringToThing(lookup.text, &key, c.type));
        const std::string printed = KeyText(&key);
        AVLDupFreeThingArray(&key, c.type, 1);
        ASSERT_NO_FATAL_FAILURE(ExpectMarksAgainstTree(printed, lookup.count));
      } else {
        Locked([&] {
          EXPECT_TRUE(Window()->m_AVLTreeViewPntr->m_Find.Matches().empty());
          EXPECT_TRUE(Window()->m_AVLTreeViewPntr->m_Find.Path().empty());
        });
      }
    }
  }
}

TEST_F(TreeFindTest, FindPairLooksUpTheKeyAndTheValueAndSaysWhichTextIsWrong) {
  for (const char *value : {"1", "2", "3"}) ASSERT_NO_FATAL_FAILURE(AddPair("42", value));
  ASSERT_NO_FATAL_FAILURE(AddPair("7", "2"));
  const struct {
    const char *key, *value;
    const char *caption;
    size_t count;
  } cases[] = {
      {"42", "2", "1 pair with key 42 and value 2", 1},
      {"42", "9", "no pair with key 42 and value 9", 0},
      {"8", "2", "no pair with key 8 and value 2", 0},
      {"42", "zz", "\"zz\" is not a valid B_DOUBLE_TYPE value", 0},
      {"4 2", "2", "\"4 2\" is not a valid B_DOUBLE_TYPE key", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.value);
    ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", c.key));
    ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", c.value));
    ASSERT_NO_FATAL_FAILURE(PressControl('f', B_SHIFT_KEY));
    EXPECT_EQ(Caption(), c.caption);
    Locked([&] {
      const TreeFind &find = Window()->m_AVLTreeViewPntr->m_Find;
      ASSERT_EQ(find.Matches().size(), c.count);
      if (c.count == 1) {
        EXPECT_EQ(find.Matches()[0]->key.doubleThing, 42);
        EXPECT_EQ(find.Matches()[0]->value.doubleThing, 2);
        EXPECT_EQ(find.Path().back(), find.Matches()[0]);
      }
    });
  }
}

TEST_F(TreeFindTest, MarksAndCaptionShowUntilEscapeGivesBackThePlainPicture) {
  for (int key = 1; key <= 7; ++key) ASSERT_NO_FATAL_FAILURE(AddPair(std::to_string(key), "0"));
  ASSERT_NO_FATAL_FAILURE(AddPair("3", "1"));
  const std::vector<uint32_t> plain = Frame();
  const uint32_t current = ArgbOf(TreeFind::kCurrentMatchColour);
  const uint32_t other = ArgbOf(TreeFind::kMatchColour);
  const uint32_t path = ArgbOf(TreeFind::kPathColour);
  for (uint32_t colour : {current, other, path}) EXPECT_EQ(CountInTreeView(plain, colour), 0);

  ASSERT_NO_FATAL_FAILURE(Find("3"));
  EXPECT_EQ(Caption(), "2 pairs with key 3");
  const std::vector<uint32_t> found = Frame();
  EXPECT_GT(CountInTreeView(found, current), 100);
  EXPECT_GT(CountInTreeView(found, other), 100);
  EXPECT_GT(CountInTreeView(found, path), 20);
  // The caption's white plate in the view's bottom-left corner.
  const BRect area = FrameInWindow("AVLTreeView");
  EXPECT_EQ(found[size_t(area.bottom - 8) * fFrameWidth + size_t(area.left + 8)],
            Argb(255, 255, 255));

  // Escape with the focus in the key field clears it all; scrolled back to
  // where it was (the find brought the current match into sight), the
  // picture is the plain one.
  Display().InjectKeyDown(WindowId(), B_ESCAPE);
  Display().InjectKeyUp(WindowId(), B_ESCAPE);
  ASSERT_TRUE(Settle());
  Locked([&] { Window()->m_AVLTreeViewPntr->ScrollTo(0, 0); });
  EXPECT_EQ(Frame(), plain);
  EXPECT_EQ(Caption(), "");
  // Another Escape, with nothing found, changes nothing.
  Display().InjectKeyDown(WindowId(), B_ESCAPE);
  Display().InjectKeyUp(WindowId(), B_ESCAPE);
  EXPECT_EQ(Frame(), plain);
}

TEST_F(TreeFindTest, F3AndShiftF3StepThroughTheMatchesAndKeepTheCurrentOneInSight) {
  BMessage addLots(MSG_ADD_LOTS);
  App()->MessageReceived(&addLots);
  for (int i = 0; i < 40; ++i) App()->Pulse();  // keys 1023 down to 984
  App()->MessageReceived(&addLots);
  for (const char *value : {"1", "2", "3"}) ASSERT_NO_FATAL_FAILURE(AddPair("984", value));
  ASSERT_NO_FATAL_FAILURE(Find("984"));
  EXPECT_EQ(Caption(), "4 pairs with key 984");
  std::vector<const AVLDupNodeStruct *> matches;
  Locked([&] { matches = Window()->m_AVLTreeViewPntr->m_Find.Matches(); });
  ASSERT_EQ(matches.size(), 4u);

  auto expectCurrent = [&](size_t index, const std::string &caption) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(Caption(), caption);
    Locked([&] {
      AVLTreeView *view = Window()->m_AVLTreeViewPntr;
      ASSERT_EQ(view->m_Find.Current(), matches[index]);
      for (int level = 0; level < view->m_NumberOfLevels; ++level)
        for (auto *item = view->m_LevelLists[level].head; item != NULL; item = item->next)
          if (item->nodePntr == matches[index]) {
            const BRect box(item->location.x, item->location.y,
                            item->location.x + view->m_BoxPixelWidth,
                            item->location.y + view->m_BoxPixelHeight);
            EXPECT_TRUE(view->Bounds().Contains(box)) << "the current box is not in sight";
          }
    });
  };
  expectCurrent(0, "4 pairs with key 984");
  const char *const captions[] = {"4 pairs with key 984", "pair 2 of 4 with key 984",
                                  "pair 3 of 4 with key 984", "pair 4 of 4 with key 984"};
  for (size_t step : {1, 2, 3, 0}) {
    ASSERT_NO_FATAL_FAILURE(PressF3());
    expectCurrent(step, captions[step]);
  }
  ASSERT_NO_FATAL_FAILURE(PressF3(B_SHIFT_KEY));
  expectCurrent(3, captions[3]);
  ASSERT_NO_FATAL_FAILURE(PressF3(B_SHIFT_KEY));
  expectCurrent(2, captions[2]);
}

TEST_F(TreeFindTest, TheFindFollowsChangesOfTheTreeAndEndsWithAChangeOfType) {
  for (const char *value : {"1", "2", "3"}) ASSERT_NO_FATAL_FAILURE(AddPair("42", value));
  ASSERT_NO_FATAL_FAILURE(Find("42"));
  EXPECT_EQ(Caption(), "3 pairs with key 42");
  ASSERT_NO_FATAL_FAILURE(AddPair("42", "4"));
  EXPECT_EQ(Caption(), "4 pairs with key 42");
  ASSERT_NO_FATAL_FAILURE(ExpectMarksAgainstTree("42", 4));
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", "42"));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", "1"));
  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  EXPECT_EQ(Caption(), "3 pairs with key 42");
  ASSERT_NO_FATAL_FAILURE(ExpectMarksAgainstTree("42", 3));
  ASSERT_NO_FATAL_FAILURE(SwitchKeyType(B_DOUBLE_TYPE));  // the same type: an empty tree
  EXPECT_EQ(Caption(), "no pair with key 42");
  ASSERT_NO_FATAL_FAILURE(SwitchKeyType(B_INT32_TYPE));
  EXPECT_EQ(Caption(), "");
}

}  // namespace
}  // namespace application_test
