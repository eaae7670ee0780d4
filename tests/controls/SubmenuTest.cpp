// Submenus: a menu added to a menu opens its own list beside its parent's,
// by pointer or keys, closes back to the parent, and a pick in it closes
// the whole chain.

#include "ControlsTestSupport.h"
#include "platform/interface/MenuListView.h"
#include "platform/interface/MenuTracker.h"

namespace controls_test {
namespace {

constexpr uint32 kOpen = PLATFORM_FOUR_CHAR('O', 'p', 'e', 'n');
constexpr uint32 kQuit = PLATFORM_FOUR_CHAR('Q', 'u', 'i', 't');
constexpr uint32 kRecent = PLATFORM_FOUR_CHAR('R', 'c', 'n', 't');
constexpr uint32 kPanel = 0xffd8d8d8;

class SubmenuTest : public ControlsTest {
 protected:
  // The height of a list's entry at the plain font.
  static float EntryHeight() { return interface_private::MenuEntryHeight({}); }
  // File: Open, Recent > (One, Two; radio), Quit.
  void OpenWindow() {
    Open([&](BWindow *w) {
      bar = new BMenuBar(BRect(0, 0, 399, 20), "menu bar");
      auto *file = new BMenu("File");
      file->AddItem(new BMenuItem("Open", new BMessage(kOpen)));
      recent = new BMenu("Recent");
      recent->SetRadioMode(true);
      for (const char *name : {"One", "Two"}) {
        recent->AddItem(new BMenuItem(name, new BMessage(kRecent)));
      }
      file->AddItem(recent);
      file->AddItem(new BMenuItem("Quit", new BMessage(kQuit)));
      bar->AddItem(file);
      w->AddChild(bar);
    });
  }
  display::WindowId OpenFile() {
    Click(bar, BPoint(10, 10));
    display::WindowId list = Display().WaitForWindow("_menu_", kTimeout);
    EXPECT_NE(list, 0u);
    EXPECT_TRUE(Display().WaitForFrameCount(list, 0, kTimeout));
    return list;
  }
  static BPoint EntryPoint(int32 index) { return BPoint(30, 1 + EntryHeight() * index + 10); }
  void ClickEntry(display::WindowId list, int32 index) {
    BPoint at = EntryPoint(index);
    Display().InjectMouseMoved(list, at.x, at.y);
    Display().InjectMouseDown(list, at.x, at.y);
    Display().InjectMouseUp(list, at.x, at.y);
  }
  bool Gone(const char *title) {
    return WaitFor([&] { return Display().FindWindow(title) == 0; });
  }
  display::MemoryWindowInfo Info(display::WindowId list) {
    display::MemoryWindowInfo info;
    EXPECT_TRUE(Display().GetWindowInfo(list, &info));
    return info;
  }
  // Pixels of row `index` of a list, right of x = `fromX`, that are not
  // the panel colour.
  int64_t InkRightOf(display::WindowId list, int32 index, int32 fromX) {
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    if (!Display().CopyFrame(list, &pixels, &width, &height)) return -1;
    int64_t ink = 0;
    int32 top = static_cast<int32>(1 + EntryHeight() * index);
    for (int32 y = top + 2; y < top + EntryHeight() - 2 && y < height; ++y) {
      for (int32 x = fromX; x < width - 2; ++x) ink += pixels[size_t(y) * width + x] != kPanel;
    }
    return ink;
  }

  BMenuBar *bar = nullptr;
  BMenu *recent = nullptr;
};

TEST_F(SubmenuTest, HoverOpensTheSubmenuBesideItsEntryAndAPickThereClosesEverything) {
  OpenWindow();
  display::WindowId list = OpenFile();
  // Only the submenu's entry carries an arrow at its right end.
  int32 arrowFrom = Info(list).width - 16;
  EXPECT_GT(InkRightOf(list, 1, arrowFrom), 0);
  EXPECT_EQ(InkRightOf(list, 0, arrowFrom), 0);
  EXPECT_EQ(InkRightOf(list, 2, arrowFrom), 0);

  BPoint recentEntry = EntryPoint(1);
  Display().InjectMouseMoved(list, recentEntry.x, recentEntry.y);
  display::WindowId sub = Display().WaitForWindow("_menu_1", kTimeout);
  ASSERT_NE(sub, 0u);
  display::MemoryWindowInfo parent = Info(list), child = Info(sub);
  EXPECT_EQ(child.kind, display::WindowKind::kPopUp);
  EXPECT_EQ(child.x, parent.x + parent.width);
  EXPECT_EQ(child.y, parent.y + EntryHeight());  // level with the entry, frames overlapping
  // Hovering a plain entry of the parent closes the submenu again.
  BPoint openEntry = EntryPoint(0);
  Display().InjectMouseMoved(list, openEntry.x, openEntry.y);
  ASSERT_TRUE(Gone("_menu_1"));
  Display().InjectMouseMoved(list, recentEntry.x, recentEntry.y);
  sub = Display().WaitForWindow("_menu_1", kTimeout);
  ASSERT_NE(sub, 0u);
  ASSERT_TRUE(Display().WaitForFrameCount(sub, 0, kTimeout));
  ClickEntry(sub, 1);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kRecent) == 1; }));
  EXPECT_TRUE(Gone("_menu_1"));
  EXPECT_TRUE(Gone("_menu_"));
  int32 index = -1;
  for (const BMessage &message : window->log.Messages()) {
    if (message.what == kRecent) message.FindInt32("index", &index);
  }
  EXPECT_EQ(index, 1);
  Locked([&] { EXPECT_EQ(recent->FindMarked(), recent->ItemAt(1)); });
  EXPECT_EQ(window->log.Count(kOpen) + window->log.Count(kQuit), 0);
}

TEST_F(SubmenuTest, ClickingTheEntryOpensTheSubmenuWithoutSendingAnything) {
  OpenWindow();
  display::WindowId list = OpenFile();
  ClickEntry(list, 1);
  ASSERT_NE(Display().WaitForWindow("_menu_1", kTimeout), 0u);
  ASSERT_TRUE(window->Settle());
  EXPECT_NE(Display().FindWindow("_menu_"), 0u);
  EXPECT_EQ(window->log.Count(kRecent) + window->log.Count(kOpen) + window->log.Count(kQuit), 0);
  // A click outside every list closes them all without a pick.
  Click(bar, BPoint(300, 10));
  EXPECT_TRUE(Gone("_menu_1"));
  EXPECT_TRUE(Gone("_menu_"));
  EXPECT_EQ(window->log.Count(kRecent), 0);
}

TEST_F(SubmenuTest, RightOpensLeftAndEscapeCloseBackToTheParent) {
  OpenWindow();
  OpenFile();
  Key(display::kKeyDown);  // Open
  Key(display::kKeyDown);  // Recent
  Key(display::kKeyRight);
  ASSERT_NE(Display().WaitForWindow("_menu_1", kTimeout), 0u);
  Key(display::kKeyLeft);
  ASSERT_TRUE(Gone("_menu_1"));
  ASSERT_TRUE(window->Settle());
  EXPECT_NE(Display().FindWindow("_menu_"), 0u);
  Key(display::kKeyRight);
  ASSERT_NE(Display().WaitForWindow("_menu_1", kTimeout), 0u);
  Key(display::kKeyEscape);
  ASSERT_TRUE(Gone("_menu_1"));
  ASSERT_TRUE(window->Settle());
  EXPECT_NE(Display().FindWindow("_menu_"), 0u);
  // Right again opens it on its first entry; Down and Enter pick the second.
  Key(display::kKeyRight);
  ASSERT_NE(Display().WaitForWindow("_menu_1", kTimeout), 0u);
  Key(display::kKeyDown);
  Key(display::kKeyEnter);
  ASSERT_TRUE(WaitFor([&] { return window->log.Count(kRecent) == 1; }));
  EXPECT_TRUE(Gone("_menu_1"));
  EXPECT_TRUE(Gone("_menu_"));
  Locked([&] { EXPECT_EQ(recent->FindMarked(), recent->ItemAt(1)); });
  // Right on a plain entry opens nothing; Escape at the top closes the list.
  OpenFile();
  Key(display::kKeyDown);
  Key(display::kKeyRight);
  Key(display::kKeyEscape);
  EXPECT_TRUE(Gone("_menu_"));
  EXPECT_EQ(Display().FindWindow("_menu_1"), 0u);
  EXPECT_EQ(window->log.Count(kOpen), 0);
}

TEST_F(SubmenuTest, APickPostedByAListThatHasClosedIsIgnored) {
  OpenWindow();
  OpenFile();  // the bar's first list
  Key(display::kKeyEscape);
  ASSERT_TRUE(Gone("_menu_"));
  OpenFile();  // the second, at the same level
  // The lists report to the window's menu tracker.
  BHandler *tracker = nullptr;
  Locked([&] { tracker = interface_private::OpenMenuTracker(window); });
  ASSERT_NE(tracker, nullptr);
  auto pick = [&](int32 serial) {
    BMessage message(interface_private::kMenuPick);
    message.AddInt32("index", 0);
    message.AddInt32("level", 0);
    message.AddInt32("serial", serial);
    window->PostMessage(&message, tracker);
    ASSERT_TRUE(window->Settle());
  };
  pick(1);
  EXPECT_EQ(window->log.Count(kOpen), 0);
  EXPECT_NE(Display().FindWindow("_menu_"), 0u);
  pick(2);
  EXPECT_EQ(window->log.Count(kOpen), 1);
}

TEST_F(SubmenuTest, ADisabledSubmenuDoesNotOpen) {
  OpenWindow();
  Locked([&] { recent->Superitem()->SetEnabled(false); });
  display::WindowId list = OpenFile();
  ClickEntry(list, 1);
  Key(display::kKeyRight);
  ASSERT_TRUE(window->Settle());
  EXPECT_EQ(Display().FindWindow("_menu_1"), 0u);
}

}  // namespace
}  // namespace controls_test
