// The tree view when memory for its layout runs out: one alert per build,
// the boxes placed before the failure drawn where the full picture has
// them, and the next change building everything again.

#include <thread>

#include "NothrowAllocationFailure.h"
#include "TreeViewTestSupport.h"

namespace treeview_test {
namespace {

using application_test::FailNothrowAllocation;
using application_test::NothrowAllocationCount;

// Level items are the program's nothrow allocations, so the replaced
// nothrow operator new (NothrowAllocationFailure.h) makes the one picked
// fail. The layout is the only allocating code that runs during a rebuild;
// a failure adds one allocation more, the alert's.
class TreeViewAllocationFailureTest : public TreeViewTest {
 protected:
  void SetUp() override {
    TreeViewTest::SetUp();
    FailNothrowAllocation(0);
  }
  void TearDown() override {
    TreeViewTest::TearDown();
    FailNothrowAllocation(0);
  }

  // The nothrow allocations tried while `run` runs.
  static long AllocationsDuring(const std::function<void()> &run) {
    const long before = NothrowAllocationCount();
    run();
    return NothrowAllocationCount() - before;
  }

  // Posts a rebuild to the window, answers the alert it shows and waits
  // for the rebuild to end. Returns the texts of the alerts answered.
  std::vector<std::string> RebuildAnsweringAlerts() {
    std::vector<std::string> texts;
    int done = window->rebuildsDone.load();
    EXPECT_EQ(window->PostMessage(kRebuild), B_OK);
    auto finished = [&] { return window->rebuildsDone.load() > done; };
    std::string text;
    while (WaitFor([&] { return finished() || Display().FindWindow(kAlertTitle) != 0; }) &&
           !finished()) {
      if (!AnswerAlert(&text)) break;
      texts.push_back(text);
    }
    EXPECT_TRUE(WaitFor(finished));
    EXPECT_TRUE(window->Settle());
    EXPECT_EQ(Display().FindWindow(kAlertTitle), 0u);
    return texts;
  }

  // Whether the far (text-free) part of an item's box shows yellow.
  bool BoxDrawn(const PlacedItem &item, float boxWidth) {
    const float border = BScrollView::BorderSize(B_FANCY_BORDER);
    return Display().Pixel(id, border + item.location.x + 0.85f * boxWidth,
                           border + item.location.y + 5) == kYellow;
  }
};

TEST_F(TreeViewAllocationFailureTest, APartialPictureKeepsTheFullPicturesPlaces) {
  // Seven pairs, keys 1 to 7: 4 at the root, 2 and 6 below it, the odd keys
  // at the bottom. Items are allocated in key order, so the allocation
  // numbered k fails while placing key k, and keys 1 to k - 1 are placed.
  LibraryTree tree(LibraryTree::Ascending(7));
  ASSERT_EQ(tree.Count(), 7u);
  g_TheTree = tree.Record();

  // The full layout, for comparison: one allocation per item.
  AVLTreeView reference(BRect(0, 0, 399, 299));
  ASSERT_EQ(AllocationsDuring([&] { reference.TreeHasChanged(); }), 7);
  ExpectCompleteLayout(reference);
  std::vector<PlacedItem> full;
  for (const auto &level : PlacedItems(reference))
    full.insert(full.end(), level.begin(), level.end());
  const float boxWidth = reference.m_BoxPixelWidth;

  const struct {
    const char *name;
    int failAt;
  } cases[] = {
      {"the first item: nothing is placed", 1},
      {"the root's: its smaller subtree alone is placed", 4},
      {"the last item", 7},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.name);
    const float border = BScrollView::BorderSize(B_FANCY_BORDER);
    Open(BRect(50, 50, 749, 349),
         BRect(0, 0, 699 - 2 * border - B_V_SCROLL_BAR_WIDTH,
               299 - 2 * border - B_H_SCROLL_BAR_HEIGHT),
         true);
    std::vector<std::string> alerts;
    FailNothrowAllocation(test.failAt);
    const long tried = AllocationsDuring([&] { alerts = RebuildAnsweringAlerts(); });
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Ran out of memory while preparing to display tree!");
    // Nothing tried after the failure: the items up to the one that failed,
    // then the alert.
    EXPECT_EQ(tried, test.failAt + 1);

    std::vector<std::vector<PlacedItem>> partial;
    float pictureWidth = 0, pictureHeight = 0, horizontalMax = -1, visibleWidth = 0;
    Locked([&] {
      AVLTreeView &view = *window->view;
      partial = PlacedItems(view);
      pictureWidth = view.m_TreePixelWidth;
      pictureHeight = view.m_TreePixelHeight;
      EXPECT_EQ(view.m_NumberOfLevels, reference.m_NumberOfLevels);
      for (int level = 0; level < kMaxLevels; ++level) {
        EXPECT_EQ(view.m_LevelLists[level].count, reference.m_LevelLists[level].count);
        EXPECT_EQ(view.m_LevelLists[level].gapBetweenBoxesPixelSize,
                  reference.m_LevelLists[level].gapBetweenBoxesPixelSize);
      }
      float min;
      window->scrollView->ScrollBar(B_HORIZONTAL)->GetRange(&min, &horizontalMax);
      visibleWidth = view.Bounds().Width();
    });
    EXPECT_EQ(pictureWidth, reference.m_TreePixelWidth);
    EXPECT_EQ(pictureHeight, reference.m_TreePixelHeight);
    // The bars were still set from the picture's size after the alert.
    EXPECT_FLOAT_EQ(horizontalMax, pictureWidth < visibleWidth ? 0 : pictureWidth - visibleWidth);

    // Keys 1 to failAt - 1 are placed, each where the full layout has it,
    // and drawn; the others are neither.
    int placedCount = 0;
    for (const auto &level : partial) {
      for (const PlacedItem &item : level) {
        ++placedCount;
        EXPECT_LT(KeyOf(item.node), test.failAt);
      }
    }
    EXPECT_EQ(placedCount, test.failAt - 1);
    for (const PlacedItem &expected : full) {
      SCOPED_TRACE("key " + std::to_string(KeyOf(expected.node)));
      const PlacedItem *found = nullptr;
      for (const auto &level : partial)
        for (const PlacedItem &item : level)
          if (item.node == expected.node) found = &item;
      bool placed = KeyOf(expected.node) < test.failAt;
      EXPECT_EQ(found != nullptr, placed);
      if (found != nullptr) {
        EXPECT_EQ(found->location, expected.location);
        EXPECT_EQ(found->attach, expected.attach);
      }
      EXPECT_EQ(BoxDrawn(expected, boxWidth), placed);
    }

    // The next change rebuilds the whole picture, without an alert.
    EXPECT_EQ(AllocationsDuring([&] { EXPECT_TRUE(RebuildAnsweringAlerts().empty()); }), 7);
    Locked([&] { ExpectCompleteLayout(*window->view); });
    for (const PlacedItem &expected : full) EXPECT_TRUE(BoxDrawn(expected, boxWidth));

    ASSERT_NO_FATAL_FAILURE(CloseWindow());
  }
}

TEST_F(TreeViewAllocationFailureTest, AFailureOnTheApplicationsThreadIsAnsweredTheSameWay) {
  // As during automatic growth: the rebuild runs on another thread that
  // holds the window's lock, and waits in the alert until it is answered.
  LibraryTree tree(LibraryTree::Ascending(3));
  g_TheTree = tree.Record();
  Open(BRect(50, 50, 449, 249), BRect(0, 0, 399, 199));
  const long before = NothrowAllocationCount();
  FailNothrowAllocation(2);
  std::atomic<bool> returned{false};
  std::thread growth([&] {
    if (window->Lock()) {
      window->view->TreeHasChanged();
      window->Unlock();
    }
    returned = true;
  });
  std::string text;
  EXPECT_TRUE(AnswerAlert(&text));
  EXPECT_EQ(text, "Ran out of memory while preparing to display tree!");
  growth.join();
  EXPECT_TRUE(returned.load());
  EXPECT_EQ(NothrowAllocationCount() - before, 2 + 1);  // the two items, then the alert
  Locked([&] {
    auto placed = PlacedItems(*window->view);
    ASSERT_EQ(placed[1].size(), 1u);
    EXPECT_EQ(KeyOf(placed[1][0].node), 1);
    EXPECT_TRUE(placed[0].empty());
  });
  // The rebuild invalidated the view: the window may draw the tree's nodes
  // until it is gone.
  CloseWindow();
}

// Tidy Layout fails the same way: one alert, the items placed before the
// failure at their places in the full tidy picture, the picture's full
// size, and the next change builds everything.
TEST_F(TreeViewAllocationFailureTest, InTidyLayoutAFailureIsAnsweredTheSameWay) {
  LibraryTree tree(LibraryTree::Ascending(15));
  g_TheTree = tree.Record();
  AVLTreeView reference(BRect(0, 0, 399, 299));
  reference.fTidyLayout = true;
  reference.TreeHasChanged();
  std::vector<PlacedItem> full;
  for (const auto &level : PlacedItems(reference))
    full.insert(full.end(), level.begin(), level.end());
  Open(BRect(50, 50, 449, 249), BRect(0, 0, 399, 199));
  Locked([&] { window->view->fTidyLayout = true; });
  std::vector<std::string> alerts;
  FailNothrowAllocation(9);  // while placing key 9: keys 1 to 8 are placed
  const long tried = AllocationsDuring([&] { alerts = RebuildAnsweringAlerts(); });
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "Ran out of memory while preparing to display tree!");
  EXPECT_EQ(tried, 9 + 1);  // the items up to the one that failed, then the alert
  Locked([&] {
    EXPECT_EQ(window->view->m_TreePixelWidth, reference.m_TreePixelWidth);
    int placedCount = 0;
    for (const auto &level : PlacedItems(*window->view)) {
      for (const PlacedItem &item : level) {
        ++placedCount;
        EXPECT_LT(KeyOf(item.node), 9);
        for (const PlacedItem &expected : full) {
          if (expected.node != item.node) continue;
          EXPECT_EQ(item.location, expected.location);
          EXPECT_EQ(item.attach, expected.attach);
        }
      }
    }
    EXPECT_EQ(placedCount, 8);
  });
  FailNothrowAllocation(0);
  EXPECT_TRUE(RebuildAnsweringAlerts().empty());
  Locked([&] { ExpectCompleteLayout(*window->view); });
  CloseWindow();
}

}  // namespace
}  // namespace treeview_test
