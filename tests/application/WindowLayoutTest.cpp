// The main window's contents: three rows of controls over the colour
// background and the tree picture under them, computed from the control
// metrics (injected here, or measured by ReadyToRun()); the view tree, its
// names, modes, flags, targets and the default button; what a resize does.

#include <cmath>

#include "ApplicationTestSupport.h"
#include "application/BackgroundColourView.h"
#include "application/MessageCodes.h"

namespace application_test {
namespace {

struct Metrics {
  float margin, lineOfText, popUpMenu, textBox, button;
};

void Inject(const Metrics &metrics) {
  g_MarginBetweenControls = metrics.margin;
  g_LineOfTextHeight = metrics.lineOfText;
  g_PopUpMenuHeight = metrics.popUpMenu;
  g_TextBoxHeight = metrics.textBox;
  g_ButtonHeight = metrics.button;
}

float W(const char *text) { return be_plain_font->StringWidth(text); }

std::string Describe(BRect r) {
  char text[128];
  std::snprintf(text, sizeof(text), "(%g, %g, %g, %g)", r.left, r.top, r.right, r.bottom);
  return text;
}

#define EXPECT_FRAME(actual, l, t, r, b) \
  EXPECT_EQ(Describe(actual), Describe(BRect(l, t, r, b)))

// The strip's names, in the order they are added to the background.
const char *const kStripViews[] = {
    "Key BStringView",   "Key Type MenuBar",  "Value BStringView", "Value Type MenuBar",
    "Count Text Control", "Add Button",       "Delete Button",     "Add Lots Button",
    "Test Speed Button", "Functionality Button", "Key Text Control", "Value Text Control"};

class WindowLayoutTest : public ApplicationTest {
 protected:
  // The window built from these metrics by InitializeContents(), which
  // must succeed.
  void BuildWith(const Metrics &metrics) {
    Inject(metrics);
    ASSERT_NO_FATAL_FAILURE(OpenBareWindow());
    ASSERT_TRUE(Window()->InitializeContents());
    ASSERT_TRUE(Settle());
  }
  BRect FrameOf(const char *name) {
    BRect frame;
    Locked([&] {
      if (BView *view = Window()->FindView(name)) frame = view->Frame();
    });
    return frame;
  }
  BPoint PreferredSize(const char *name) {
    float width = 0, height = 0;
    Locked([&] {
      if (BView *view = Window()->FindView(name)) view->GetPreferredSize(&width, &height);
    });
    return BPoint(width, height);
  }
};

// Row heights: 1.2 x max(T, P), 1.4 x the button, 1.2 x T, each product in
// double precision, then to float, then rounded up. The background spans
// the three rows; each control is centred in its row, rounded down.
TEST_F(WindowLayoutTest, RowHeightsComeFromTheMetricsInDoublePrecision) {
  struct Case {
    const char *name;
    Metrics metrics;
    float backgroundBottom, buttonTop, keyFieldTop;
  } cases[] = {
      // 1.2f * 25 in single precision is 30.000002, which would give 31.
      {"T 25: rows 30, 34, 30", {10, 15, 21, 25, 24}, 94, 35, 67},
      {"the menu taller than the field: rows 32, 35, 24", {10, 15, 26, 20, 25}, 91, 37, 69},
      {"fractional heights: rows 29, 33, 29", {10, 15, 10, 23.5f, 23.5f}, 91, 34, 65},
      {"nothing measured: no rows", {0, 0, 0, 0, 0}, 0, 0, 0},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_NO_FATAL_FAILURE(BuildWith(test.metrics));
    EXPECT_FRAME(FrameOf("Background View"), 0, 0, 570, test.backgroundBottom);
    EXPECT_EQ(FrameOf("Add Button").top, test.buttonTop);
    EXPECT_EQ(FrameOf("Key Text Control").top, test.keyFieldTop);
    // The tree view starts one unit under the strip.
    EXPECT_EQ(FrameInWindow("AVLTreeView").top, test.backgroundBottom + 1);
    ASSERT_TRUE(QuitMainWindowAndWait());
    ResetProgramGlobals();
  }
}

TEST_F(WindowLayoutTest, EveryFrameFollowsFromTheMetricsAndTheTextWidths) {
  // Rows 30, 34 and 30 high; M = 10.
  ASSERT_NO_FATAL_FAILURE(BuildWith({10, 15, 21, 25, 24}));

  // Row 1, from the left: each label and menu bar at its preferred size,
  // the labels centred for a line of text (15), the bars for the menu
  // height (21), the count field for the field height (25).
  const BRect keyLabel = FrameOf("Key BStringView");
  const BPoint keyLabelSize = PreferredSize("Key BStringView");
  EXPECT_FRAME(keyLabel, 10, 8, 10 + keyLabelSize.x, 8 + keyLabelSize.y);
  const BRect keyBar = FrameOf("Key Type MenuBar");
  const BPoint barSize = PreferredSize("Key Type MenuBar");
  EXPECT_FRAME(keyBar, keyLabel.right + 10, 5, keyLabel.right + 10 + barSize.x, 5 + barSize.y);
  const BRect valueLabel = FrameOf("Value BStringView");
  const BPoint valueLabelSize = PreferredSize("Value BStringView");
  EXPECT_FRAME(valueLabel, keyBar.right + 20, 8, keyBar.right + 20 + valueLabelSize.x,
               8 + valueLabelSize.y);
  const BRect valueBar = FrameOf("Value Type MenuBar");
  EXPECT_FRAME(valueBar, valueLabel.right + 10, 5, valueLabel.right + 10 + barSize.x,
               5 + barSize.y);
  EXPECT_FRAME(FrameOf("Count Text Control"), valueBar.right + 20, 3,
               valueBar.right + 20 + std::ceil(W("MCount: 999999M")), 28);

  // Row 2: five buttons of the width of "MFunctionalityM", 10 apart,
  // centred for the button height (24) in a row of 34 starting at 30.
  const float buttonWidth = std::ceil(W("MFunctionalityM"));
  const char *const buttons[] = {"Add Button", "Delete Button", "Add Lots Button",
                                 "Test Speed Button", "Functionality Button"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(buttons[i]);
    const float left = 10 + i * (buttonWidth + 10);
    EXPECT_FRAME(FrameOf(buttons[i]), left, 35, left + buttonWidth, 59);
  }

  // Row 3 (from 64): two fields of ceil((570 - 3 x 10) / 2) = 270.
  EXPECT_FRAME(FrameOf("Key Text Control"), 10, 67, 280, 92);
  EXPECT_FRAME(FrameOf("Value Text Control"), 290, 67, 560, 92);

  // The tree view from one unit under the strip (94) to 14 short of the
  // right and bottom edges; the scroll view around it with its one-unit
  // border and the two 14-unit bars.
  EXPECT_FRAME(FrameInWindow("AVLTreeView"), 0, 95, 556, 256);
  EXPECT_FRAME(FrameOf("BScrollView containing an AVLTreeView"), -1, 94, 571, 271);
}

TEST_F(WindowLayoutTest, TheViewTreeNamesModesFlagsAndFields) {
  ASSERT_NO_FATAL_FAILURE(BuildWith({10, 15, 21, 25, 24}));
  Locked([&] {
    AVLTestWindow *window = Window();
    ASSERT_EQ(window->CountChildren(), 2);
    BView *background = window->ChildAt(0);
    BView *scroll = window->ChildAt(1);
    EXPECT_STREQ(background->Name(), "Background View");
    EXPECT_NE(dynamic_cast<BackgroundColourView *>(background), nullptr);
    EXPECT_EQ(background->ResizingMode(), uint32(B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP));
    EXPECT_EQ(background->Flags(), uint32(B_WILL_DRAW | B_PULSE_NEEDED));
    ASSERT_EQ(background->CountChildren(), 12);
    for (int32 i = 0; i < 12; ++i) EXPECT_STREQ(background->ChildAt(i)->Name(), kStripViews[i]);

    EXPECT_STREQ(scroll->Name(), "BScrollView containing an AVLTreeView");
    auto *scrollView = dynamic_cast<BScrollView *>(scroll);
    ASSERT_NE(scrollView, nullptr);
    EXPECT_EQ(scroll->ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
    EXPECT_EQ(scroll->Flags() & B_WILL_DRAW, uint32(B_WILL_DRAW));
    EXPECT_EQ(scrollView->Border(), B_PLAIN_BORDER);
    EXPECT_NE(scrollView->ScrollBar(B_HORIZONTAL), nullptr);
    EXPECT_NE(scrollView->ScrollBar(B_VERTICAL), nullptr);
    EXPECT_EQ(scrollView->Target(), window->m_AVLTreeViewPntr);
    ASSERT_NE(window->m_AVLTreeViewPntr, nullptr);
    EXPECT_EQ(window->m_AVLTreeViewPntr->m_ScrollViewPntr, scrollView);

    // The window's fields point at its own views.
    EXPECT_EQ(window->m_CountViewPntr, window->FindView("Count Text Control"));
    EXPECT_EQ(window->m_KeyViewPntr, window->FindView("Key Text Control"));
    EXPECT_EQ(window->m_ValueViewPntr, window->FindView("Value Text Control"));
    auto *keyBar = dynamic_cast<BMenuBar *>(window->FindView("Key Type MenuBar"));
    auto *valueBar = dynamic_cast<BMenuBar *>(window->FindView("Value Type MenuBar"));
    ASSERT_NE(keyBar, nullptr);
    ASSERT_NE(valueBar, nullptr);
    EXPECT_EQ(keyBar->ItemAt(0)->Submenu(), window->m_KeyPopupMenuPntr);
    EXPECT_EQ(valueBar->ItemAt(0)->Submenu(), window->m_ValuePopupMenuPntr);

    // Modes and flags of the controls.
    struct ModeCase {
      const char *name;
      uint32 mode, flags;
    } modes[] = {
        {"Key BStringView", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW},
        {"Value BStringView", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW},
        {"Count Text Control", B_FOLLOW_LEFT | B_FOLLOW_TOP,
         B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS},
        {"Add Button", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE},
        {"Functionality Button", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE},
        {"Key Text Control", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
         B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE},
        {"Value Text Control", B_FOLLOW_RIGHT | B_FOLLOW_TOP,
         B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE},
    };
    for (const ModeCase &test : modes) {
      SCOPED_TRACE(test.name);
      BView *view = window->FindView(test.name);
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->ResizingMode(), test.mode);
      // The text controls keep navigation for their field; compare the
      // flags that were asked for.
      EXPECT_EQ(view->Flags() & ~uint32(B_NAVIGABLE), test.flags & ~uint32(B_NAVIGABLE));
    }
    EXPECT_EQ(keyBar->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP));
    EXPECT_EQ(keyBar->Layout(), B_ITEMS_IN_COLUMN);
  });
}

TEST_F(WindowLayoutTest, TextsDividersTargetsAndTheDefaultButton) {
  ASSERT_NO_FATAL_FAILURE(BuildWith({10, 15, 21, 25, 24}));
  Locked([&] {
    AVLTestWindow *window = Window();
    auto *count = window->m_CountViewPntr;
    EXPECT_STREQ(count->Label(), "Count:");
    EXPECT_STREQ(count->Text(), "123456");
    EXPECT_FALSE(count->IsEnabled());
    EXPECT_EQ(count->Divider(), W("Count: "));
    EXPECT_STREQ(window->m_KeyViewPntr->Label(), "Key:");
    EXPECT_STREQ(window->m_KeyViewPntr->Text(), "Some Key");
    EXPECT_EQ(window->m_KeyViewPntr->Divider(), W("Key: "));
    EXPECT_STREQ(window->m_ValueViewPntr->Label(), "Value:");
    EXPECT_STREQ(window->m_ValueViewPntr->Text(), "Some Value");
    EXPECT_EQ(window->m_ValueViewPntr->Divider(), W("Value: "));
    EXPECT_STREQ(dynamic_cast<BStringView *>(window->FindView("Key BStringView"))->Text(), "Key:");
    EXPECT_STREQ(dynamic_cast<BStringView *>(window->FindView("Value BStringView"))->Text(),
                 "Value:");

    // Each button's own message and target: the window, except "Add Lots",
    // which talks to the application object. "Add" is the default button.
    struct ButtonCase {
      const char *name, *label;
      uint32 code;
      BHandler *target;
    } buttons[] = {
        {"Add Button", "Add", MSG_ADD, window},
        {"Delete Button", "Delete", MSG_DELETE, window},
        {"Add Lots Button", "Add Lots", MSG_ADD_LOTS, be_app},
        {"Test Speed Button", "Test Speed", MSG_TEST_SPEED, window},
        {"Functionality Button", "Functionality", MSG_TEST_FUNCTIONALITY, window},
    };
    for (const ButtonCase &test : buttons) {
      SCOPED_TRACE(test.name);
      auto *button = dynamic_cast<BButton *>(window->FindView(test.name));
      ASSERT_NE(button, nullptr);
      EXPECT_STREQ(button->Label(), test.label);
      EXPECT_EQ(button->Command(), test.code);
      EXPECT_TRUE(button->Message()->IsEmpty());
      BLooper *looper = nullptr;
      BHandler *target = button->Target(&looper);
      EXPECT_TRUE(target == test.target || (target == nullptr && looper == test.target));
    }
    EXPECT_EQ(static_cast<BView *>(window->DefaultButton()), window->FindView("Add Button"));
    EXPECT_TRUE(dynamic_cast<BButton *>(window->FindView("Add Button"))->IsDefault());
  });
}

// Each type menu lists the five types in order, each item's message
// carrying its type in "TypeCode"; the current type is marked and named.
TEST_F(WindowLayoutTest, TheTypeMenusListTheFiveTypesWithTheCurrentOneMarked) {
  g_TypeForValues = B_STRING_TYPE;
  ASSERT_NO_FATAL_FAILURE(BuildWith({10, 15, 21, 25, 24}));
  EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_DOUBLE_TYPE");
  EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_STRING_TYPE");
  Locked([&] {
    struct MenuCase {
      BPopUpMenu *menu;
      const char *title;
      uint32 code;
      type_code marked;
    } menus[] = {
        {Window()->m_KeyPopupMenuPntr, "Key Type PopUpMenu", MSG_KEY_TYPE, B_DOUBLE_TYPE},
        {Window()->m_ValuePopupMenuPntr, "Value Type PopUpMenu", MSG_VALUE_TYPE, B_STRING_TYPE},
    };
    for (const MenuCase &test : menus) {
      SCOPED_TRACE(test.title);
      ASSERT_NE(test.menu, nullptr);
      EXPECT_STREQ(test.menu->Name(), test.title);
      EXPECT_TRUE(test.menu->IsRadioMode());
      EXPECT_TRUE(test.menu->IsLabelFromMarked());
      ASSERT_EQ(test.menu->CountItems(), MAX_TYPE_NAMES);
      for (int32 i = 0; i < MAX_TYPE_NAMES; ++i) {
        BMenuItem *item = test.menu->ItemAt(i);
        EXPECT_STREQ(item->Label(), g_TypeNames[i]);
        EXPECT_EQ(item->Command(), test.code);
        int32 code = 0;
        EXPECT_EQ(item->Message()->FindInt32("TypeCode", &code), B_OK);
        EXPECT_EQ(static_cast<type_code>(code), g_TypeCodes[i]);
        EXPECT_EQ(item->IsMarked(), g_TypeCodes[i] == test.marked) << item->Label();
        EXPECT_EQ(item->Shortcut(), 0);
      }
    }
  });
}

// A resize moves and stretches only by the resizing modes: the background
// and the key field take the new width, the value field moves with the
// right edge, the tree area takes both, the rest stays.
TEST_F(WindowLayoutTest, AResizeFollowsTheResizingModes) {
  ASSERT_NO_FATAL_FAILURE(BuildWith({10, 15, 21, 25, 24}));
  const BRect countBefore = FrameOf("Count Text Control");
  const BRect addBefore = FrameOf("Add Button");
  ASSERT_TRUE(Display().InjectResize(WindowId(), 671, 321));
  ASSERT_TRUE(Settle());
  EXPECT_FRAME(FrameOf("Background View"), 0, 0, 670, 94);
  EXPECT_FRAME(FrameOf("Key Text Control"), 10, 67, 380, 92);
  EXPECT_FRAME(FrameOf("Value Text Control"), 390, 67, 660, 92);
  EXPECT_FRAME(FrameInWindow("AVLTreeView"), 0, 95, 656, 306);
  EXPECT_EQ(Describe(FrameOf("Count Text Control")), Describe(countBefore));
  EXPECT_EQ(Describe(FrameOf("Add Button")), Describe(addBefore));
}

// ReadyToRun() measures the plain font and the preferred heights of
// standard controls; the layout then uses exactly those.
TEST_F(WindowLayoutTest, ReadyToRunMeasuresTheFontAndTheControlsAndLaysOutWithThem) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  font_height height;
  be_plain_font->GetHeight(&height);
  EXPECT_EQ(g_MarginBetweenControls, std::ceil(W("M")));
  EXPECT_EQ(g_LineOfTextHeight, height.ascent + height.descent + height.leading);

  // The same controls measured in a window of the test's own.
  auto *scratch = new BWindow(BRect(0, 0, 569, 269), "Scratch", B_TITLED_WINDOW, 0);
  ASSERT_TRUE(scratch->Lock());
  const BRect frame = scratch->Bounds();
  auto measure = [&](BView *view) {
    float width = 0, preferred = 0;
    scratch->AddChild(view);
    view->GetPreferredSize(&width, &preferred);
    return preferred;
  };
  EXPECT_EQ(g_ButtonHeight, measure(new BButton(frame, "b", "Temp My Test", NULL)));
  EXPECT_EQ(g_TextBoxHeight, measure(new BTextControl(frame, "t", NULL, "Temp My Test", NULL)));
  EXPECT_EQ(g_CheckBoxHeight, measure(new BCheckBox(frame, "c", "Temp My Test", NULL)));
  EXPECT_EQ(g_RadioButtonHeight, measure(new BRadioButton(frame, "r", "Temp My Test", NULL)));
  auto *bar = new BMenuBar(frame, "m", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_ITEMS_IN_COLUMN, true);
  auto *menu = new BPopUpMenu("Temp My Test");
  menu->AddItem(new BMenuItem("Temp My Test", new BMessage(12345), 'g'));
  bar->AddItem(menu);
  EXPECT_EQ(g_PopUpMenuHeight, measure(bar));
  scratch->Quit();
  for (float metric : {g_ButtonHeight, g_TextBoxHeight, g_CheckBoxHeight, g_RadioButtonHeight,
                       g_PopUpMenuHeight, g_LineOfTextHeight, g_MarginBetweenControls})
    EXPECT_GT(metric, 0);

  // Nothing temporary stays behind, and the controls have the measured heights.
  EXPECT_EQ(Find("Temp My Test"), nullptr);
  EXPECT_EQ(FrameOf("Add Button").Height(), g_ButtonHeight);
  EXPECT_EQ(FrameOf("Key Text Control").Height(), g_TextBoxHeight);
  EXPECT_EQ(FrameOf("Count Text Control").Height(), g_TextBoxHeight);
  const float row1 = std::ceil(float(1.2 * double(std::max(g_TextBoxHeight, g_PopUpMenuHeight))));
  const float row2 = std::ceil(float(1.4 * double(g_ButtonHeight)));
  const float row3 = std::ceil(float(1.2 * double(g_TextBoxHeight)));
  EXPECT_FRAME(FrameOf("Background View"), 0, 0, 570, row1 + row2 + row3);
  // The pulse is half a second, and the window's own title and size.
  EXPECT_EQ(App()->PulseRate(), 500000);
  display::MemoryWindowInfo info;
  ASSERT_TRUE(Display().GetWindowInfo(WindowId(), &info));
  EXPECT_EQ(info.title, kMainWindowTitle);
  EXPECT_EQ(info.x, 30);
  EXPECT_EQ(info.y, 30);
  EXPECT_EQ(info.width, 571);
  EXPECT_EQ(info.height, 271);
  EXPECT_EQ(Display().ApplicationName(), "application/x-vnd.torvelin.AVLTest");
  Locked([&] { EXPECT_EQ(Window()->Type(), B_DOCUMENT_WINDOW); });
}

}  // namespace
}  // namespace application_test
