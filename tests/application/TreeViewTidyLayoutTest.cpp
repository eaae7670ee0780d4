// The tree view's Tidy Layout: every parent exactly midway over its two
// children, a lone child half a step to its own side, boxes of one row
// apart, no two link lines crossing, the rows and link ends of the level
// layout; and switching between the layouts, which keeps the marked pair
// in sight and gives back the level layout item for item.

#include <map>
#include <random>

#include "TreeViewTestSupport.h"
#include "application/MessageCodes.h"

namespace treeview_test {
namespace {

// A box's middle along x.
float CentreOf(const AVLTreeView &view, const LevelItemStruct *item) {
  return item->location.x + view.m_BoxPixelWidth / 2;
}

// Every node's item, to find a child's.
std::map<const AVLDupNodeStruct *, const LevelItemStruct *> ItemsByNode(const AVLTreeView &view) {
  std::map<const AVLDupNodeStruct *, const LevelItemStruct *> items;
  for (int level = 0; level < view.m_NumberOfLevels; ++level)
    for (const LevelItemStruct *item = view.m_LevelLists[level].head; item; item = item->next)
      items[item->nodePntr] = item;
  return items;
}

// A link line, from a box's top middle to its parent's dot.
struct Segment {
  BPoint from, to;
};

std::vector<Segment> LinkLines(const AVLTreeView &view) {
  std::vector<Segment> lines;
  for (int level = 0; level < view.m_NumberOfLevels; ++level)
    for (const LevelItemStruct *item = view.m_LevelLists[level].head; item; item = item->next)
      lines.push_back({BPoint(CentreOf(view, item), item->location.y), item->parentAttachPoint});
  return lines;
}

// The sign of the turn from a to b to c, in doubles.
int Turn(BPoint a, BPoint b, BPoint c) {
  const double cross =
      (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
  return (cross > 0) - (cross < 0);
}

// True when the two segments share a point (touching counts).
bool Meet(const Segment &p, const Segment &q) {
  const int a = Turn(p.from, p.to, q.from), b = Turn(p.from, p.to, q.to);
  const int c = Turn(q.from, q.to, p.from), d = Turn(q.from, q.to, p.to);
  if (a * b > 0 || c * d > 0) return false;
  if (a == 0 && b == 0) {  // on one line: do their spans overlap?
    auto span = [](float u, float v) { return std::make_pair(std::min(u, v), std::max(u, v)); };
    auto [pl, pr] = span(p.from.x, p.to.x);
    auto [ql, qr] = span(q.from.x, q.to.x);
    auto [pt, pb] = span(p.from.y, p.to.y);
    auto [qt, qb] = span(q.from.y, q.to.y);
    return pl <= qr && ql <= pr && pt <= qb && qt <= pb;
  }
  return true;
}

// How many pairs of link lines meet or cross.
int64_t CountMeetings(const AVLTreeView &view) {
  const std::vector<Segment> lines = LinkLines(view);
  int64_t meetings = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t j = i + 1; j < lines.size(); ++j) meetings += Meet(lines[i], lines[j]);
  return meetings;
}

// What holds for every tidy layout: the level layout's rows and link ends;
// each parent midway over its two children, a lone child one half step
// aside on its own side; boxes of a row in the tree's order at least 10
// apart; the picture just wide enough; no two link lines meet.
void ExpectTidy(const AVLTreeView &view) {
  ExpectCompleteLayout(view);
  const float W = view.m_BoxPixelWidth, H = view.m_BoxPixelHeight;
  const float G = view.m_BoxVerticalGapPixelSize;
  const auto items = ItemsByNode(view);
  float left = 1e30f, right = -1e30f;
  for (int level = 0; level < view.m_NumberOfLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const LevelItemStruct *previous = NULL;
    for (const LevelItemStruct *item = view.m_LevelLists[level].head; item; item = item->next) {
      const AVLDupNodeStruct *node = item->nodePntr;
      ASSERT_EQ(item->location.y, G / 2 + level * (H + G));
      left = std::min(left, item->location.x);
      right = std::max(right, item->location.x + W);
      if (previous != NULL) EXPECT_GE(item->location.x - (previous->location.x + W), 10);
      previous = item;
      const AVLDupNodeStruct *smaller = node->smallerChildPntr, *larger = node->largerChildPntr;
      if (level + 1 >= kMaxLevels) continue;
      if (smaller != NULL) {
        EXPECT_EQ(items.at(smaller)->parentAttachPoint,
                  BPoint(item->location.x + W / 3, item->location.y + H));
      }
      if (larger != NULL) {
        EXPECT_EQ(items.at(larger)->parentAttachPoint,
                  BPoint(item->location.x + W / 3 + W / 3, item->location.y + H));
      }
      if (smaller != NULL && larger != NULL) {
        // Corners are whole pixels: the mean is exact.
        EXPECT_EQ(2 * item->location.x,
                  items.at(smaller)->location.x + items.at(larger)->location.x);
        EXPECT_FLOAT_EQ(CentreOf(view, item),
                        (CentreOf(view, items.at(smaller)) + CentreOf(view, items.at(larger))) / 2);
      } else if (smaller != NULL || larger != NULL) {
        const float aside =
            items.at(smaller != NULL ? smaller : larger)->location.x - item->location.x;
        EXPECT_GE(std::abs(aside), (W + 10) / 2);
        EXPECT_LT(std::abs(aside), (W + 10) / 2 + 1);
        EXPECT_EQ(aside < 0, smaller != NULL);
      }
    }
  }
  if (view.m_NumberOfLevels > 0) {
    EXPECT_EQ(left, 5);
    EXPECT_FLOAT_EQ(view.m_TreePixelWidth, right + 5);
    const LevelItemStruct *root = view.m_LevelLists[0].head;
    EXPECT_EQ(root->parentAttachPoint, BPoint(CentreOf(view, root), 0));
  }
  EXPECT_EQ(CountMeetings(view), 0) << "link lines that meet or cross";
}

// The geometry check itself finds crossing and touching lines.
TEST(TreeViewTidyLinkCheck, CrossingTouchingAndOverlappingLinesMeetOthersDoNot) {
  const struct {
    Segment p, q;
    bool meet;
  } cases[] = {
      {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, true},   // an X
      {{{0, 0}, {10, 10}}, {{10, 10}, {20, 0}}, true},  // a shared end
      {{{0, 0}, {10, 0}}, {{5, 0}, {20, 0}}, true},     // overlapping on one line
      {{{0, 0}, {10, 10}}, {{5, 0}, {15, 10}}, false},  // side by side
      {{{0, 0}, {10, 0}}, {{11, 0}, {20, 0}}, false},   // on one line, apart
      {{{0, 0}, {0, 10}}, {{1, 5}, {9, 5}}, false},     // a T not reaching
  };
  for (const auto &test : cases) {
    EXPECT_EQ(Meet(test.p, test.q), test.meet) << test.p.from.x << "," << test.q.from.x;
    EXPECT_EQ(Meet(test.q, test.p), test.meet);
  }
}

class TreeViewTidyLayoutTest : public TreeViewTest {
 protected:
  std::unique_ptr<AVLTreeView> TidyView() {
    auto view = std::make_unique<AVLTreeView>(BRect(0, 0, 399, 299));
    view->fTidyLayout = true;
    return view;
  }
};

TEST_F(TreeViewTidyLayoutTest, SevenPairsStandEachParentMidwayOverItsChildren) {
  LibraryTree tree(LibraryTree::Ascending(7));
  g_TheTree = tree.Record();
  auto view = TidyView();
  view->BuildLevelLists();
  ASSERT_EQ(view->m_NumberOfLevels, 3);
  ExpectTidy(*view);
  // The bottom row's four boxes stand side by side, the closest the
  // half steps allow; the picture is as wide as they are.
  auto placed = PlacedItems(*view);
  ASSERT_EQ(placed[2].size(), 4u);
  const float step = std::ceil((view->m_BoxPixelWidth + 10) / 2) * 2;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(placed[2][i].location.x, 5 + i * step);
  EXPECT_FLOAT_EQ(view->m_TreePixelWidth, 3 * step + view->m_BoxPixelWidth + 10);
  EXPECT_EQ(placed[0][0].location.x, 5 + 1.5f * step);
}

TEST_F(TreeViewTidyLayoutTest, HandMadeShapesKeepTheirChildrenApartAndAside) {
  using Link = HandBuiltTree::Link;
  const struct {
    const char *name;
    std::vector<Link> links;
  } cases[] = {
      {"a lone node", {{-1, -1}}},
      {"a lone larger child", {{-1, 1}, {-1, -1}}},
      {"a lone smaller child", {{1, -1}, {-1, -1}}},
      // The inner grandchildren would meet: the children are spread apart.
      {"inner grandchildren", {{1, 2}, {-1, 3}, {4, -1}, {-1, -1}, {-1, -1}}},
      // A deep left subtree beside a shallow right one.
      {"lopsided", {{1, 2}, {3, 4}, {-1, -1}, {5, 6}, {-1, 7}, {-1, -1}, {-1, -1}, {-1, -1}}},
      {"a chain deeper than the picture", HandBuiltTree::Chain(60)},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.name);
    HandBuiltTree tree(test.links);
    g_TheTree = tree.Record();
    auto view = TidyView();
    view->BuildLevelLists();
    ExpectTidy(*view);
  }
}

TEST_F(TreeViewTidyLayoutTest, RandomTreesOfAThousandPairsHaveNoCrossingLinks) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Few distinct keys for some seeds: many pairs share a key. Each pair
    // its own value, so none is a duplicate; then some deleted again.
    std::uniform_int_distribution<int32> key(0, seed % 2 ? 100 : 1000000);
    AVLDupTreePointer tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "Random", 0);
    ASSERT_NE(tree, nullptr);
    std::vector<std::pair<int32, int32>> pairs;
    for (int32 i = 0; AVLDupGetTreeCount(tree) < 1023 + 100; ++i) {
      AVLDupThingRecord k = {}, v = {};
      k.int32Thing = key(random);
      v.int32Thing = i;
      if (AVLDupAdd(tree, &k, &v)) pairs.push_back({k.int32Thing, i});
    }
    std::shuffle(pairs.begin(), pairs.end(), random);
    for (int i = 0; i < 100; ++i) {
      AVLDupThingRecord k = {}, v = {};
      k.int32Thing = pairs[i].first;
      v.int32Thing = pairs[i].second;
      ASSERT_TRUE(AVLDupDelete(tree, &k, &v));
    }
    ASSERT_EQ(AVLDupGetTreeCount(tree), 1023u);
    g_TheTree = tree;
    auto view = TidyView();
    view->BuildLevelLists();
    EXPECT_GE(view->m_NumberOfLevels, 10);
    ExpectTidy(*view);
    view.reset();
    g_TheTree = NULL;
    AVLDupFreeTree(tree);
  }
}

TEST_F(TreeViewTidyLayoutTest, SwitchingKeepsTheMarkedPairInSightAndGivesTheLevelLayoutBack) {
  LibraryTree tree(LibraryTree::Ascending(255));
  g_TheTree = tree.Record();
  const float border = BScrollView::BorderSize(B_FANCY_BORDER);
  Open(BRect(100, 100, 519, 399),
       BRect(0, 0, 419 - 2 * border - B_V_SCROLL_BAR_WIDTH,
             299 - 2 * border - B_H_SCROLL_BAR_HEIGHT),
       true);
  RebuildAndWait();
  std::vector<std::vector<PlacedItem>> level;
  Locked([&] {
    level = PlacedItems(*window->view);
    // A leaf far to the right, marked and in sight.
    const LevelItemStruct *leaf = window->view->m_LevelLists[7].tail;
    window->view->m_Marks.MarkPicked(leaf->nodePntr);
    ScrollItemIntoSight(window->view, leaf);
  });
  for (bool tidy : {true, false}) {
    SCOPED_TRACE(tidy ? "to tidy" : "back to level");
    BMessage toggle(MSG_TIDY_LAYOUT);
    ASSERT_EQ(window->PostMessage(&toggle, window->view), B_OK);
    ASSERT_TRUE(window->Settle());
    Locked([&] {
      AVLTreeView *view = window->view;
      EXPECT_EQ(view->fTidyLayout, tidy);
      const LevelItemStruct *marked = NULL;
      for (int l = 0; l < view->m_NumberOfLevels; ++l)
        for (const LevelItemStruct *item = view->m_LevelLists[l].head; item; item = item->next)
          if (view->m_Marks.IsMarked(item->nodePntr)) marked = item;
      ASSERT_NE(marked, nullptr) << "the mark was lost";
      EXPECT_TRUE(view->Bounds().Contains(view->ShownBox(*marked)))
          << "the marked box is out of sight";
      float low = 0, high = 0;
      window->scrollView->ScrollBar(B_HORIZONTAL)->GetRange(&low, &high);
      EXPECT_FLOAT_EQ(high, view->m_TreePixelWidth - view->Bounds().Width());
      if (tidy) ExpectTidy(*view);
    });
  }
  Locked([&] {
    auto again = PlacedItems(*window->view);
    for (int l = 0; l < kMaxLevels; ++l) {
      ASSERT_EQ(again[l].size(), level[l].size());
      for (size_t i = 0; i < level[l].size(); ++i) {
        EXPECT_EQ(again[l][i].location, level[l][i].location);
        EXPECT_EQ(again[l][i].attach, level[l][i].attach);
      }
    }
  });
  CloseWindow();
}

}  // namespace
}  // namespace treeview_test
