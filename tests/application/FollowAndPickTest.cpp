// Follow Changes and picking a pair from the picture, on the memory
// display: Ctrl+L toggles Follow Changes (off at start); with it on, the
// box of the pair just added is green and in sight, and a Delete takes the
// mark away; with it off the picture is the plain one. A Control+click on
// a box fills the fields with texts that name exactly its pair, and marks
// the box; a plain click, a drag and a double click leave the fields as
// typed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationTestSupport.h"
#include "application/MessageCodes.h"
#include "application/TreeViewContextMenu.h"
#include "application/TreeViewZoom.h"

namespace application_test {
namespace {

const uint32_t kMarked =
    Argb(TreeViewMarks::kMarkedBoxColour.red, TreeViewMarks::kMarkedBoxColour.green,
         TreeViewMarks::kMarkedBoxColour.blue);
const uint32_t kYellow = Argb(255, 255, 0);

class FollowAndPickTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  }
  void AddPair(const std::string &key, const std::string &value) {
    ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", key));
    ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", value));
    ASSERT_NO_FATAL_FAILURE(Click("Add Button"));
  }
  void PressControlL() {
    Display().InjectKeyDown(WindowId(), 'l', "l", B_CONTROL_KEY);
    Display().InjectKeyUp(WindowId(), 'l', "l", B_CONTROL_KEY);
    ASSERT_TRUE(Settle());
  }
  bool Following() {
    bool on = false;
    Locked([&] { on = Window()->m_AVLTreeViewPntr->FollowChanges(); });
    return on;
  }
  // The middle of a pair's box in window coordinates; false when the pair
  // is not laid out.
  bool BoxMiddle(double key, BPoint *where) {
    bool found = false;
    Locked([&] {
      AVLTreeView *view = Window()->m_AVLTreeViewPntr;
      for (int level = 0; level < view->m_NumberOfLevels && !found; ++level) {
        for (auto *item = view->m_LevelLists[level].head; item != NULL; item = item->next) {
          if (item->nodePntr->key.doubleThing != key) continue;
          BPoint inView(item->location.x + view->m_BoxPixelWidth / 2,
                        item->location.y + view->m_BoxPixelHeight / 2);
          BPoint screen = view->ConvertToScreen(inView);
          *where = BPoint(std::floor(screen.x - Window()->Frame().left),
                          std::floor(screen.y - Window()->Frame().top));
          found = true;
          break;
        }
      }
    });
    return found;
  }
  // A Control+click: the deliberate pick.
  void PickAt(BPoint where) {
    Display().InjectMouseMoved(WindowId(), where.x, where.y);
    Display().InjectMouseDown(WindowId(), where.x, where.y, display::kButtonPrimary, 1,
                              B_CONTROL_KEY);
    Display().InjectMouseUp(WindowId(), where.x, where.y, 0, B_CONTROL_KEY);
    ASSERT_TRUE(Settle());
  }
};

TEST_F(FollowAndPickTest, ControlLTogglesFollowChangesWhichIsOffAtStart) {
  EXPECT_FALSE(Following());
  ASSERT_NO_FATAL_FAILURE(PressControlL());
  EXPECT_TRUE(Following());
  ASSERT_NO_FATAL_FAILURE(PressControlL());
  EXPECT_FALSE(Following());
}

TEST_F(FollowAndPickTest, TheAddedPairIsMarkedUntilADeleteAndNothingIsMarkedWhenOff) {
  ASSERT_NO_FATAL_FAILURE(AddPair("1", "1"));
  ASSERT_NO_FATAL_FAILURE(AddPair("2", "2"));
  const std::vector<uint32_t> plain = Frame();
  EXPECT_EQ(CountInTreeView(plain, kMarked), 0);

  // Turned on and off again, the picture is the very same.
  ASSERT_NO_FATAL_FAILURE(PressControlL());
  ASSERT_NO_FATAL_FAILURE(PressControlL());
  EXPECT_EQ(Frame(), plain);

  ASSERT_NO_FATAL_FAILURE(PressControlL());
  ASSERT_NO_FATAL_FAILURE(AddPair("3", "3"));
  std::vector<uint32_t> marked = Frame();
  const int64_t markedPixels = CountInTreeView(marked, kMarked);
  EXPECT_GT(markedPixels, 100);
  // Exactly one box is marked: the other two stay yellow.
  Locked([&] {
    const float w = Window()->m_AVLTreeViewPntr->m_BoxPixelWidth;
    const float h = Window()->m_AVLTreeViewPntr->m_BoxPixelHeight;
    EXPECT_LT(markedPixels, int64_t(w * h));
  });
  BPoint middle;
  ASSERT_TRUE(BoxMiddle(3, &middle));
  EXPECT_EQ(marked[size_t(middle.y) * fFrameWidth + size_t(middle.x) - 20], kMarked);
  ASSERT_TRUE(BoxMiddle(1, &middle));
  EXPECT_EQ(marked[size_t(middle.y) * fFrameWidth + size_t(middle.x) - 20], kYellow);

  // Delete takes the mark away.
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", "1"));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", "1"));
  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(CountInTreeView(Frame(), kMarked), 0);
}

TEST_F(FollowAndPickTest, AfterAGrowthStepTheMarkedBoxIsInsideTheView) {
  ASSERT_NO_FATAL_FAILURE(PressControlL());
  BMessage addLots(MSG_ADD_LOTS);
  App()->MessageReceived(&addLots);
  for (int i = 0; i < 40; ++i) App()->Pulse();  // a picture far wider than the view
  const std::vector<uint32_t> pixels = Frame();
  float pictureWidth = 0, viewWidth = 0;
  Locked([&] {
    pictureWidth = Window()->m_AVLTreeViewPntr->m_TreePixelWidth;
    viewWidth = Window()->m_AVLTreeViewPntr->Bounds().Width();
  });
  ASSERT_GT(pictureWidth, 3 * viewWidth);
  // The box of the last pair (number 984) is marked, whole, in the view.
  BPoint middle;
  ASSERT_TRUE(BoxMiddle(984, &middle));
  const BRect area = FrameInWindow("AVLTreeView");
  EXPECT_TRUE(area.Contains(middle));
  Locked([&] {
    AVLTreeView *view = Window()->m_AVLTreeViewPntr;
    BRect box;
    for (int level = 0; level < view->m_NumberOfLevels; ++level)
      for (auto *item = view->m_LevelLists[level].head; item != NULL; item = item->next)
        if (view->m_Marks.IsMarked(item->nodePntr)) {
          EXPECT_EQ(item->nodePntr->key.doubleThing, 984);
          box = BRect(item->location.x, item->location.y, item->location.x + view->m_BoxPixelWidth,
                      item->location.y + view->m_BoxPixelHeight);
        }
    EXPECT_TRUE(view->Bounds().Contains(box)) << "the marked box is not whole in sight";
  });
  EXPECT_GT(CountInTreeView(pixels, kMarked), 100);
}

TEST_F(FollowAndPickTest, ZoomedOutToPlainBoxesTheAddedPairIsStillMarked) {
  ASSERT_NO_FATAL_FAILURE(PressControlL());
  BMessage addLots(MSG_ADD_LOTS);
  App()->MessageReceived(&addLots);
  for (int i = 0; i < 40; ++i) App()->Pulse();
  BMessage fit(MSG_ZOOM_FIT);
  ASSERT_EQ(Window()->PostMessage(&fit, Window()->m_AVLTreeViewPntr), B_OK);
  const std::vector<uint32_t> pixels = Frame();
  Locked([&] {
    ASSERT_FALSE(tree_view_zoom::ShowsText(*Window()->m_AVLTreeViewPntr)) << "boxes not plain";
  });
  EXPECT_GT(CountInTreeView(pixels, kMarked), 0);
  EXPECT_GT(CountInTreeView(pixels, kYellow), CountInTreeView(pixels, kMarked));
}

TEST_F(FollowAndPickTest, AControlClickOnABoxFillsTheFieldsWithItsExactPairSoDeleteDeletesIt) {
  // 0.1 + 0.2 needs 17 significant digits; the library prints it as 0.3.
  const double value = 0.1 + 0.2;
  ASSERT_NO_FATAL_FAILURE(AddPair("7", "0.30000000000000004"));
  ASSERT_NO_FATAL_FAILURE(AddPair("7", "0.3"));
  ASSERT_NO_FATAL_FAILURE(AddPair("8", "-2.5e-300"));
  EXPECT_EQ(CountText(), "3");
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", "untouched"));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", "untouched"));

  // Outside every box, and with the secondary button (which opens the
  // picture's context menu, closed again with Escape): no pick.
  const BRect area = FrameInWindow("AVLTreeView");
  ASSERT_NO_FATAL_FAILURE(ClickAt(BPoint(area.left + 2, area.bottom - 2)));
  BPoint middle;
  ASSERT_TRUE(BoxMiddle(8, &middle));
  Display().InjectMouseDown(WindowId(), middle.x, middle.y, display::kButtonSecondary);
  Display().InjectMouseUp(WindowId(), middle.x, middle.y);
  ASSERT_NE(Display().WaitForWindow("_menu_", 5000000), 0u);
  ASSERT_TRUE(Settle());
  Display().InjectKeyDown(WindowId(), B_ESCAPE);
  Display().InjectKeyUp(WindowId(), B_ESCAPE);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(WaitFor([&] { return Display().FindWindow("_menu_") == 0; }));
  EXPECT_EQ(Text("Key Text Control"), "untouched");
  EXPECT_EQ(Text("Value Text Control"), "untouched");

  // The pair 7 / 0.1 + 0.2 sits in one of the two boxes with key 7.
  Locked([&] {
    AVLTreeView *view = Window()->m_AVLTreeViewPntr;
    for (int level = 0; level < view->m_NumberOfLevels; ++level)
      for (auto *item = view->m_LevelLists[level].head; item != NULL; item = item->next)
        if (item->nodePntr->value.doubleThing == value) {
          BPoint screen =
              view->ConvertToScreen(BPoint(item->location.x + 10, item->location.y + 10));
          middle = BPoint(std::floor(screen.x - Window()->Frame().left),
                          std::floor(screen.y - Window()->Frame().top));
        }
  });
  ASSERT_NO_FATAL_FAILURE(PickAt(middle));
  EXPECT_EQ(Text("Key Text Control"), "7");
  EXPECT_EQ(Text("Value Text Control"), "0.30000000000000004");
  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(TreePairs(), std::vector<std::string>({"7/0.3", "8/-2.5e-300"}));

  ASSERT_TRUE(BoxMiddle(8, &middle));
  ASSERT_NO_FATAL_FAILURE(PickAt(middle));
  EXPECT_EQ(Text("Value Text Control"), "-2.5e-300");
}

TEST_F(FollowAndPickTest, AControlClickOnABoxWithALongStringKeyGivesTheWholeString) {
  BMessage pick(MSG_KEY_TYPE);
  pick.AddInt32("TypeCode", static_cast<int32>(B_STRING_TYPE));
  ASSERT_EQ(Window()->PostMessage(&pick), B_OK);
  ASSERT_TRUE(Settle());
  std::string key;
  for (int i = 0; i < 1099; ++i) key += char('a' + i % 26);
  ASSERT_NO_FATAL_FAILURE(AddPair(key, "5"));
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", ""));
  BPoint corner;
  Locked([&] {
    AVLTreeView *view = Window()->m_AVLTreeViewPntr;
    const auto *item = view->m_LevelLists[0].head;
    BPoint screen = view->ConvertToScreen(BPoint(item->location.x + 10, item->location.y + 10));
    corner = BPoint(std::floor(screen.x - Window()->Frame().left),
                    std::floor(screen.y - Window()->Frame().top));
  });
  ASSERT_NO_FATAL_FAILURE(PickAt(corner));
  EXPECT_EQ(Text("Key Text Control"), key);
  EXPECT_EQ(Text("Value Text Control"), "5");
  ASSERT_NO_FATAL_FAILURE(Click("Delete Button"));
  EXPECT_EQ(CountText(), "0");
}

// Only a deliberate gesture changes the fields: a plain click, a drag and
// a double click on a box, and a double click beside the boxes, leave the
// typed text as it is.
TEST_F(FollowAndPickTest, APlainClickADragAndADoubleClickLeaveTheTypedTextAlone) {
  ASSERT_NO_FATAL_FAILURE(AddPair("1", "1"));
  ASSERT_NO_FATAL_FAILURE(AddPair("2", "2"));
  ASSERT_NO_FATAL_FAILURE(AddPair("3", "3"));
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", "typed key"));
  ASSERT_NO_FATAL_FAILURE(SetText("Value Text Control", "typed value"));
  BPoint box;
  ASSERT_TRUE(BoxMiddle(1, &box));
  const BRect area = FrameInWindow("AVLTreeView");
  const BPoint beside(area.right - 3, area.bottom - 3);
  const struct {
    const char *name;
    std::function<void()> gesture;
  } cases[] = {
      {"a click on a box", [&] { ClickAt(box); }},
      {"a drag from a box",
       [&] {
         Display().InjectMouseMoved(WindowId(), box.x, box.y);
         Display().InjectMouseDown(WindowId(), box.x, box.y);
         Display().InjectMouseMoved(WindowId(), box.x + 40, box.y + 10, display::kButtonPrimary);
         Display().InjectMouseUp(WindowId(), box.x + 40, box.y + 10);
       }},
      {"a double click on a box",
       [&] {
         ClickAt(box);
         Display().InjectMouseDown(WindowId(), box.x, box.y, display::kButtonPrimary, 2);
         Display().InjectMouseUp(WindowId(), box.x, box.y);
       }},
      {"a double click beside the boxes",
       [&] {
         ClickAt(beside);
         Display().InjectMouseDown(WindowId(), beside.x, beside.y, display::kButtonPrimary, 2);
         Display().InjectMouseUp(WindowId(), beside.x, beside.y);
       }},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.name);
    test.gesture();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Text("Key Text Control"), "typed key");
    EXPECT_EQ(Text("Value Text Control"), "typed value");
    ASSERT_TRUE(BoxMiddle(1, &box));  // the double click may have zoomed
  }
  EXPECT_EQ(CountText(), "3");
}

// A picked box is marked, Follow Changes off, until the tree next changes;
// "Use This Pair" from the box's context menu picks as Control+click does.
TEST_F(FollowAndPickTest, APickedPairIsMarkedUntilTheNextChangeAndUseThisPairPicksToo) {
  ASSERT_NO_FATAL_FAILURE(AddPair("1", "1"));
  ASSERT_NO_FATAL_FAILURE(AddPair("2", "2"));
  ASSERT_FALSE(Following());
  EXPECT_EQ(CountInTreeView(Frame(), kMarked), 0);
  BPoint box;
  ASSERT_TRUE(BoxMiddle(1, &box));
  ASSERT_NO_FATAL_FAILURE(PickAt(box));
  EXPECT_EQ(Text("Key Text Control"), "1");
  EXPECT_GT(CountInTreeView(Frame(), kMarked), 100);
  ASSERT_NO_FATAL_FAILURE(AddPair("3", "3"));
  EXPECT_EQ(CountInTreeView(Frame(), kMarked), 0);

  // The menu opened on the box of 3 carries its point; its command picks.
  ASSERT_TRUE(BoxMiddle(3, &box));
  ASSERT_NO_FATAL_FAILURE(SetText("Key Text Control", ""));
  BMessage use(uint32(0));
  Locked([&] {
    AVLTreeView *view = Window()->m_AVLTreeViewPntr;
    const BPoint inView = view->ConvertFromScreen(box + Window()->Frame().LeftTop());
    std::unique_ptr<BPopUpMenu> menu(tree_view_context_menu::Build(*view, false, &inView));
    ASSERT_NE(menu, nullptr);
    for (int32 i = 0; i < menu->CountItems(); ++i)
      if (std::string(menu->ItemAt(i)->Label()) == "Use This Pair")
        use = *menu->ItemAt(i)->Message();
  });
  ASSERT_EQ(use.what, uint32(MSG_USE_PAIR));
  // Sent after the tree changed, it is ignored: its point meant the old layout.
  BMessage stale(use);
  stale.ReplaceInt32("layout", -7);
  ASSERT_EQ(Window()->PostMessage(&stale, Window()->m_AVLTreeViewPntr), B_OK);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Text("Key Text Control"), "");
  ASSERT_EQ(Window()->PostMessage(&use, Window()->m_AVLTreeViewPntr), B_OK);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Text("Key Text Control"), "3");
  EXPECT_EQ(Text("Value Text Control"), "3");
  EXPECT_GT(CountInTreeView(Frame(), kMarked), 100);
}

}  // namespace
}  // namespace application_test
