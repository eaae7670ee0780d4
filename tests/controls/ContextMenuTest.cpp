// Context menus (BPopUpMenu::Go): the list stands alone at a point, takes
// the keys from the focused view until it closes and then gives them back,
// leaves the window's views as they were, and a menu that deletes itself is
// deleted once its list is gone, however it closed.

#include <atomic>

#include "ControlsTestSupport.h"

namespace controls_test {
namespace {

constexpr uint32 kFirst = PLATFORM_FOUR_CHAR('F', 'r', 's', 't');
constexpr uint32 kSecond = PLATFORM_FOUR_CHAR('S', 'c', 'n', 'd');

// A context menu that says when it is deleted.
class WatchedMenu : public BPopUpMenu {
 public:
  explicit WatchedMenu(std::atomic<bool> *deleted)
      : BPopUpMenu("context", false, false), fDeleted(deleted) {}
  ~WatchedMenu() override { *fDeleted = true; }

 private:
  std::atomic<bool> *fDeleted;
};

int32 CountViews(BView *view) {
  int32 count = 1;
  for (int32 i = 0; i < view->CountChildren(); ++i) count += CountViews(view->ChildAt(i));
  return count;
}

class ContextMenuTest : public ControlsTest {
 protected:
  // A text field (focused, holding "ab") above a plain view the menu opens
  // over.
  void OpenWindow() {
    Open([&](BWindow *w) {
      text = new BTextControl(BRect(20, 20, 300, 41), "text", "Name:", "ab", NULL);
      w->AddChild(text);
      picture = new BView(BRect(20, 60, 379, 279), "picture", B_FOLLOW_ALL_SIDES, 0);
      w->AddChild(picture);
      text->MakeFocus(true);
    });
  }
  // Shows a menu of First and Second that deletes itself, aimed at the
  // window, as if opened from the keyboard (no button held).
  void ShowMenu() {
    bool shown = false;
    Locked([&] {
      auto *menu = new WatchedMenu(&deleted);
      menu->AddItem(new BMenuItem("First", new BMessage(kFirst)));
      menu->AddItem(new BMenuItem("Second", new BMessage(kSecond)));
      menu->SetTargetForItems(window);
      menu->SetAsyncAutoDestruct(true);
      shown = menu->Go(picture, picture->ConvertToScreen(BPoint(10, 10)));
      if (!shown) delete menu;
      shownMenu = shown ? menu : nullptr;
    });
    ASSERT_TRUE(shown);
    ASSERT_NE(Display().WaitForWindow("_menu_", kTimeout), 0u);
    ASSERT_TRUE(window->Settle());
  }
  bool ListGone() {
    return WaitFor([&] { return Display().FindWindow("_menu_") == 0; });
  }
  int32 WindowViews() {
    int32 count = 0;
    Locked([&] {
      for (int32 i = 0; i < window->CountChildren(); ++i) count += CountViews(window->ChildAt(i));
    });
    return count;
  }
  int32 TopViews() {
    int32 count = 0;
    Locked([&] { count = window->CountChildren(); });
    return count;
  }
  // A fresh display and no window, for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
    deleted = false;
  }
  std::string Text() {
    std::string typed;
    Locked([&] { typed = text->Text(); });
    return typed;
  }

  BTextControl *text = nullptr;
  BView *picture = nullptr;
  BPopUpMenu *shownMenu = nullptr;  // by ShowMenu(); deletes itself
  std::atomic<bool> deleted{false};
};

TEST_F(ContextMenuTest, OpeningAndClosingLeavesTheWindowsViewsAsTheyWere) {
  OpenWindow();
  const int32 top = TopViews(), all = WindowViews();
  ASSERT_EQ(top, 2);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_NO_FATAL_FAILURE(ShowMenu());
    EXPECT_EQ(TopViews(), top);
    EXPECT_EQ(WindowViews(), all);
    Key(display::kKeyEscape);
    ASSERT_TRUE(ListGone());
    ASSERT_TRUE(window->Settle());
    EXPECT_EQ(TopViews(), top);
    EXPECT_EQ(WindowViews(), all);
  }
}

TEST_F(ContextMenuTest, TheListTakesTheKeysAndTheFocusComesBackWhenItCloses) {
  struct Case {
    const char *name;
    std::vector<int32> keys;  // after the text typed while the list is open
    uint32 command;           // what the list sends; 0 for nothing
  };
  const Case cases[] = {
      {"Enter on the first entry, lit from the start", {display::kKeyEnter}, kFirst},
      {"Down, then Enter", {display::kKeyDown, display::kKeyEnter}, kSecond},
      {"Escape", {display::kKeyEscape}, 0},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    OpenWindow();
    ASSERT_NO_FATAL_FAILURE(ShowMenu());
    EXPECT_NE(Focus(), text);
    Type("x");  // not the field's while the list is open
    for (int32 key : test.keys) Key(key);
    ASSERT_TRUE(ListGone());
    ASSERT_TRUE(window->Settle());
    EXPECT_EQ(window->log.Count(kFirst), test.command == kFirst ? 1 : 0);
    EXPECT_EQ(window->log.Count(kSecond), test.command == kSecond ? 1 : 0);
    EXPECT_EQ(Focus(), text);
    EXPECT_EQ(Text(), "ab");
    Type("c");
    ASSERT_TRUE(window->Settle());
    EXPECT_EQ(Text(), "abc");
    Restart();
  }
}

TEST_F(ContextMenuTest, TheFocusGoingElsewhereClosesTheListWithoutACommand) {
  struct Case {
    const char *name;
    std::function<void()> move;
  };
  const Case cases[] = {
      {"Tab", [this] { Key(display::kKeyTab); }},
      {"a view made the focus", [this] { Locked([this] { text->MakeFocus(true); }); }},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    OpenWindow();
    ASSERT_NO_FATAL_FAILURE(ShowMenu());
    test.move();
    ASSERT_TRUE(ListGone());
    ASSERT_TRUE(window->Settle());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(window->log.Count(kFirst) + window->log.Count(kSecond), 0);
    EXPECT_NE(Focus(), nullptr);
    Restart();
  }
}

TEST_F(ContextMenuTest, AMenuThatDeletesItselfGoesWhenItsListDoesAndOnlyThen) {
  struct Case {
    const char *name;
    std::function<void()> close;
    uint32 command;
  };
  const Case cases[] = {
      {"picked", [this] { Key(display::kKeyEnter); }, kFirst},
      {"dismissed", [this] { Key(display::kKeyEscape); }, 0},
      {"clicked away", [this] { Click(picture, BPoint(300, 200)); }, 0},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    OpenWindow();
    ASSERT_NO_FATAL_FAILURE(ShowMenu());
    EXPECT_FALSE(deleted);
    test.close();
    ASSERT_TRUE(ListGone());
    ASSERT_TRUE(window->Settle());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(window->log.Count(kFirst), test.command == kFirst ? 1 : 0);
    Restart();
  }
  // The window quitting with the list open takes the menu with it.
  OpenWindow();
  ASSERT_NO_FATAL_FAILURE(ShowMenu());
  ASSERT_TRUE(window->Lock());
  window->Quit();
  window = nullptr;
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(ListGone());
}

TEST_F(ContextMenuTest, AMenuThatDeletesItselfShownAgainWhileOpenLivesOnInItsNewList) {
  OpenWindow();
  ASSERT_NO_FATAL_FAILURE(ShowMenu());
  bool shown = false;
  Locked([&] { shown = shownMenu->Go(picture, picture->ConvertToScreen(BPoint(40, 40))); });
  ASSERT_TRUE(shown);
  ASSERT_TRUE(window->Settle());
  EXPECT_FALSE(deleted);
  ASSERT_NE(Display().WaitForWindow("_menu_", kTimeout), 0u);
  Key(display::kKeyDown);
  Key(display::kKeyEnter);
  ASSERT_TRUE(ListGone());
  ASSERT_TRUE(window->Settle());
  EXPECT_TRUE(deleted);
  EXPECT_EQ(window->log.Count(kSecond), 1);
}

TEST_F(ContextMenuTest, AMenuThatDoesNotDeleteItselfOutlivesItsListAndOpensAgain) {
  OpenWindow();
  BPopUpMenu *menu = nullptr;
  Locked([&] {
    menu = new WatchedMenu(&deleted);
    menu->AddItem(new BMenuItem("First", new BMessage(kFirst)));
    menu->SetTargetForItems(window);
  });
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    bool shown = false;
    Locked([&] { shown = menu->Go(picture, picture->ConvertToScreen(BPoint(10, 10))); });
    ASSERT_TRUE(shown);
    ASSERT_NE(Display().WaitForWindow("_menu_", kTimeout), 0u);
    ASSERT_TRUE(window->Settle());
    Key(display::kKeyEnter);
    ASSERT_TRUE(ListGone());
    ASSERT_TRUE(window->Settle());
    EXPECT_FALSE(deleted);
    EXPECT_EQ(window->log.Count(kFirst), round + 1);
  }
  // Go() without a window or without items shows nothing.
  Locked([&] {
    BView loose(BRect(0, 0, 9, 9), "loose", B_FOLLOW_NONE, 0);
    EXPECT_FALSE(menu->Go(&loose, BPoint(0, 0)));
    BPopUpMenu empty("empty");
    EXPECT_FALSE(empty.Go(picture, BPoint(0, 0)));
  });
  EXPECT_EQ(Display().FindWindow("_menu_"), 0u);
  delete menu;
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace controls_test
