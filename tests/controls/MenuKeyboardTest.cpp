// Menus from the keyboard: a choice field takes its turn in Tab navigation,
// shows its focus and opens from Space or Down; F10 opens the window's menu
// bar, and Left and Right move along it.

#include "ControlsTestSupport.h"

namespace controls_test {
namespace {

constexpr uint32 kChosen = PLATFORM_FOUR_CHAR('C', 'h', 's', 'n');
constexpr uint32 kOpen = PLATFORM_FOUR_CHAR('O', 'p', 'e', 'n');
constexpr uint32 kQuit = PLATFORM_FOUR_CHAR('Q', 'u', 'i', 't');
constexpr uint32 kAbout = PLATFORM_FOUR_CHAR('A', 'b', 'o', 't');
constexpr uint32 kPressed = PLATFORM_FOUR_CHAR('B', 't', 'n', ' ');

class MenuKeyboardTest : public ControlsTest {
 protected:
  // A text field (focused), a choice field of three shapes (the second
  // marked) and a button, in that order.
  void OpenWithChoiceField() {
    Open([&](BWindow *w) {
      text = new BTextControl(BRect(20, 20, 300, 41), "text", "Name:", "", NULL);
      w->AddChild(text);
      auto *menu = new BPopUpMenu("Shape", true, true, B_ITEMS_IN_COLUMN);
      for (const char *name : {"Circle", "Square", "Star"}) {
        menu->AddItem(new BMenuItem(name, new BMessage(kChosen)));
      }
      menu->ItemAt(1)->SetMarked(true);
      field = new BMenuBar(BRect(20, 60, 220, 81), "shape field", B_FOLLOW_LEFT | B_FOLLOW_TOP,
                           B_ITEMS_IN_COLUMN, false);
      field->AddItem(menu);
      field->ResizeToPreferred();
      w->AddChild(field);
      button = new BButton(BRect(20, 250, 119, 273), "button", "Button", new BMessage(kPressed));
      w->AddChild(button);
      text->MakeFocus(true);
    });
  }
  // A row bar with File (Open, Quit) and Edit (About) menus over a focused
  // text field.
  void OpenWithMenuBar() {
    Open([&](BWindow *w) {
      bar = new BMenuBar(BRect(0, 0, 399, 20), "menu bar");
      auto *file = new BMenu("File");
      file->AddItem(new BMenuItem("Open", new BMessage(kOpen)));
      file->AddItem(new BMenuItem("Quit", new BMessage(kQuit)));
      bar->AddItem(file);
      auto *edit = new BMenu("Edit");
      edit->AddItem(new BMenuItem("About", new BMessage(kAbout)));
      bar->AddItem(edit);
      w->AddChild(bar);
      text = new BTextControl(BRect(20, 60, 300, 81), "text", "Name:", "", NULL);
      w->AddChild(text);
      text->MakeFocus(true);
    });
  }

  void F10() {
    Display().InjectKeyDown(id, display::kKeyFunction, "", 0, 10);
    Display().InjectKeyUp(id, display::kKeyFunction, "", 0, 10);
  }
  display::WindowId WaitForList() { return Display().WaitForWindow("_menu_", kTimeout); }
  bool WaitForListGone() {
    return WaitFor([&] { return Display().FindWindow("_menu_") == 0; });
  }
  BMenuItem *OpenItem() {
    BMenuItem *item = nullptr;
    Locked([&] { item = (bar != nullptr ? bar : field)->OpenItem(); });
    return item;
  }
  // Pixels of the focus outline's colour inside `view`.
  int64_t RingPixels(BView *view) {
    const rgb_color navigation = ui_color(B_KEYBOARD_NAVIGATION_COLOR);
    const uint32_t ring = Argb(navigation.red, navigation.green, navigation.blue);
    BRect frame;
    Locked([&] {
      frame = view->ConvertToScreen(view->Bounds()).OffsetByCopy(-window->Frame().LeftTop());
    });
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    if (!Display().CopyFrame(id, &pixels, &width, &height)) return 0;
    int64_t count = 0;
    for (int32_t y = std::max<int32_t>(0, frame.top); y <= frame.bottom && y < height; ++y) {
      for (int32_t x = std::max<int32_t>(0, frame.left); x <= frame.right && x < width; ++x) {
        if (pixels[size_t(y) * width + x] == ring) ++count;
      }
    }
    return count;
  }

  BTextControl *text = nullptr;
  BMenuBar *field = nullptr;
  BMenuBar *bar = nullptr;
  BButton *button = nullptr;
};

TEST_F(MenuKeyboardTest, TabReachesTheChoiceFieldWhichShowsItsFocus) {
  OpenWithChoiceField();
  EXPECT_EQ(RingPixels(field), 0);
  Key(display::kKeyTab);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(Focus(), field);
  EXPECT_TRUE(WaitFor([&] { return RingPixels(field) > 0; }));
  Key(display::kKeyTab);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(Focus(), button);
  EXPECT_TRUE(WaitFor([&] { return RingPixels(field) == 0; }));
  Key(display::kKeyTab, display::kModShift);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(Focus(), field);
  // A disabled field is passed over.
  Locked([&] {
    text->MakeFocus(true);
    field->SetEnabled(false);
  });
  Key(display::kKeyTab);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(Focus(), button);
}

struct OpeningKey {
  const char *name;
  int32_t key;  // kKeySpace: typed, as the screen reports it
};

TEST_F(MenuKeyboardTest, SpaceOrDownOpensTheFocusedFieldAndTheFocusStaysThere) {
  const OpeningKey keys[] = {{"Space", display::kKeySpace}, {"Down", display::kKeyDown}};
  for (const OpeningKey &opening : keys) {
    SCOPED_TRACE(opening.name);
    auto press = [&] {
      if (opening.key == display::kKeySpace) {
        Type(" ");
      } else {
        Key(opening.key);
      }
    };
    OpenWithChoiceField();
    Locked([&] { field->MakeFocus(true); });
    press();
    ASSERT_NE(WaitForList(), 0u);
    EXPECT_NE(OpenItem(), nullptr);
    // The list starts on the marked Square: Down, Enter picks Star.
    Key(display::kKeyDown);
    Key(display::kKeyEnter);
    ASSERT_TRUE(WaitFor([&] { return window->log.Count(kChosen) == 1; }));
    ASSERT_TRUE(WaitForListGone());
    Locked([&] { EXPECT_STREQ(field->ItemAt(0)->Label(), "Star"); });
    EXPECT_EQ(Focus(), field);
    // Escape closes without a pick, and Tab goes on from the field.
    press();
    ASSERT_NE(WaitForList(), 0u);
    Key(display::kKeyEscape);
    ASSERT_TRUE(WaitForListGone());
    EXPECT_EQ(window->log.Count(kChosen), 1);
    EXPECT_EQ(Focus(), field);
    Key(display::kKeyTab);
    ASSERT_TRUE(window->Settle());
    EXPECT_EQ(Focus(), button);
    EXPECT_EQ(window->log.Count(kPressed), 0);
    TearDown();
    SetUp();
  }
}

TEST_F(MenuKeyboardTest, F10OpensTheMenuBarAndTheFocusReturnsAfterAPick) {
  OpenWithMenuBar();
  F10();
  ASSERT_NE(WaitForList(), 0u);
  Locked([&] { EXPECT_EQ(bar->OpenItem(), bar->ItemAt(0)); });
  // Nothing is highlighted yet: Down lights Open, Down again Quit.
  Key(display::kKeyDown);
  Key(display::kKeyDown);
  Key(display::kKeyEnter);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kQuit) == 1; }));
  ASSERT_TRUE(WaitForListGone());
  EXPECT_EQ(window->log.Count(kOpen), 0);
  EXPECT_EQ(Focus(), text);
  Type("typed");
  ASSERT_TRUE(window->Settle());
  Locked([&] { EXPECT_STREQ(text->Text(), "typed"); });
  // F10 again closes an open bar.
  F10();
  ASSERT_NE(WaitForList(), 0u);
  F10();
  ASSERT_TRUE(WaitForListGone());
  EXPECT_EQ(Focus(), text);
}

TEST_F(MenuKeyboardTest, LeftAndRightMoveAlongTheMenuBarAndWrapAround) {
  OpenWithMenuBar();
  F10();
  ASSERT_NE(WaitForList(), 0u);
  const struct {
    int32_t key;
    int32 expected;
  } steps[] = {{display::kKeyRight, 1}, {display::kKeyRight, 0}, {display::kKeyLeft, 1}};
  for (const auto &step : steps) {
    Key(step.key);
    ASSERT_TRUE(window->Settle());
    EXPECT_TRUE(WaitFor([&] {
      BMenuItem *open = OpenItem();
      BMenuItem *wanted = nullptr;
      Locked([&] { wanted = bar->ItemAt(step.expected); });
      return open == wanted && Display().FindWindow("_menu_") != 0;
    })) << "expected menu "
        << step.expected;
  }
  // Edit is open: Down, Enter picks About; the focus is back on the field.
  Key(display::kKeyDown);
  Key(display::kKeyEnter);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kAbout) == 1; }));
  ASSERT_TRUE(WaitForListGone());
  EXPECT_EQ(Focus(), text);
}

TEST_F(MenuKeyboardTest, F10InAWindowWithoutAMenuBarIsHarmless) {
  OpenWithChoiceField();  // a choice field is not a menu bar
  F10();
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(Display().FindWindow("_menu_"), 0u);
  EXPECT_EQ(Focus(), text);
  Type("ok");
  ASSERT_TRUE(window->Settle());
  Locked([&] { EXPECT_STREQ(text->Text(), "ok"); });
}

}  // namespace
}  // namespace controls_test
