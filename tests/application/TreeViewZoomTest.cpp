// The tree view's zoom: the scale arithmetic, the zoom commands and
// Control+wheel as messages to the view, the scroll bars at other scales,
// and the plain boxes drawn where text would be too small to read.

#include <cmath>

#include "TreeViewTestSupport.h"
#include "application/MessageCodes.h"
#include "application/TreeViewZoom.h"

namespace treeview_test {
namespace {

constexpr BRect kWindowFrame(100, 100, 519, 399);  // 420 x 300

BRect ViewFrameInScrollView() {
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  return BRect(0, 0, 419 - 2 * border - B_V_SCROLL_BAR_WIDTH,
               299 - 2 * border - B_H_SCROLL_BAR_HEIGHT);
}

TEST(TreeViewZoomScale, StepsStopAtActualSizeAndStayWithinTheirLimits) {
  struct Case {
    const char *name;
    float scale, steps, fit, expected;
  };
  const float step = tree_view_zoom::kStep;
  const Case cases[] = {
      {"one step in", 1, 1, 0.01f, step},
      {"one step out", 1, -1, 0.01f, 1 / step},
      {"a step out that passes actual size stops there", step * 0.9f, -1, 0.01f, 1},
      {"a step in that passes actual size stops there", 0.9f, 1, 0.01f, 1},
      {"zooming out stops at the fit", 0.011f, -1, 0.01f, 0.01f},
      {"zooming out of a small picture stops at actual size", 1, -1, 3, 1},
      {"zooming in stops at the largest scale", 7.9f, 1, 0.01f, tree_view_zoom::kLargestScale},
      {"two wheel notches", 1, 2, 0.01f, step * step},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_FLOAT_EQ(tree_view_zoom::SteppedScale(test.scale, test.steps, test.fit), test.expected);
  }
  // A picture of width TW runs over the coordinates 0 .. TW, TW + 1 units.
  EXPECT_FLOAT_EQ(tree_view_zoom::FitScale(1000, 100, 400, 300), 400.0f / 1001);
  EXPECT_FLOAT_EQ(tree_view_zoom::FitScale(100, 1000, 400, 300), 300.0f / 1001);
  EXPECT_EQ(tree_view_zoom::FitScale(0, 100, 400, 300), 0);
}

class TreeViewZoomTest : public TreeViewTest {
 protected:
  // Posts `command` to the tree view and waits until it has been handled
  // and the picture redrawn.
  void Send(uint32 command) {
    BMessage message(command);
    ASSERT_EQ(window->PostMessage(&message, window->view), B_OK);
    ASSERT_TRUE(window->Settle());
  }
  float Scale() {
    float scale = 0;
    Locked([&] { scale = window->view->Scale(); });
    return scale;
  }
};

TEST_F(TreeViewZoomTest, ZoomToFitShowsTheWholePictureAndTheBarsHaveNothingToScroll) {
  LibraryTree tree(LibraryTree::Ascending(1023));
  g_TheTree = tree.Record();
  Open(kWindowFrame, ViewFrameInScrollView(), true);
  RebuildAndWait();
  Send(MSG_ZOOM_FIT);
  Locked([&] {
    AVLTreeView *view = window->view;
    BRect bounds = view->Bounds();
    EXPECT_LT(view->Scale(), 0.01f);
    EXPECT_EQ(bounds.LeftTop(), BPoint(0, 0));
    // The whole picture lies in the bounds, and it spans the view one way.
    EXPECT_GE(bounds.Width() + 1, view->m_TreePixelWidth * 0.999f);
    EXPECT_GE(bounds.Height() + 1, view->m_TreePixelHeight * 0.999f);
    for (orientation posture : {B_HORIZONTAL, B_VERTICAL}) {
      float min = -1, max = -1;
      window->scrollView->ScrollBar(posture)->GetRange(&min, &max);
      EXPECT_EQ(min, 0);
      EXPECT_EQ(max, 0);
    }
  });
  // Every level shows: the picture's ink reaches from its top row to its
  // bottom row and across its whole width.
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
  float pictureRight = 0, pictureBottom = 0, bottomMargin = 0;
  Locked([&] {
    // Below the last row of boxes: half a gap, as shown.
    bottomMargin = window->view->m_BoxVerticalGapPixelSize / 2 * window->view->fVerticalStretch *
                   window->view->Scale();
    BRect shown = window->view->ConvertToParent(
        BRect(0, 0, window->view->m_TreePixelWidth, window->view->ShownPictureHeight()));
    BPoint inWindow = window->scrollView->ConvertToParent(shown.RightBottom());
    pictureRight = inWindow.x;
    pictureBottom = inWindow.y;
  });
  CloseWindow();
  int left = width, right = -1, top = height, bottom = -1;
  for (int y = 0; y < pictureBottom; ++y) {
    for (int x = 0; x < pictureRight; ++x) {
      uint32_t p = pixels[size_t(y) * width + x];
      if (p != kBlack && p != kYellow) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_LE(left, 3);
  EXPECT_GE(right, pictureRight - 4);
  EXPECT_LE(top, 3);
  EXPECT_GE(bottom, pictureBottom - 4 - bottomMargin);
}

TEST_F(TreeViewZoomTest, AtTheFitOfAThousandPairsTheRootAndBothOutermostLeavesAreInView) {
  // One full "Add Lots" run, grown as growth grows it, in a view 1000
  // pixels wide; the picture is kept for the README.
  LibraryTree tree(LibraryTree::Ascending(1023));
  g_TheTree = tree.Record();
  const BRect frame(100, 100, 1099, 429);
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  Open(frame,
       BRect(0, 0, 999 - 2 * border - B_V_SCROLL_BAR_WIDTH,
             329 - 2 * border - B_H_SCROLL_BAR_HEIGHT),
       true);
  RebuildAndWait();
  Send(MSG_ZOOM_FIT);
  ASSERT_TRUE(Display().WaitForFrameCount(id, 0, kTimeout));
  // The boxes to find, in window coordinates, and the view's visible area.
  std::vector<BRect> boxes;
  BRect visible;
  Locked([&] {
    AVLTreeView *view = window->view;
    const LevelListStruct &top = view->m_LevelLists[0];
    const LevelListStruct &bottom = view->m_LevelLists[view->m_NumberOfLevels - 1];
    ASSERT_EQ(view->m_NumberOfLevels, 10);
    for (LevelItemPointer item : {top.head, bottom.head, bottom.tail}) {
      BRect box = view->ShownBox(*item);
      boxes.push_back(view->ConvertToScreen(box).OffsetByCopy(-frame.left, -frame.top));
    }
    visible = view->ConvertToScreen(view->Bounds()).OffsetByCopy(-frame.left, -frame.top);
  });
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  ASSERT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
  Display().WriteFrameToPng(id, std::string(TREEVIEW_TEST_OUTPUT) + "/ZoomToFit.png");
  CloseWindow();
  const char *names[] = {"the root", "the leftmost leaf", "the rightmost leaf"};
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(visible.Contains(boxes[i])) << "box outside the view";
    // Its pixel holds the box's outline: black.
    int x = static_cast<int>(std::lround((boxes[i].left + boxes[i].right) / 2));
    int y = static_cast<int>(std::lround((boxes[i].top + boxes[i].bottom) / 2));
    EXPECT_EQ(pixels[size_t(y) * width + x], kBlack) << "at " << x << ", " << y;
  }
}

TEST_F(TreeViewZoomTest, ControlWheelZoomsAboutThePointerAndThePlainWheelScrolls) {
  LibraryTree tree(LibraryTree::Ascending(63));
  g_TheTree = tree.Record();
  Open(kWindowFrame, ViewFrameInScrollView(), true);
  RebuildAndWait();
  // The picture point under window pixel (200, 150).
  const BPoint pointer(200, 150);
  BPoint underPointer;
  Locked([&] { underPointer = window->view->ConvertFromScreen(pointer + kWindowFrame.LeftTop()); });
  display::Event wheel;
  wheel.type = display::EventType::kMouseWheel;
  wheel.window = id;
  wheel.x = pointer.x;
  wheel.y = pointer.y;
  wheel.wheelY = -1;  // away from the user
  wheel.modifiers = B_CONTROL_KEY;
  for (int notch = 0; notch < 3; ++notch) ASSERT_TRUE(Display().Inject(wheel));
  ASSERT_TRUE(window->Settle());
  Locked([&] {
    AVLTreeView *view = window->view;
    const float step = tree_view_zoom::kStep;
    EXPECT_FLOAT_EQ(view->Scale(), step * step * step);
    BPoint shownAt = view->ConvertToScreen(underPointer) - kWindowFrame.LeftTop();
    EXPECT_NEAR(shownAt.x, pointer.x, 1.0f);
    EXPECT_NEAR(shownAt.y, pointer.y, 1.0f);
    // The bars follow the scaled picture: the range is the picture less
    // what the bounds show, in picture units.
    float min = 0, max = 0;
    window->scrollView->ScrollBar(B_HORIZONTAL)->GetRange(&min, &max);
    EXPECT_FLOAT_EQ(max, view->m_TreePixelWidth - view->Bounds().Width());
    EXPECT_FLOAT_EQ(window->scrollView->ScrollBar(B_HORIZONTAL)->Value(), view->Bounds().left);
  });
  // Without Control the wheel scrolls, at the same scale.
  float before = 0;
  Locked([&] { before = window->view->Bounds().top; });
  wheel.wheelY = 1;
  wheel.modifiers = 0;
  ASSERT_TRUE(Display().Inject(wheel));
  ASSERT_TRUE(window->Settle());
  Locked([&] { EXPECT_GT(window->view->Bounds().top, before); });
  const float step = tree_view_zoom::kStep;
  EXPECT_FLOAT_EQ(Scale(), step * step * step);
  CloseWindow();
}

TEST_F(TreeViewZoomTest, TheCommandsStepInOutBackToActualSizeAndToTheFit) {
  LibraryTree tree(LibraryTree::Ascending(255));
  g_TheTree = tree.Record();
  Open(kWindowFrame, ViewFrameInScrollView(), true);
  RebuildAndWait();
  const float step = tree_view_zoom::kStep;
  struct Case {
    uint32 command;
    float scale;  // afterwards; 0: the fit
  };
  const Case cases[] = {{MSG_ZOOM_IN, step},      {MSG_ZOOM_IN, step * step}, {MSG_ZOOM_ACTUAL, 1},
                        {MSG_ZOOM_OUT, 1 / step}, {MSG_ZOOM_FIT, 0},          {MSG_ZOOM_OUT, 0},
                        {MSG_ZOOM_IN, 0},         {MSG_ZOOM_ACTUAL, 1}};
  float fit = 0;
  Locked([&] {
    fit = tree_view_zoom::FitScale(window->view->m_TreePixelWidth, window->view->m_TreePixelHeight,
                                   window->view->Frame().Width() + 1,
                                   window->view->Frame().Height() + 1);
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("command " + std::to_string(i));
    Send(cases[i].command);
    float expected = cases[i].scale;
    if (expected == 0) expected = i == 6 ? fit * step : fit;  // in from the fit: one step
    EXPECT_FLOAT_EQ(Scale(), expected);
    // Actual size always scrolls by whole pixels.
    Locked([&] {
      BPoint scroll = window->view->Bounds().LeftTop();
      if (window->view->Scale() == 1) {
        EXPECT_EQ(scroll, BPoint(std::round(scroll.x), std::round(scroll.y)));
      }
    });
  }
  CloseWindow();
}

TEST_F(TreeViewZoomTest, WhereTextWouldBeTooSmallBoxesArePlain) {
  // A lone node: at a scale where a line of text is below the readable
  // height, the picture holds nothing but the view colour, yellow and
  // black (a crisp box and line, no text, no round dots); at the smallest
  // readable scale the text's blended pixels are back.
  LibraryTree tree(std::vector<int32>{12345});
  g_TheTree = tree.Record();
  Open(kWindowFrame, BRect(0, 0, 419, 299));
  RebuildAndWait();
  auto otherColours = [&](float scale) {
    int64_t frames = Display().FrameCount(id);
    Locked([&] { window->view->SetScale(scale); });
    EXPECT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(Display().CopyFrame(id, &pixels, &width, &height));
    int64_t yellow = std::count(pixels.begin(), pixels.end(), kYellow);
    EXPECT_GT(yellow, 20);
    return std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
      return p != kViewColour && p != kYellow && p != kBlack;
    });
  };
  const float readable = tree_view_zoom::kSmallestReadableLine / g_LineOfTextHeight;
  EXPECT_EQ(otherColours(readable * 0.95f), 0);
  EXPECT_GT(otherColours(readable), 20);
  CloseWindow();
}

}  // namespace
}  // namespace treeview_test
