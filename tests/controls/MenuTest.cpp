// Menus: item lists and marks, and a choice field whose pop-up list is
// opened, driven by mouse and keys, and picked from.

#include "ControlsTestSupport.h"

namespace controls_test {
namespace {

// Checks menus in two stages: first as bare item lists without a window, then as a choice field on
// the in-memory display. TypeMenu() builds the five-entry menu that most tests share, and
// OpenField() puts it into a bar in a window. Opening the field creates a second window titled
// "_menu_", so the tests wait for that window, send it or the main window input, and wait for it
// to go. What was picked is read from the main window's log and from the field's label.
constexpr uint32 kTypeChosen = PLATFORM_FOUR_CHAR('K', 'e', 'y', 'T');
const char *const kNames[] = {"B_INT32_TYPE", "B_INT64_TYPE", "B_FLOAT_TYPE", "B_DOUBLE_TYPE",
                              "B_STRING_TYPE"};
// Runs parallel to kNames: the same index gives an entry's label and its code, so both must keep
// the same order and length, as must the count in TypeMenu().
const type_code kCodes[] = {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE, B_STRING_TYPE};

// Marks the entry at index `marked`; an index outside 0 to 4 would leave all unmarked. The caller
// owns the menu until it is added to another one.
BPopUpMenu *TypeMenu(int32 marked) {
  // The two flags turn on radio mode, where one mark replaces another, and naming the field after
  // the marked entry.
  auto *menu = new BPopUpMenu("Key Type PopUpMenu", true, true, B_ITEMS_IN_COLUMN);
  for (int32 i = 0; i < 5; ++i) {
    auto *message = new BMessage(kTypeChosen);
    message->AddInt32("TypeCode", static_cast<int32>(kCodes[i]));
    auto *item = new BMenuItem(kNames[i], message);
    // Set before the item joins the menu, so the menu has to honour a mark that an item brings
    // with it.
    if (i == marked) item->SetMarked(true);
    menu->AddItem(item);
  }
  return menu;
}

TEST(MenuListTest, OwnsFindsAndMarksItems) {
  BPopUpMenu *menu = TypeMenu(3);
  EXPECT_EQ(menu->CountItems(), 5);
  EXPECT_EQ(menu->FindMarked(), menu->ItemAt(3));
  EXPECT_EQ(menu->FindItem("B_FLOAT_TYPE"), menu->ItemAt(2));
  EXPECT_EQ(menu->FindItem("no such label"), nullptr);
  // All five entries share this message code, so the search returns the first.
  EXPECT_EQ(menu->FindItem(kTypeChosen), menu->ItemAt(0));
  EXPECT_EQ(menu->IndexOf(menu->ItemAt(4)), 4);
  // Radio mode: marking one unmarks the other.
  menu->ItemAt(1)->SetMarked(true);
  EXPECT_FALSE(menu->ItemAt(3)->IsMarked());
  EXPECT_EQ(menu->FindMarked(), menu->ItemAt(1));
  EXPECT_TRUE(menu->AddSeparatorItem());
  // The five entries have indexes 0 to 4, so the separator lands at 5.
  EXPECT_TRUE(menu->ItemAt(5)->IsSeparator());
  EXPECT_FALSE(menu->ItemAt(5)->IsEnabled());
  // The cast selects the overload that takes an index; a plain 0 could also be read as a null item
  // pointer. Removal takes the count from 6 back to 5 and leaves the item to the test, which
  // deletes it below.
  BMenuItem *removed = menu->RemoveItem(int32(0));
  EXPECT_EQ(removed->Menu(), nullptr);
  EXPECT_EQ(menu->CountItems(), 5);
  EXPECT_FALSE(menu->AddItem(menu->ItemAt(0)));  // already in a menu
  delete removed;
  // A submenu is found through its superitem, and names it by its mark.
  BMenu top("top");
  // `top` owns the menu from here on and deletes it when it goes out of scope, so the test must
  // not.
  top.AddItem(menu);
  EXPECT_EQ(menu->Supermenu(), &top);
  // The mark was moved to this entry above, and the item standing for the menu takes its name from
  // there.
  EXPECT_STREQ(top.ItemAt(0)->Label(), "B_INT64_TYPE");
  // With the first entry removed the others moved up by one, so B_STRING_TYPE is now at 3 instead
  // of 4.
  EXPECT_EQ(top.FindItem("B_STRING_TYPE"), menu->ItemAt(3));
  // The superitem borrows its label; a search finds the entry that owns it.
  EXPECT_EQ(top.FindItem("B_INT64_TYPE"), menu->ItemAt(0));
}

TEST(MenuListTest, AMenuCannotHoldItselfOrAMenuAboveIt) {
  // Such a loop would make searches and the chain to the top menu endless
  // and have the menus delete each other twice.
  BMenu top("top");
  // Allocated on the heap because the menu above deletes what it holds; only `top` lives on the
  // stack.
  auto *middle = new BMenu("middle");
  auto *bottom = new BMenu("bottom");
  ASSERT_TRUE(top.AddItem(middle));
  ASSERT_TRUE(middle->AddItem(bottom));
  EXPECT_FALSE(top.AddItem(&top));
  // The indirect case: `top` holds `middle`, which holds `bottom`, so this would close a loop two
  // levels deep.
  EXPECT_FALSE(bottom->AddItem(&top));
  // A refused add must leave no trace: no item standing for `top`, nothing in `bottom`, and `top`
  // still with its one entry.
  EXPECT_EQ(top.Superitem(), nullptr);
  EXPECT_EQ(bottom->CountItems(), 0);
  EXPECT_EQ(top.CountItems(), 1);
  EXPECT_EQ(bottom->TopMenu(), &top);
  // A label that does not exist makes the search visit the whole tree, so this returns only if
  // there is no loop.
  EXPECT_EQ(top.FindItem("nowhere"), nullptr);
}

class ChoiceFieldTest : public ControlsTest {
 protected:
  void OpenField() {
    Open([&](BWindow *w) {
      // The last argument keeps the bar from fitting itself to its contents, so it stays 500 wide
      // until ResizeToPreferred(). That call comes after AddItem() because the preferred size
      // depends on the entries.
      bar = new BMenuBar(BRect(20, 20, 520, 41), "Key Type MenuBar", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_ITEMS_IN_COLUMN, false);
      menu = TypeMenu(3);
      bar->AddItem(menu);
      bar->ResizeToPreferred();
      w->AddChild(bar);
      // Placed well below the field, clear of the 5 * 20 = 100 pixels of entries in the open list,
      // so a click on it is a click outside the list.
      button = new BButton(BRect(20, 250, 119, 273), "b", "B",
                           new BMessage(PLATFORM_FOUR_CHAR('B', 't', 'n', ' ')));
      w->AddChild(button);
    });
  }
  // Gives 0 if no list appears in time, which the callers check before using the id.
  display::WindowId WaitForList() { return Display().WaitForWindow("_menu_", kTimeout); }
  bool WaitForListGone() {
    return WaitFor([&] { return Display().FindWindow("_menu_") == 0; });
  }
  // The centre of entry `index` in the list's window.
  BPoint EntryPoint(int32 index) { return BPoint(40, 1 + 20 * index + 10); }
  // The label is copied under the lock into a static string, so the pointer outlives the lock. The
  // next call overwrites it, so use the result before calling again.
  const char *FieldLabel() {
    static std::string label;
    Locked([&] { label = bar->ItemAt(0)->Label(); });
    return label.c_str();
  }

  BMenuBar *bar = nullptr;
  BPopUpMenu *menu = nullptr;
  BButton *button = nullptr;
};

TEST_F(ChoiceFieldTest, ShowsTheMarkedLabelAndFitsTheWidestChoice) {
  OpenField();
  EXPECT_STREQ(FieldLabel(), "B_DOUBLE_TYPE");
  Locked([&] {
    EXPECT_GT(bar->Frame().Width(), be_plain_font->StringWidth("B_STRING_TYPE"));
    // Shows that the bar really shrank from its initial width of 500.
    EXPECT_LT(bar->Frame().Width(), 200);
    float height = 0;
    bar->GetPreferredSize(NULL, &height);
    EXPECT_EQ(bar->Frame().Height(), height);
  });
}

TEST_F(ChoiceFieldTest, PickingMovesTheMarkRenamesTheFieldAndSendsTheFields) {
  OpenField();
  Click(bar, BPoint(10, 10));
  display::WindowId list = WaitForList();
  ASSERT_NE(list, 0u);
  display::MemoryWindowInfo info;
  ASSERT_TRUE(Display().GetWindowInfo(list, &info));
  EXPECT_EQ(info.kind, display::WindowKind::kPopUp);
  BRect barOnScreen;
  Locked([&] { barOnScreen = bar->ConvertToScreen(bar->Bounds()); });
  EXPECT_EQ(info.x, barOnScreen.left);
  // The list starts flush with the bar's left edge. `bottom` is the bar's last row, since BRect
  // edges are inclusive, so the list begins one row further down.
  EXPECT_EQ(info.y, barOnScreen.bottom + 1);
  ASSERT_TRUE(Display().WaitForFrameCount(list, 0, kTimeout));
  // For entry 4 this is y = 1 + 20 * 4 + 10 = 91, in the list window's own coordinates; the events
  // below therefore carry the list's id.
  BPoint entry = EntryPoint(4);
  Display().InjectMouseMoved(list, entry.x, entry.y);
  Display().InjectMouseDown(list, entry.x, entry.y);
  Display().InjectMouseUp(list, entry.x, entry.y);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kTypeChosen) == 1; }));
  ASSERT_TRUE(WaitForListGone());
  BMessage picked;
  for (const BMessage &message : window->log.Messages()) {
    // Keeps the last match, which is the only one, as the count of 1 was asserted above.
    if (message.what == kTypeChosen) picked = message;
  }
  int32 code = 0, index = -1;
  EXPECT_EQ(picked.FindInt32("TypeCode", &code), B_OK);
  // TypeMenu() stored the code as an int32, so it is cast back before comparing.
  EXPECT_EQ(static_cast<type_code>(code), B_STRING_TYPE);
  EXPECT_EQ(picked.FindInt32("index", &index), B_OK);
  EXPECT_EQ(index, 4);
  EXPECT_TRUE(picked.HasInt64("when"));
  EXPECT_TRUE(picked.HasPointer("source"));
  EXPECT_STREQ(FieldLabel(), "B_STRING_TYPE");
  Locked([&] {
    EXPECT_EQ(menu->FindMarked(), menu->ItemAt(4));
    EXPECT_FALSE(menu->ItemAt(3)->IsMarked());
  });
}

TEST_F(ChoiceFieldTest, ArrowsAndEnterPickAndEscapeCloses) {
  OpenField();
  BTextControl *field = nullptr;
  Locked([&] {
    field = new BTextControl(BRect(20, 100, 300, 121), "field", "Key:", "typed", NULL);
    window->AddChild(field);
    field->MakeFocus(true);
  });
  Click(bar, BPoint(10, 10));
  ASSERT_NE(WaitForList(), 0u);
  // Key() sends to the main window, not to the list, so the window has to hand its keys to the
  // open list.
  Key(display::kKeyEscape);
  ASSERT_TRUE(WaitForListGone());
  Click(bar, BPoint(10, 10));
  ASSERT_NE(WaitForList(), 0u);
  // Two steps up from index 3: first B_FLOAT_TYPE at 2, then B_INT64_TYPE at 1, which Enter picks.
  Key(display::kKeyUp);  // from the marked B_DOUBLE_TYPE
  Key(display::kKeyUp);
  Key(display::kKeyEnter);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kTypeChosen) == 1; }));
  ASSERT_TRUE(WaitForListGone());
  EXPECT_STREQ(FieldLabel(), "B_INT64_TYPE");
  // The field had the keys before the list opened and has them again, its
  // text as it was.
  Type("!");
  ASSERT_TRUE(window->Settle());
  Locked([&] { EXPECT_STREQ(field->Text(), "typed!"); });
}

TEST_F(ChoiceFieldTest, AListWithNoRoomBelowOpensAboveTheField) {
  Open(
      [&](BWindow *w) {
        bar = new BMenuBar(BRect(20, 10, 520, 31), "bar", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                           B_ITEMS_IN_COLUMN, false);
        menu = TypeMenu(0);
        bar->AddItem(menu);
        bar->ResizeToPreferred();
        w->AddChild(bar);
      },
      BRect(100, 700, 499, 749));  // the screen is 768 high
  // The bar's top is at 700 + 10 = 710 on the screen, which leaves 58 rows down to 768, too few
  // for five entries of 20.
  Click(bar, BPoint(10, 10));
  display::WindowId list = WaitForList();
  ASSERT_NE(list, 0u);
  display::MemoryWindowInfo info;
  ASSERT_TRUE(Display().GetWindowInfo(list, &info));
  BRect barOnScreen;
  Locked([&] { barOnScreen = bar->ConvertToScreen(bar->Bounds()); });
  // y plus height is the first row past the list, so equality means that the list ends directly
  // above the bar.
  EXPECT_EQ(info.y + info.height, barOnScreen.top);
  EXPECT_LE(info.y + info.height, 768);
}

TEST_F(ChoiceFieldTest, AListTheScreenFocusesStaysOpenAndPassesItsKeysOn) {
  OpenField();
  Click(bar, BPoint(10, 10));
  display::WindowId list = WaitForList();
  ASSERT_NE(list, 0u);
  // As a screen without a window manager does: the new window takes the focus.
  Display().InjectActivation(list);
  // Sent to the list's own window this time. Down moves from the marked entry 3 to entry 4,
  // B_STRING_TYPE.
  Display().InjectKeyDown(list, display::kKeyDown);
  Display().InjectKeyDown(list, display::kKeyEnter);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kTypeChosen) == 1; }));
  EXPECT_STREQ(FieldLabel(), "B_STRING_TYPE");
  ASSERT_TRUE(WaitForListGone());
  // Closing the list gave the focus back to the window.
  EXPECT_TRUE(WaitFor([&] {
    display::MemoryWindowInfo info;
    // Polled, because the window may become active again only some time after the list has gone.
    return Display().GetWindowInfo(id, &info) && info.active;
  }));
}

TEST_F(ChoiceFieldTest, TheWindowLosingTheFocusClosesTheList) {
  OpenField();
  // The fixture only cleans up `window`, so this second one is quit at the end of the test. Its
  // own title lets FindWindow() tell the two apart.
  auto *other = new TestWindow(BRect(600, 100, 699, 199), "Other");
  display::WindowId otherId = Display().FindWindow("Other");
  other->Show();
  ASSERT_TRUE(Display().WaitForFrameCount(otherId, 0, kTimeout));
  // Makes the main window the active one again before the click, so that the later activation of
  // the other window is a real loss of focus.
  Display().InjectActivation(id);
  ASSERT_TRUE(window->Settle());
  Click(bar, BPoint(10, 10));
  ASSERT_NE(WaitForList(), 0u);
  // Past the moment in which the screen may focus the new list itself.
  bigtime_t opened = system_time();
  // WaitFor() serves as a pause here: its condition turns true after 300000 microseconds, 0.3
  // seconds, and the result is not needed.
  WaitFor([&] { return system_time() - opened > 300000; });
  Display().InjectActivation(otherId);
  EXPECT_TRUE(WaitForListGone());
  EXPECT_EQ(window->log.Count(kTypeChosen), 0);
  if (other->Lock()) other->Quit();
}

TEST_F(ChoiceFieldTest, AClickElsewhereClosesWithoutPicking) {
  OpenField();
  Click(bar, BPoint(10, 10));
  ASSERT_NE(WaitForList(), 0u);
  // Lands in the main window while the list is open, and is used up by closing it.
  Click(button, BPoint(50, 12));
  ASSERT_TRUE(WaitForListGone());
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(window->log.Count(kTypeChosen), 0);
  EXPECT_STREQ(FieldLabel(), "B_DOUBLE_TYPE");
  // The click that closed the list did not also press the button; the next does.
  EXPECT_EQ(window->log.Count(PLATFORM_FOUR_CHAR('B', 't', 'n', ' ')), 0);
  Click(button, BPoint(50, 12));
  EXPECT_EQ(window->log.Count(PLATFORM_FOUR_CHAR('B', 't', 'n', ' ')), 1);
}

TEST_F(ChoiceFieldTest, PressDragAndReleaseOnAnEntryPicksIt) {
  OpenField();
  BPoint press = InWindow(bar, BPoint(10, 10));
  Display().InjectMouseMoved(id, press.x, press.y);
  Display().InjectMouseDown(id, press.x, press.y);
  // The list has to open on the press alone, as no release has been sent yet.
  ASSERT_NE(WaitForList(), 0u);
  // Entry 0 lies just under the field, in this window's area too.
  BPoint over = InWindow(bar, BPoint(20, bar->Frame().Height() + 1 + EntryPoint(0).y));
  Display().InjectMouseMoved(id, over.x, over.y, display::kButtonPrimary);
  Display().InjectMouseUp(id, over.x, over.y);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kTypeChosen) == 1; }));
  EXPECT_STREQ(FieldLabel(), "B_INT32_TYPE");
}

}  // namespace
}  // namespace controls_test

namespace controls_test {
namespace {

// In the first case, removing item 0 moves B_STRING_TYPE into index 3, where the list still shows
// B_DOUBLE_TYPE; picking by position would send the wrong entry. In the second case the menu
// behind the list is gone altogether, and `menu` must not be used after the change.
TEST_F(ChoiceFieldTest, AnOpenListWhoseMenuChangesClosesInsteadOfPickingWhatItNoLongerShows) {
  struct ChangeCase {
    const char *name;
    std::function<void(BMenuBar *, BPopUpMenu *)> change;
  };
  const ChangeCase cases[] = {
      {"an item above the one clicked removed",
       [](BMenuBar *, BPopUpMenu *m) { delete m->RemoveItem(int32(0)); }},
      {"the menu itself deleted with its item",
       [](BMenuBar *b, BPopUpMenu *) { delete b->RemoveItem(int32(0)); }},
  };
  for (const ChangeCase &test : cases) {
    SCOPED_TRACE(test.name);
    OpenField();
    Click(bar, BPoint(10, 10));
    display::WindowId list = WaitForList();
    ASSERT_NE(list, 0u);
    // The list must have drawn its entries before the menu changes, or it would not be showing
    // outdated ones.
    ASSERT_TRUE(Display().WaitForFrameCount(list, 0, kTimeout));
    Locked([&] { test.change(bar, menu); });
    // The entry the list showed as B_DOUBLE_TYPE.
    BPoint entry = EntryPoint(3);
    Display().InjectMouseMoved(list, entry.x, entry.y);
    Display().InjectMouseDown(list, entry.x, entry.y);
    Display().InjectMouseUp(list, entry.x, entry.y);
    EXPECT_TRUE(WaitForListGone());
    ASSERT_TRUE(window->Settle());
    EXPECT_EQ(window->log.Count(kTypeChosen), 0);
    // Run by hand to give the next case a fresh display and window. The SetUp() after the last
    // case leaves a display for the framework's own TearDown().
    TearDown();
    SetUp();
  }
}

TEST_F(ChoiceFieldTest, ARowBarOpensMenusUnderTheirItemsAndInvokesPlainItems) {
  constexpr uint32 kQuit = PLATFORM_FOUR_CHAR('Q', 'u', 'i', 't');
  constexpr uint32 kAbout = PLATFORM_FOUR_CHAR('A', 'b', 'o', 't');
  BMenuBar *row = nullptr;
  Open([&](BWindow *w) {
    // Layout and fitting are left at their defaults, which give a row of items and a bar that
    // sizes itself; the size checks below rely on this.
    row = new BMenuBar(BRect(0, 0, 399, 20), "menu bar");
    auto *file = new BMenu("File");
    file->AddItem(new BMenuItem("Open", NULL, 'o'));
    file->AddSeparatorItem();
    file->AddItem(new BMenuItem("Quit", new BMessage(kQuit), 'q'));
    row->AddItem(file);
    row->AddItem(new BMenuItem("About", new BMessage(kAbout)));
    w->AddChild(row);
  });
  BRect fileFrame, aboutFrame;
  Locked([&] {
    fileFrame = row->ItemFrame(0);
    aboutFrame = row->ItemFrame(1);
    float width = 0, height = 0;
    row->GetPreferredSize(&width, &height);
    EXPECT_EQ(row->Frame().Height(), height);  // resized to fit
    EXPECT_EQ(row->Frame().Width(), width);
  });
  EXPECT_LT(fileFrame.right, aboutFrame.left);
  // The middle of the About item, which has no submenu, so a click invokes it at once. Click()
  // settles the window, so the count can be read directly.
  Click(row, BPoint((aboutFrame.left + aboutFrame.right) / 2, 10));
  EXPECT_EQ(window->log.Count(kAbout), 1);
  Click(row, BPoint(10, 10));
  display::WindowId list = WaitForList();
  ASSERT_NE(list, 0u);
  // Down skips the separator: Open, then Quit.
  Key(display::kKeyDown);
  Key(display::kKeyDown);
  Key(display::kKeyEnter);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kQuit) == 1; }));
  ASSERT_TRUE(WaitForListGone());
}

}  // namespace
}  // namespace controls_test
