// Menu shortcuts: items of a window's menu bars, submenus included, invoked
// by their key combination while their menus are closed and the focus is
// elsewhere.

#include <map>

#include "ControlsTestSupport.h"
#include "platform/interface/MenuListView.h"

namespace controls_test {
namespace {

// Sends key combinations to a window whose text field has the focus and reads from the window's
// log which menu item answered. Every item carries its own message code, so a count that rises
// names the item that fired. OpenWindow() builds the menus and has to run before the other
// helpers; the final test formats shortcut labels directly and needs no window.
constexpr uint32 kSave = PLATFORM_FOUR_CHAR('S', 'a', 'v', 'e');
constexpr uint32 kSaveAs = PLATFORM_FOUR_CHAR('S', 'v', 'A', 's');
constexpr uint32 kPrint = PLATFORM_FOUR_CHAR('P', 'r', 'n', 't');
constexpr uint32 kZoom = PLATFORM_FOUR_CHAR('Z', 'o', 'o', 'm');
constexpr uint32 kBig = PLATFORM_FOUR_CHAR('B', 'i', 'g', ' ');
constexpr uint32 kSmall = PLATFORM_FOUR_CHAR('S', 'm', 'a', 'l');

class MenuShortcutTest : public ControlsTest {
 protected:
  // File: Save (Alt+S), Save As (Alt+Shift+S), Print (Alt+P, disabled),
  // Zoom (Alt+Ctrl+Z); View > Size (radio): Big (Alt+B), Small (Alt+M).
  void OpenWindow() {
    Open([&](BWindow *w) {
      bar = new BMenuBar(BRect(0, 0, 399, 20), "menu bar");
      auto *file = new BMenu("File");
      file->AddItem(new BMenuItem("Save", new BMessage(kSave), 's'));
      // Shares its letter with Save and differs by Shift alone. The constructor is given only the
      // extra modifiers; the command key is implied.
      file->AddItem(new BMenuItem("Save As", new BMessage(kSaveAs), 'S', B_SHIFT_KEY));
      print = new BMenuItem("Print", new BMessage(kPrint), 'p');
      // Kept in a member so that a later test can enable it and see the same shortcut start to
      // work.
      print->SetEnabled(false);
      file->AddItem(print);
      file->AddItem(new BMenuItem("Zoom", new BMessage(kZoom), 'z', B_CONTROL_KEY));
      bar->AddItem(file);
      auto *view = new BMenu("View");
      size = new BMenu("Size");
      size->SetRadioMode(true);
      size->AddItem(new BMenuItem("Big", new BMessage(kBig), 'b'));
      size->AddItem(new BMenuItem("Small", new BMessage(kSmall), 'm'));
      // Big starts out marked, so that picking Small has a mark to move.
      size->ItemAt(0)->SetMarked(true);
      view->AddItem(size);
      bar->AddItem(view);
      w->AddChild(bar);
      field = new BTextControl(BRect(20, 100, 300, 121), "field", "Name:", "", NULL);
      w->AddChild(field);
      // With the focus here, a shortcut that leaked through as typing would show up in the field's
      // text.
      field->MakeFocus(true);
    });
  }
  int32 Sent(uint32 what) { return window->log.Count(what); }

  BMenuBar *bar = nullptr;
  BMenu *size = nullptr;
  BMenuItem *print = nullptr;
  BTextControl *field = nullptr;
};

TEST_F(MenuShortcutTest, EachCombinationInvokesOnlyItsItem) {
  OpenWindow();
  struct Case {
    int32 key;
    uint32 modifiers;
    uint32 sent;  // 0: nothing is sent
  };
  const Case cases[] = {
      {'s', B_COMMAND_KEY, kSave},
      {'S', B_COMMAND_KEY | B_SHIFT_KEY, kSaveAs},
      {'s', B_COMMAND_KEY | B_CAPS_LOCK, kSave},  // Caps Lock does not count
      {'z', B_COMMAND_KEY | B_CONTROL_KEY, kZoom},
      {'z', B_COMMAND_KEY, 0},                  // Control missing
      {'s', B_COMMAND_KEY | B_CONTROL_KEY, 0},  // Control extra
      {'s', B_CONTROL_KEY, 0},                  // no command key
      {'p', B_COMMAND_KEY, 0},                  // disabled item
      {'x', B_COMMAND_KEY, 0},                  // no such shortcut
      {'b', B_COMMAND_KEY, kBig},               // in a submenu of a submenu
  };
  // Includes kSmall and kPrint, which no case expects, so that a wrong item firing is noticed too.
  const uint32 all[] = {kSave, kSaveAs, kZoom, kBig, kSmall, kPrint};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " modifiers " +
                 std::to_string(c.modifiers));
    // All cases share one window and its log keeps growing, so differences are compared, not
    // totals. The first case takes kSave from 0 to 1 and the third from 1 to 2; each is a
    // difference of 1.
    std::map<uint32, int32> before;
    for (uint32 what : all) before[what] = Sent(what);
    Key(c.key, c.modifiers);
    ASSERT_TRUE(window->Settle());
    // When `sent` is 0 it matches none of the codes, so every difference has to be 0.
    for (uint32 what : all) EXPECT_EQ(Sent(what) - before[what], what == c.sent ? 1 : 0);
  }
  // The focused field saw none of the shortcuts' characters.
  Locked([&] { EXPECT_STREQ(field->Text(), ""); });
}

TEST_F(MenuShortcutTest, ARadioItemIsMarkedAndTheMessageSaysWhichItem) {
  OpenWindow();
  Key('m', B_COMMAND_KEY);
  ASSERT_TRUE(WaitFor([&] { return Sent(kSmall) == 1; }));
  Locked([&] {
    EXPECT_EQ(size->FindMarked(), size->ItemAt(1));
    EXPECT_FALSE(size->ItemAt(0)->IsMarked());
  });
  // Starts at a value no item can have, so a message without the field fails the check.
  int32 index = -1;
  for (const BMessage &message : window->log.Messages()) {
    if (message.what == kSmall) message.FindInt32("index", &index);
  }
  // The position within the item's own menu, Size, where Small comes second; the menus above it do
  // not count.
  EXPECT_EQ(index, 1);
}

TEST_F(MenuShortcutTest, AShortcutClosesAnOpenListAndADisabledMenuHidesItsItems) {
  OpenWindow();
  // Opens the File list, so that the shortcut arrives while a list is showing.
  Click(bar, BPoint(10, 10));
  ASSERT_NE(Display().WaitForWindow("_menu_", kTimeout), 0u);
  Key('s', B_COMMAND_KEY);
  ASSERT_TRUE(WaitFor([&] { return Sent(kSave) == 1; }));
  EXPECT_TRUE(WaitFor([&] { return Display().FindWindow("_menu_") == 0; }));
  // Big itself stays enabled; only the menu that holds it is disabled, and that must be enough to
  // silence Alt+B.
  Locked([&] { size->SetEnabled(false); });
  Key('b', B_COMMAND_KEY);
  Locked([&] { print->SetEnabled(true); });
  Key('p', B_COMMAND_KEY);
  // Alt+P was sent after Alt+B, so once Print has arrived the earlier key has had its turn and the
  // zero count for kBig is not merely early.
  ASSERT_TRUE(WaitFor([&] { return Sent(kPrint) == 1; }));
  EXPECT_EQ(Sent(kBig), 0);
}

TEST(MenuShortcutLookupTest, ShortcutsAreWrittenAsTheyAreTyped) {
  using interface_private::ShortcutText;
  // The letter is shown in upper case whichever case was given; Shift is named only when it is
  // among the modifiers, as in the next check.
  EXPECT_EQ(ShortcutText('q', 0), "Alt+Q");
  EXPECT_EQ(ShortcutText('S', B_SHIFT_KEY), "Alt+Shift+S");
  EXPECT_EQ(ShortcutText('z', B_CONTROL_KEY), "Alt+Ctrl+Z");
  EXPECT_EQ(ShortcutText('1', B_OPTION_KEY), "Alt+Super+1");
  // Without a key there is no shortcut, so modifiers alone give an empty text.
  EXPECT_EQ(ShortcutText(0, B_SHIFT_KEY), "");
}

}  // namespace
}  // namespace controls_test
