// The main window's desktop habits: the key field has the focus at start,
// Ctrl+Q quits and Ctrl+W closes the window, and the window cannot be made
// smaller than the size at which its controls would overlap.

#include <string>
#include <vector>

#include "ApplicationTestSupport.h"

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

// Ctrl+F, Ctrl+L, Ctrl+B, Ctrl+T, the zoom keys (whose messages the tree view
// gets) and the two closing keys are the window's, and Ctrl+Shift+F; Alt
// with them is not.
TEST_F(DesktopHabitsTest, TheWindowHasItsControlShortcuts) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  Locked([&] {
    for (char key : {'q', 'w', 'f', 'l', 'b', 't', '+', '=', '-', '0'}) {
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

// What is wrong with the layout at the window's present size; empty when
// nothing overlaps and every part keeps room for itself: a text field's
// well its frame of 2 on each side, the vertical bar its two arrows.
std::string LayoutFault(AVLTestWindow *window) {
  for (int32 i = 0; i < 2; ++i) {
    BTextControl *field = i == 0 ? window->m_KeyViewPntr : window->m_ValueViewPntr;
    if (field->Bounds().Width() - field->Divider() < 4) return "a well has no room for its frame";
  }
  BScrollBar *vertical = window->m_AVLTreeViewPntr->ScrollBar(B_VERTICAL);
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

TEST_F(DesktopHabitsTest, TheSmallestSizeIsTheSmallestAtWhichNoControlOverlapsAnother) {
  ASSERT_NO_FATAL_FAILURE(StartWithoutLoop());
  float minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
  Locked([&] {
    Window()->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
    EXPECT_EQ(LayoutFault(Window()), "") << "at the start size";
  });
  ASSERT_GT(minWidth, 0);
  ASSERT_GT(minHeight, 0);
  EXPECT_LT(minWidth, 570);
  EXPECT_LT(minHeight, 270);

  // The user asks for 300 x 150 (where the value field used to slide over
  // the key field): the window stops at its smallest size, and there
  // nothing overlaps.
  ASSERT_TRUE(Display().InjectResize(WindowId(), 301, 151));
  ASSERT_TRUE(Settle());
  Locked([&] {
    EXPECT_EQ(Window()->Bounds().Width(), std::max(300.0f, minWidth));
    EXPECT_EQ(Window()->Bounds().Height(), std::max(150.0f, minHeight));
    Window()->ResizeTo(minWidth, minHeight);
    EXPECT_EQ(LayoutFault(Window()), "") << "at the smallest size";
    // One unit less either way, and the layout breaks.
    Window()->SetSizeLimits(0, maxWidth, 0, maxHeight);
    Window()->ResizeTo(minWidth - 1, minHeight);
    EXPECT_NE(LayoutFault(Window()), "") << "one unit narrower";
    Window()->ResizeTo(minWidth, minHeight - 1);
    EXPECT_NE(LayoutFault(Window()), "") << "one unit lower";
  });
}

}  // namespace
}  // namespace application_test
