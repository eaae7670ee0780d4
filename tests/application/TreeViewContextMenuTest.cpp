// The tree picture's context menu on the memory display: its items, how it
// opens (secondary button; Menu key and Shift+F10 with the focus), and that
// picking an item reaches the view's own zoom commands.

#include "TreeViewTestSupport.h"
#include "application/MessageCodes.h"
#include "application/TreeViewContextMenu.h"
#include "application/TreeViewZoom.h"
#include "platform/interface/MenuListView.h"

namespace treeview_test {
namespace {

constexpr BRect kWindowFrame(100, 100, 519, 399);  // 420 x 300
constexpr const char *kMenuTitle = "_menu_";       // the open list's window

BRect ViewFrameInScrollView() {
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  return BRect(0, 0, 419 - 2 * border - B_V_SCROLL_BAR_WIDTH,
               299 - 2 * border - B_H_SCROLL_BAR_HEIGHT);
}

// The follow state is read where a view has one.
TEST(TreeViewContextMenuItems, TheMarkFollowsTheViewsFollowState) {
  struct Following {
    bool FollowChanges() const { return true; }
  };
  struct NotFollowing {
    bool FollowChanges() const { return false; }
  };
  struct WithoutFollowing {};
  EXPECT_TRUE(tree_view_context_menu::IsFollowingChanges(Following()));
  EXPECT_FALSE(tree_view_context_menu::IsFollowingChanges(NotFollowing()));
  EXPECT_FALSE(tree_view_context_menu::IsFollowingChanges(WithoutFollowing()));
}

class TreeViewContextMenuTest : public TreeViewTest {
 protected:
  void SetUp() override {
    TreeViewTest::SetUp();
    fTree = std::make_unique<LibraryTree>(LibraryTree::Ascending(255));
    g_TheTree = fTree->Record();
    Open(kWindowFrame, ViewFrameInScrollView(), true);
    RebuildAndWait();
  }
  void TearDown() override {
    if (window != nullptr) CloseWindow();
    TreeViewTest::TearDown();
    fTree.reset();
  }
  // Waits for the open list, clicks its entry `index` and waits for the
  // list to close and the command to be handled.
  void PickEntry(int index) {
    display::WindowId list = Display().WaitForWindow(kMenuTitle, kTimeout);
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(Display().WaitForFrameCount(list, 0, kTimeout));
    const float height = interface_private::MenuEntryHeight(interface_private::MenuEntry{});
    const float y = 1 + index * height + height / 2;
    ASSERT_TRUE(Display().InjectMouseMoved(list, 40, y));
    ASSERT_TRUE(Display().InjectMouseDown(list, 40, y));
    ASSERT_TRUE(Display().InjectMouseUp(list, 40, y));
    ASSERT_TRUE(WaitFor([&] { return Display().FindWindow(kMenuTitle) == 0; }));
    ASSERT_TRUE(window->Settle());
  }
  float Scale() {
    float scale = 0;
    Locked([&] { scale = window->view->Scale(); });
    return scale;
  }
  void PressKey(int32 key, uint32 modifiers = 0, int32 functionKey = 0) {
    ASSERT_TRUE(Display().InjectKeyDown(id, key, "", modifiers, functionKey));
    ASSERT_TRUE(Display().InjectKeyUp(id, key, "", modifiers, functionKey));
  }
  std::unique_ptr<LibraryTree> fTree;
};

// A menu's items, separators left aside.
std::vector<BMenuItem *> ItemsOf(BPopUpMenu &menu) {
  std::vector<BMenuItem *> items;
  for (int32 i = 0; i < menu.CountItems(); ++i) {
    if (dynamic_cast<BSeparatorItem *>(menu.ItemAt(i)) == nullptr) items.push_back(menu.ItemAt(i));
  }
  return items;
}

TEST_F(TreeViewContextMenuTest, ItsItemsWithTheirKeysAndCommandsAimedAtTheView) {
  ASSERT_TRUE(window->Lock());
  AVLTreeView &view = *window->view;
  struct Expected {
    const char *label;
    uint32 command;  // 0: the zoom shown (not enabled)
    const char *keys;
    bool toWindow = false;  // the window's command, not the view's
  };
  const Expected expected[] = {
      {"Zoom In", MSG_ZOOM_IN, "Ctrl++"},
      {"Zoom Out", MSG_ZOOM_OUT, "Ctrl+-"},
      {"Actual Size", MSG_ZOOM_ACTUAL, "Ctrl+0"},
      {"Zoom to Fit", MSG_ZOOM_FIT, ""},
      {"Follow Changes", MSG_FOLLOW_CHANGES, "Ctrl+L"},
      {"Show Balance", MSG_SHOW_BALANCE, "Ctrl+B"},
      {"Find", MSG_FIND, "Ctrl+F"},
      {"Find Pair", MSG_FIND_PAIR, "Ctrl+Shift+F"},
      {"Find Next", MSG_FIND_NEXT, "F3"},
      {"Find Previous", MSG_FIND_PREVIOUS, "Shift+F3"},
      {"Clear Find", MSG_FIND_CLEAR, "Esc"},
      {"Show Steps", MSG_SHOW_STEPS, "Ctrl+J"},
      {"Play or Pause Steps", MSG_STEPS_PLAY, "Space"},
      {"Step Forward", MSG_STEPS_FORWARD, "."},
      {"Step Back", MSG_STEPS_BACK, ","},
      {"Faster Steps", MSG_STEPS_FASTER, "]"},
      {"Slower Steps", MSG_STEPS_SLOWER, "["},
      {"Add Pairs From Clipboard", MSG_ADD_PAIRS_FROM_CLIPBOARD, "", true},
      {"Open Pairs…", MSG_OPEN_PAIRS, "Ctrl+O", true},
      {"Save Pairs", MSG_SAVE_PAIRS, "Ctrl+S", true},
      {"Save Pairs As…", MSG_SAVE_PAIRS_AS, "Ctrl+Shift+S", true},
      {"Export Picture…", MSG_EXPORT_PICTURE, "Ctrl+E", true},
      {"Tidy Layout", MSG_TIDY_LAYOUT, "Ctrl+T"},
      {"Overview", MSG_OVERVIEW, "Ctrl+M"},
      {"Zoom: 100%", 0, ""},
  };
  for (bool following : {false, true}) {
    SCOPED_TRACE(following ? "every switch on" : "every switch off");
    // The switches' marks follow the view too.
    view.fTidyLayout = following;
    view.m_ShowBalance = following;
    view.m_Player.SetOn(following);
    std::unique_ptr<BPopUpMenu> menu(tree_view_context_menu::Build(view, following));
    ASSERT_NE(menu, nullptr);  // (the window stays locked: a failure ends the test)
    const std::vector<BMenuItem *> items = ItemsOf(*menu);
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
      BMenuItem *item = items[i];
      EXPECT_STREQ(item->Label(), expected[i].label);
      EXPECT_STREQ(item->ShortcutLabel(), expected[i].keys);
      ASSERT_NE(item->Message(), nullptr);
      EXPECT_EQ(item->Message()->what, expected[i].command);
      EXPECT_EQ(item->IsEnabled(), expected[i].command != 0);
      EXPECT_EQ(item->Target(), expected[i].toWindow ? static_cast<BHandler *>(window) : &view);
      EXPECT_EQ(item->IsMarked(), following && (expected[i].command == MSG_FOLLOW_CHANGES ||
                                                expected[i].command == MSG_TIDY_LAYOUT ||
                                                expected[i].command == MSG_SHOW_BALANCE ||
                                                expected[i].command == MSG_SHOW_STEPS));
    }
  }
  view.fTidyLayout = false;
  view.m_ShowBalance = false;
  view.m_Player.SetOn(false);
  // Opened on a box, "Use This Pair" comes before the zoom, for that
  // point of this layout; opened beside the boxes, it does not.
  const LevelItemStruct *root = view.m_LevelLists[0].head;
  const BPoint onBox(root->location.x + 10, root->location.y + 10), offBox(2, 2);
  std::unique_ptr<BPopUpMenu> onMenu(tree_view_context_menu::Build(view, false, &onBox));
  std::unique_ptr<BPopUpMenu> offMenu(tree_view_context_menu::Build(view, false, &offBox));
  ASSERT_NE(onMenu, nullptr);
  ASSERT_NE(offMenu, nullptr);
  EXPECT_EQ(ItemsOf(*offMenu).size(), std::size(expected));
  const std::vector<BMenuItem *> onItems = ItemsOf(*onMenu);
  ASSERT_EQ(onItems.size(), std::size(expected) + 1);
  EXPECT_EQ(onMenu->CountItems(), offMenu->CountItems() + 2);  // the item and its separator
  BMenuItem *use = onItems[std::size(expected) - 1];
  EXPECT_STREQ(use->Label(), "Use This Pair");
  EXPECT_STREQ(use->ShortcutLabel(), "Ctrl+Click");
  ASSERT_NE(use->Message(), nullptr);
  EXPECT_EQ(use->Message()->what, MSG_USE_PAIR);
  BPoint where;
  int32 layout = -1;
  EXPECT_EQ(use->Message()->FindPoint("where", &where), B_OK);
  EXPECT_EQ(use->Message()->FindInt32("layout", &layout), B_OK);
  EXPECT_EQ(where, onBox);
  EXPECT_EQ(layout, view.fLayoutGeneration);
  window->Unlock();
}

TEST_F(TreeViewContextMenuTest, TheSecondaryButtonOpensItAndEachZoomItemZooms) {
  const float step = tree_view_zoom::kStep;
  struct Case {
    int entry;
    float scale;  // afterwards; 0: the fit
  };
  const Case cases[] = {{0, step}, {1, 1}, {1, 1 / step}, {2, 1}, {3, 0}};
  for (const Case &test : cases) {
    SCOPED_TRACE("entry " + std::to_string(test.entry));
    // The right button pressed and released on the picture leaves the
    // menu open until an entry is clicked.
    ASSERT_TRUE(Display().InjectMouseMoved(id, 150, 120));
    ASSERT_TRUE(Display().InjectMouseDown(id, 150, 120, B_SECONDARY_MOUSE_BUTTON));
    ASSERT_TRUE(Display().InjectMouseUp(id, 150, 120, 0));
    ASSERT_NO_FATAL_FAILURE(PickEntry(test.entry));
    if (test.scale > 0) {
      EXPECT_FLOAT_EQ(Scale(), test.scale);
    } else {
      Locked(
          [&] { EXPECT_GE(window->view->Bounds().Width() + 1, window->view->m_TreePixelWidth); });
    }
  }
}

TEST_F(TreeViewContextMenuTest, AClickElsewhereClosesItWithoutACommand) {
  ASSERT_TRUE(Display().InjectMouseDown(id, 150, 120, B_SECONDARY_MOUSE_BUTTON));
  ASSERT_TRUE(Display().InjectMouseUp(id, 150, 120, 0));
  ASSERT_NE(Display().WaitForWindow(kMenuTitle, kTimeout), 0u);
  ASSERT_TRUE(window->Settle());
  ASSERT_TRUE(Display().InjectMouseDown(id, 20, 250));
  ASSERT_TRUE(Display().InjectMouseUp(id, 20, 250, 0));
  ASSERT_TRUE(WaitFor([&] { return Display().FindWindow(kMenuTitle) == 0; }));
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(TreeViewContextMenuTest, TheMenuKeyAndShiftF10OpenItWhenThePictureHasTheFocus) {
  struct Case {
    const char *name;
    int32 key;
    uint32 modifiers;
    int32 functionKey;
  };
  const Case cases[] = {
      {"the Menu key", B_CONTEXT_MENU_KEY, 0, 0},
      {"Shift+F10", B_FUNCTION_KEY, B_SHIFT_KEY, 10},
  };
  // A left click on the picture gives it the focus, and opens nothing.
  ASSERT_TRUE(Display().InjectMouseDown(id, 150, 120));
  ASSERT_TRUE(Display().InjectMouseUp(id, 150, 120, 0));
  ASSERT_TRUE(window->Settle());
  Locked([&] { EXPECT_TRUE(window->view->IsFocus()); });
  EXPECT_EQ(Display().FindWindow(kMenuTitle), 0u);
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    PressKey(test.key, test.modifiers, test.functionKey);
    display::WindowId list = Display().WaitForWindow(kMenuTitle, kTimeout);
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(window->Settle());
    // From the keyboard the first entry is lit: Enter zooms in.
    float before = Scale();
    PressKey(B_ENTER);
    ASSERT_TRUE(WaitFor([&] { return Display().FindWindow(kMenuTitle) == 0; }));
    ASSERT_TRUE(window->Settle());
    EXPECT_FLOAT_EQ(Scale(), tree_view_zoom::SteppedScale(before, 1, 0.01f));
    // The focus is back on the picture.
    Locked([&] { EXPECT_TRUE(window->view->IsFocus()); });
  }
  // F10 alone is not the menu's key.
  PressKey(B_FUNCTION_KEY, 0, 10);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(Display().FindWindow(kMenuTitle), 0u);
}

}  // namespace
}  // namespace treeview_test
