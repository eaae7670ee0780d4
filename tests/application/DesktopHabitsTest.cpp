// The main window's desktop habits: the key field has the focus at start,
// Ctrl+Q quits and Ctrl+W closes the window, and the window cannot be made
// smaller than the size at which it is still of use.

#include <string>
#include <vector>

#include "ApplicationTestSupport.h"
#include "application/MainWindowMinimumSize.h"

namespace application_test {
namespace {

class DesktopHabitsTest : public ApplicationTest {
 protected:
  // A window-wide shortcut as the keyboard gives it.
  void PressControl(char key) {
    const std::string text(1, key);
    Display().InjectKeyDown(WindowId(), key, text, B_CONTROL_KEY);
    Display().InjectKeyUp(WindowId(), key, text, B_CONTROL_KEY);
  }
};

TEST_F(DesktopHabitsTest, TheKeyFieldHasTheFocusAtStartSoTypingGoesThere) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  Locked([&] {
    BView *focus = Window()->CurrentFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->Parent(), Window()->m_KeyViewPntr);
    Window()->m_KeyViewPntr->Select(0, 8);
  });
  Display().InjectTextInput(WindowId(), "42");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Text("Key Text Control"), "42");
}

TEST_F(DesktopHabitsTest, ControlQQuitsTheProgramAndControlWClosesTheWindow) {
  for (char key : {'q', 'w'}) {
    SCOPED_TRACE(std::string("Ctrl+") + key);
    ResetProgramGlobals();
    ASSERT_NO_FATAL_FAILURE(RunProgram());
    PressControl(key);
    EXPECT_TRUE(WaitForProgramEnd()) << "the program still runs";
  }
}

// Ctrl+F, Ctrl+L, Ctrl+B, Ctrl+J, Ctrl+T, Ctrl+M, the zoom keys (whose
// messages the tree view gets) and the two closing keys are the window's,
// and Ctrl+Shift+F; Alt with them is not.
TEST_F(DesktopHabitsTest, TheWindowHasItsControlShortcuts) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  Locked([&] {
    for (char key : {'q', 'w', 'f', 'l', 'b', 'j', 't', 'm', '+', '=', '-', '0'}) {
      EXPECT_TRUE(Window()->HasShortcut(key, B_CONTROL_KEY)) << key;
      EXPECT_FALSE(Window()->HasShortcut(key, B_COMMAND_KEY)) << key;
    }
    EXPECT_TRUE(Window()->HasShortcut('f', B_CONTROL_KEY | B_SHIFT_KEY));
  });
}

// The rectangles that must not overlap, in window coordinates: every
// control of the strip, the tree view and both scroll bars, and each text
// field's label apart from its well.
std::vector<BRect> ControlAreas(AVLTestWindow *window) {
  std::vector<BRect> areas;
  auto inWindow = [window](BView *view, BRect rect) {
    BRect screen = view->ConvertToScreen(rect);
    return screen.OffsetByCopy(-window->Frame().left, -window->Frame().top);
  };
  BView *background = window->FindView("Background View");
  for (int32 i = 0; background != NULL && i < background->CountChildren(); ++i) {
    BView *control = background->ChildAt(i);
    auto *field = dynamic_cast<BTextControl *>(control);
    if (field == NULL) {
      areas.push_back(inWindow(control, control->Bounds()));
      continue;
    }
    BRect label = field->Bounds(), well = field->Bounds();
    label.right = label.left + field->Divider() - 1;
    well.left = label.right + 1;
    areas.push_back(inWindow(field, label));
    areas.push_back(inWindow(field, well));
  }
  AVLTreeView *tree = window->m_AVLTreeViewPntr;
  areas.push_back(inWindow(tree, tree->Bounds()));
  for (orientation posture : {B_HORIZONTAL, B_VERTICAL}) {
    BScrollBar *bar = tree->ScrollBar(posture);
    areas.push_back(inWindow(bar, bar->Bounds()));
  }
  return areas;
}

// What is wrong with the window at its present size for a user; empty when
// nothing overlaps, every control is whole, those of the upper two rows
// with the strip's margin after them, each text field shows at least kFieldCharacters average
// characters, the tree view a whole row of boxes, and the vertical bar has
// room for its two arrows.
std::string UsabilityFault(AVLTestWindow *window) {
  const BRect bounds = window->Bounds();
  const float characters = kFieldCharacters * be_plain_font->AverageCharWidth();
  for (BTextControl *field : {window->m_KeyViewPntr, window->m_ValueViewPntr}) {
    if (field->WidthShowing(characters) > field->Bounds().Width()) {
      return std::string(field->Name()) + " shows fewer than ten characters";
    }
  }
  for (const BRect &area : ControlAreas(window)) {
    if (area.right > bounds.right || area.bottom > bounds.bottom) return "a control is cut off";
  }
  BView *background = window->FindView("Background View");
  for (int32 i = 0; i < background->CountChildren(); ++i) {
    // The two fields share the row's width as the layout divides it.
    BView *control = background->ChildAt(i);
    if (control == window->m_KeyViewPntr || control == window->m_ValueViewPntr) continue;
    if (control->Frame().right + g_MarginBetweenControls > bounds.right) {
      return std::string(control->Name()) + " reaches into the right margin";
    }
  }
  AVLTreeView *tree = window->m_AVLTreeViewPntr;
  if (tree->Bounds().Height() + 1 < tree->m_BoxPixelHeight + tree->m_BoxVerticalGapPixelSize) {
    return "no whole row of boxes in sight";
  }
  BScrollBar *vertical = tree->ScrollBar(B_VERTICAL);
  if (vertical->Bounds().Height() + 1 < 2 * B_V_SCROLL_BAR_WIDTH) return "the arrows overlap";
  const std::vector<BRect> areas = ControlAreas(window);
  for (size_t a = 0; a < areas.size(); ++a) {
    if (!areas[a].IsValid()) return "an area is empty";
    for (size_t b = a + 1; b < areas.size(); ++b) {
      if (areas[a].Intersects(areas[b])) return "two controls overlap";
    }
  }
  return "";
}

TEST_F(DesktopHabitsTest, TheSmallestSizeIsTheSmallestAtWhichTheWindowIsOfUse) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
  Locked([&] {
    Window()->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    EXPECT_EQ(UsabilityFault(Window()), "") << "at the start size";
    // The start size is untouched.
    EXPECT_EQ(Window()->Bounds(), BRect(0, 0, 570, 270));
  });
  ASSERT_GT(minWidth, 0);
  ASSERT_GT(minHeight, 0);
  EXPECT_LE(minWidth, 570);
  EXPECT_LE(minHeight, 270);

  // The user asks for 300 x 150 (where the buttons and the count field used
  // to be cut off and the key field was a few pixels wide): the window
  // stops at its smallest size, and there it is of use.
  ASSERT_TRUE(Display().InjectResize(WindowId(), 301, 151));
  ASSERT_TRUE(Settle());
  Locked([&] {
    EXPECT_EQ(Window()->Bounds().Width(), std::max(300.0f, minWidth));
    EXPECT_EQ(Window()->Bounds().Height(), std::max(150.0f, minHeight));
    Window()->ResizeTo(minWidth, minHeight);
    EXPECT_EQ(UsabilityFault(Window()), "") << "at the smallest size";
    // One unit less either way, and the window fails its user.
    Window()->SetSizeLimits(0, maxWidth, 0, maxHeight);
    Window()->ResizeTo(minWidth - 1, minHeight);
    EXPECT_NE(UsabilityFault(Window()), "") << "one unit narrower";
    Window()->ResizeTo(minWidth, minHeight - 1);
    EXPECT_NE(UsabilityFault(Window()), "") << "one unit lower";
  });
}

// On a screen that wants text twice as large the layout grows with the
// font: every metric doubles, the strip no longer fits the start size, and
// the window grows to its smallest size, where it is of use again.
TEST_F(DesktopHabitsTest, AtTwiceTheTextScaleTheLayoutAndTheSmallestSizeGrowWithTheFont) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  const float margin = g_MarginBetweenControls, line = g_LineOfTextHeight, button = g_ButtonHeight;
  const BRect functionality = FrameInWindow("Functionality Button");
  float minWidth = 0, minHeight = 0;
  Locked([&] { Window()->GetSizeLimits(&minWidth, nullptr, &minHeight, nullptr); });
  TearDown();
  SetUp();

  Display().SetTextScale(2);
  EXPECT_EQ(be_plain_font->Size(), 24);
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  EXPECT_NEAR(g_MarginBetweenControls, 2 * margin, 1);
  EXPECT_NEAR(g_LineOfTextHeight, 2 * line, 2);
  EXPECT_GT(g_ButtonHeight, 1.5f * button);
  EXPECT_GT(FrameInWindow("Functionality Button").right, 1.9f * functionality.right);
  Locked([&] {
    float largerWidth = 0, largerHeight = 0;
    Window()->GetSizeLimits(&largerWidth, nullptr, &largerHeight, nullptr);
    EXPECT_GT(largerWidth, 1.9f * minWidth);
    EXPECT_GT(largerHeight, 1.5f * minHeight);
    EXPECT_GT(largerWidth, 570) << "the strip fits the start size";
    EXPECT_EQ(Window()->Bounds().Width(), largerWidth) << "the window did not grow";
    EXPECT_EQ(UsabilityFault(Window()), "");
  });
}

}  // namespace
}  // namespace application_test
