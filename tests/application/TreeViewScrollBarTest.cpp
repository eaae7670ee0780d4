// The tree view's scroll bars: their range, proportion and steps follow the
// picture's size and the view's visible size, after a rebuild and after a
// resize.

#include "TreeViewTestSupport.h"

namespace treeview_test {
namespace {

// Checks that the tree view derives its two scroll bars from the picture size and its own bounds.
// BarState is a snapshot of one bar: StateOf reads it, SetState plants earlier values and
// ExpectState compares. The first three tests call ResizeScrollBars directly on views without a
// window, the first two of them writing the picture size into the view by hand. The last two open
// a real window, where the tree is laid out on the window's thread, so they wait for it to settle
// and read the view under the window's lock.
struct BarState {
  float min, max, proportion, smallStep, largeStep;
};

BarState StateOf(const BScrollBar *bar) {
  BarState state;
  bar->GetRange(&state.min, &state.max);
  state.proportion = bar->Proportion();
  bar->GetSteps(&state.smallStep, &state.largeStep);
  return state;
}

void SetState(BScrollBar *bar, const BarState &state) {
  bar->SetRange(state.min, state.max);
  bar->SetProportion(state.proportion);
  bar->SetSteps(state.smallStep, state.largeStep);
}

// The null check comes first because StateOf dereferences the bar; a failed ASSERT leaves this
// helper only, and the calling test runs on. The float comparisons tolerate rounding, since an
// expected 0.399f need not have the same bits as a computed 399 / 1000.
void ExpectState(const BScrollBar *bar, const BarState &expected) {
  ASSERT_NE(bar, nullptr);
  BarState state = StateOf(bar);
  EXPECT_FLOAT_EQ(state.min, expected.min);
  EXPECT_FLOAT_EQ(state.max, expected.max);
  EXPECT_FLOAT_EQ(state.proportion, expected.proportion);
  EXPECT_FLOAT_EQ(state.smallStep, expected.smallStep);
  EXPECT_FLOAT_EQ(state.largeStep, expected.largeStep);
}

class TreeViewScrollBarTest : public TreeViewTest {};

TEST_F(TreeViewScrollBarTest, TheBarsFollowThePictureAndTheVisibleSize) {
  // A view 400 by 300 pixels: its bounds are 399 wide and 299 high.
  struct Case {
    const char *name;
    float pictureWidth, pictureHeight;
    BarState before;  // what the bars held beforehand
    BarState horizontal, vertical;
  };
  // Apart from the minimum, these values differ from what a recalculation gives in the cases
  // below, so a value that was left alone can be told from one that was set.
  const BarState earlier = {0, 500, 0.25f, 3, 30};
  // With a picture of 1000 by 1000, the horizontal range ends at 1000 - 399 = 601, the proportion
  // is 399 / 1000 = 0.399 and the large step is half the bounds, 199.5. Vertically the same sums
  // give 701, 0.299 and 149.5. A picture that equals the bounds still gets its proportion and
  // steps set; only a smaller one leaves them as they were.
  const Case cases[] = {
      {"a picture larger than the view",
       1000, 1000, earlier,
       {0, 601, 0.399f, 1, 199.5f},
       {0, 701, 0.299f, 1, 149.5f}},
      {"a picture exactly as large as the bounds: no scrolling, the whole in view",
       399, 299, earlier,
       {0, 0, 1, 1, 199.5f},
       {0, 0, 1, 1, 149.5f}},
      {"a picture one pixel larger than the bounds",
       400, 300, earlier,
       {0, 1, 399.0f / 400, 1, 199.5f},
       {0, 1, 299.0f / 300, 1, 149.5f}},
      {"a smaller picture: the range only; the proportion and steps stay",
       100, 50, earlier,
       {0, 0, 0.25f, 3, 30},
       {0, 0, 0.25f, 3, 30}},
      {"wide but low: each bar by its own dimension",
       1000, 50, earlier,
       {0, 601, 0.399f, 1, 199.5f},
       {0, 0, 0.25f, 3, 30}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    // The view goes on the heap because it becomes a child of the scroll view, which deletes it
    // when the loop body ends.
    auto *view = new AVLTreeView(BRect(0, 0, 399, 299));
    BScrollView scrollView("BScrollView containing an AVLTreeView", view, B_FOLLOW_ALL_SIDES, 0,
                           true, true, B_FANCY_BORDER);
    ASSERT_EQ(view->m_ScrollViewPntr, &scrollView);
    ASSERT_EQ(view->Bounds().Width(), 399);
    SetState(scrollView.ScrollBar(B_HORIZONTAL), test.before);
    SetState(scrollView.ScrollBar(B_VERTICAL), test.before);
    // Writing the size straight into the view stands in for a layout, so the expected numbers
    // don't depend on font metrics or box sizes.
    view->m_TreePixelWidth = test.pictureWidth;
    view->m_TreePixelHeight = test.pictureHeight;
    view->ResizeScrollBars();
    ExpectState(scrollView.ScrollBar(B_HORIZONTAL), test.horizontal);
    ExpectState(scrollView.ScrollBar(B_VERTICAL), test.vertical);
  }
}

TEST_F(TreeViewScrollBarTest, AScrollViewWithOneBarHasThatBarSet) {
  struct Case {
    const char *name;
    bool horizontal, vertical;
    BarState expected;
  };
  const Case cases[] = {
      {"only a vertical bar", false, true, {0, 701, 0.299f, 1, 149.5f}},
      {"only a horizontal bar", true, false, {0, 601, 0.399f, 1, 199.5f}},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    auto *view = new AVLTreeView(BRect(0, 0, 399, 299));
    BScrollView scrollView("BScrollView containing an AVLTreeView", view, B_FOLLOW_ALL_SIDES, 0,
                           test.horizontal, test.vertical, B_FANCY_BORDER);
    view->m_TreePixelWidth = 1000;
    view->m_TreePixelHeight = 1000;
    view->ResizeScrollBars();
    BScrollBar *bar = scrollView.ScrollBar(test.vertical ? B_VERTICAL : B_HORIZONTAL);
    // The other bar must really be missing, otherwise the case would not show that
    // ResizeScrollBars copes with a null bar.
    ASSERT_EQ(scrollView.ScrollBar(test.vertical ? B_HORIZONTAL : B_VERTICAL), nullptr);
    ExpectState(bar, test.expected);
  }
}

TEST_F(TreeViewScrollBarTest, AViewWithoutAScrollViewHasNoBarsToSet) {
  // A root with two leaves, hence the two levels expected below. It is declared before the view so
  // that it is destroyed after it, as the view's layout points to these nodes.
  HandBuiltTree tree({{1, 2}, {-1, -1}, {-1, -1}});
  AVLTreeView view(BRect(0, 0, 99, 99));
  g_TheTree = tree.Record();
  view.TreeHasChanged();  // lays the tree out; there is nothing to scroll
  view.ResizeScrollBars();
  EXPECT_EQ(view.m_ScrollViewPntr, nullptr);
  EXPECT_EQ(view.m_NumberOfLevels, 2);
  // A scroll view that lets go of the view leaves it without one again.
  auto *scrolled = new AVLTreeView(BRect(0, 0, 99, 99));
  {
    BScrollView scrollView("scroller", scrolled, B_FOLLOW_ALL_SIDES, 0, true, true);
    EXPECT_EQ(scrolled->m_ScrollViewPntr, &scrollView);
    ASSERT_TRUE(scrollView.RemoveChild(scrolled));
    // The test gives this notice itself after removing the child. The view's pointer is then null
    // before the scroll view is destroyed, and the ResizeScrollBars call below can't follow it to
    // a dead object.
    scrolled->TargetedByScrollView(NULL);
  }
  EXPECT_EQ(scrolled->m_ScrollViewPntr, nullptr);
  scrolled->ResizeScrollBars();
  // Once removed, the view no longer belongs to a scroll view, so the test has to delete it.
  delete scrolled;
}

TEST_F(TreeViewScrollBarTest, ResizingTheWindowResetsTheBarsForTheSamePicture) {
  // A window 300 by 150 whose scroll view fills it.
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  // The view gets what remains of the window after a border on both sides and the thickness of one
  // bar. Rectangles include their last pixel, so a window 300 wide counts as 299 here.
  const BRect viewFrame(0, 0, 299 - 2 * border - B_V_SCROLL_BAR_WIDTH,
                        149 - 2 * border - B_H_SCROLL_BAR_HEIGHT);
  Open(BRect(100, 100, 399, 249), viewFrame, true);
  // Both bars and the bounds are read under a single lock, so that a resize on the window's thread
  // can't fall between them and mix old values with new.
  auto bars = [&](BarState *horizontal, BarState *vertical, BRect *bounds) {
    Locked([&] {
      *horizontal = StateOf(window->scrollView->ScrollBar(B_HORIZONTAL));
      *vertical = StateOf(window->scrollView->ScrollBar(B_VERTICAL));
      *bounds = window->view->Bounds();
    });
  };
  BarState horizontal, vertical;
  BRect bounds;

  // Before any tree is laid out, a resize sets the bars from 600 by 400.
  ASSERT_TRUE(Display().InjectResize(id, 400, 200));
  ASSERT_TRUE(window->Settle());
  bars(&horizontal, &vertical, &bounds);
  EXPECT_FLOAT_EQ(bounds.Width(), viewFrame.Width() + 100);
  EXPECT_FLOAT_EQ(horizontal.max, 600 - bounds.Width());
  EXPECT_FLOAT_EQ(horizontal.proportion, bounds.Width() / 600);
  EXPECT_FLOAT_EQ(vertical.max, 400 - bounds.Height());
  EXPECT_FLOAT_EQ(vertical.largeStep, bounds.Height() / 2);

  // A tree of seven pairs: four boxes wide and three rows high, larger
  // than the view; the rebuild sets the bars.
  LibraryTree tree(LibraryTree::Ascending(7));
  g_TheTree = tree.Record();
  RebuildAndWait();
  float pictureWidth = 0, pictureHeight = 0;
  Locked([&] {
    pictureWidth = window->view->m_TreePixelWidth;
    pictureHeight = window->view->m_TreePixelHeight;
  });
  // More than 500 wide exceeds the whole 400 pixel window, and more than 150 high exceeds the 150
  // pixel window used at the end, so there is something to scroll in both.
  ASSERT_GT(pictureWidth, 500);
  ASSERT_GT(pictureHeight, 150);
  bars(&horizontal, &vertical, &bounds);
  EXPECT_FLOAT_EQ(horizontal.max, pictureWidth - bounds.Width());
  EXPECT_FLOAT_EQ(horizontal.proportion, bounds.Width() / pictureWidth);
  EXPECT_FLOAT_EQ(vertical.max, pictureHeight - bounds.Height());
  EXPECT_FLOAT_EQ(vertical.proportion, bounds.Height() / pictureHeight);

  // Enlarged so that the whole picture fits: nothing left to scroll.
  ASSERT_TRUE(Display().InjectResize(id, 900, 500));
  ASSERT_TRUE(window->Settle());
  bars(&horizontal, &vertical, &bounds);
  ASSERT_GT(bounds.Width(), pictureWidth);
  ASSERT_GT(bounds.Height(), pictureHeight);
  // Only the ranges are checked, because a picture smaller than the bounds leaves the proportion
  // and steps at their earlier values.
  EXPECT_EQ(horizontal.min, 0);
  EXPECT_EQ(horizontal.max, 0);
  EXPECT_EQ(vertical.min, 0);
  EXPECT_EQ(vertical.max, 0);

  // Made small again: the bars come back for the unchanged picture.
  ASSERT_TRUE(Display().InjectResize(id, 300, 150));
  ASSERT_TRUE(window->Settle());
  bars(&horizontal, &vertical, &bounds);
  EXPECT_FLOAT_EQ(bounds.Width(), viewFrame.Width());
  EXPECT_FLOAT_EQ(horizontal.max, pictureWidth - bounds.Width());
  EXPECT_FLOAT_EQ(vertical.max, pictureHeight - bounds.Height());
  EXPECT_FLOAT_EQ(vertical.smallStep, 1);
  EXPECT_FLOAT_EQ(horizontal.largeStep, bounds.Width() / 2);
  CloseWindow();
}

TEST_F(TreeViewScrollBarTest, ScrollingShowsTheRestOfThePictureInPictureCoordinates) {
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  const BRect viewFrame(0, 0, 399 - 2 * border - B_V_SCROLL_BAR_WIDTH,
                        199 - 2 * border - B_H_SCROLL_BAR_HEIGHT);
  Open(BRect(100, 100, 499, 299), viewFrame, true);
  LibraryTree tree(LibraryTree::Ascending(7));
  g_TheTree = tree.Record();
  RebuildAndWait();
  // The rightmost box of the bottom row lies beyond the view's right edge;
  // scrolled all the way with the bar, it is drawn at its place less the
  // scroll position.
  PlacedItem last{};
  float scrolledBy = 0, boxWidth = 0;
  Locked([&] {
    boxWidth = window->view->m_BoxPixelWidth;
    // Seven ascending keys fill three rows of 1, 2 and 4 boxes, so index 2 is the bottom row and
    // its last item the rightmost box.
    last = PlacedItems(*window->view)[2].back();
    BScrollBar *bar = window->scrollView->ScrollBar(B_HORIZONTAL);
    float min, max;
    bar->GetRange(&min, &max);
    bar->SetValue(max);
    scrolledBy = window->view->Bounds().left;
  });
  // Without this the box would already be in full view, and finding it after scrolling would prove
  // nothing.
  ASSERT_GT(last.location.x + boxWidth, viewFrame.Width());
  ASSERT_GT(scrolledBy, 0);
  ASSERT_TRUE(window->Settle());
  ASSERT_TRUE(WaitFor([&] {
    // Turns a picture point into a window point: add the border that offsets the view, then
    // subtract the scroll position. Only x is corrected, since the vertical bar was not moved.
    BPoint inWindow(border + last.location.x + 0.85f * boxWidth - scrolledBy,
                    border + last.location.y + 5);
    return Display().Pixel(id, inWindow.x, inWindow.y) == kYellow;
  }));
  CloseWindow();
}

}  // namespace
}  // namespace treeview_test
