// The tree view's level layout: where every box goes, the picture's size,
// and what a rebuild keeps and replaces. The view is not in a window here:
// the layout is read straight from its level lists.

#include <cstring>

#include "TreeViewTestSupport.h"

namespace treeview_test {
namespace {

using Link = HandBuiltTree::Link;

struct ExpectedItem {
  int node;  // index of the hand-built node
  float x, y;              // the box's top-left corner
  float attachX, attachY;  // the far end of its link line
};

struct ExpectedLevel {
  float gap;
  std::vector<ExpectedItem> items;  // left to right
};

struct GeometryCase {
  const char *name;
  bool hasTree;             // false: g_TheTree is NULL
  std::vector<Link> links;  // the hand-built tree; empty: no root
  float pictureWidth, pictureHeight;
  std::vector<ExpectedLevel> levels;
};

void ExpectLayout(const AVLTreeView &view, HandBuiltTree &tree, const GeometryCase &test) {
  EXPECT_EQ(view.m_TreePixelWidth, test.pictureWidth);
  EXPECT_EQ(view.m_TreePixelHeight, test.pictureHeight);
  ASSERT_EQ(view.m_NumberOfLevels, static_cast<int32>(test.levels.size()));
  ExpectCompleteLayout(view);
  auto placed = PlacedItems(view);
  for (size_t level = 0; level < test.levels.size(); ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const ExpectedLevel &expected = test.levels[level];
    EXPECT_EQ(view.m_LevelLists[level].count, static_cast<int32>(expected.items.size()));
    EXPECT_EQ(view.m_LevelLists[level].gapBetweenBoxesPixelSize, expected.gap);
    ASSERT_EQ(placed[level].size(), expected.items.size());
    for (size_t i = 0; i < expected.items.size(); ++i) {
      const ExpectedItem &item = expected.items[i];
      SCOPED_TRACE("item " + std::to_string(i));
      EXPECT_EQ(placed[level][i].node, tree.Node(item.node));
      EXPECT_EQ(placed[level][i].location, BPoint(item.x, item.y));
      EXPECT_EQ(placed[level][i].attach, BPoint(item.attachX, item.attachY));
    }
  }
}

class TreeViewLayoutTest : public TreeViewTest {
 protected:
  // A view with boxes of 120 by 40, whose numbers are exact in floats.
  std::unique_ptr<AVLTreeView> MakeView(float boxWidth = 120, float boxHeight = 40) {
    auto view = std::make_unique<AVLTreeView>(BRect(0, 0, 399, 299));
    view->m_BoxPixelWidth = boxWidth;
    view->m_BoxPixelHeight = boxHeight;
    return view;
  }
};

TEST_F(TreeViewLayoutTest, TheViewStartsWithNothingLaidOutAndItsMeasuredBoxSize) {
  AVLTreeView view(BRect(0, 0, 399, 299));
  EXPECT_EQ(view.m_BoxPixelWidth, be_plain_font->StringWidth("MMValue: 123456789MM"));
  EXPECT_EQ(view.m_BoxPixelHeight, g_LineOfTextHeight * 3 + 4);
  EXPECT_EQ(view.m_BoxVerticalGapPixelSize, 15);
  EXPECT_EQ(view.m_TreePixelWidth, 600);
  EXPECT_EQ(view.m_TreePixelHeight, 400);
  EXPECT_EQ(view.m_ScrollViewPntr, nullptr);
  EXPECT_EQ(view.m_NumberOfLevels, 0);
  ExpectCompleteLayout(view);
  EXPECT_STREQ(view.Name(), "AVLTreeView");
  EXPECT_EQ(view.ResizingMode(), static_cast<uint32>(B_FOLLOW_ALL_SIDES));
  EXPECT_EQ(view.Flags() & (B_WILL_DRAW | B_FRAME_EVENTS), uint32(B_WILL_DRAW | B_FRAME_EVENTS));
  rgb_color colour = view.ViewColor();
  EXPECT_EQ(colour, make_color(230, 230, 255, 255));
}

TEST_F(TreeViewLayoutTest, AnyTreeIsLaidOutLevelByLevelOverTheFullWidth) {
  // Boxes of W = 120 by H = 40, rows H + 15 = 55 apart.
  const GeometryCase cases[] = {
      {"no tree: nothing laid out, the picture keeps its first size",
       false, {}, 600, 400, {}},
      {"an empty tree: a picture of 1 by 1", true, {}, 1, 1, {}},
      {"one node: centred in a picture one box and 10 wide",
       true,
       {{-1, -1}},
       130,
       55,
       {{10, {{0, 5, 7.5, 65, 0}}}}},
      {"a root with two children: the root centred over the wider row",
       true,
       {{1, 2}, {-1, -1}, {-1, -1}},
       260,
       110,
       {{140, {{0, 70, 7.5, 130, 0}}},
        {10, {{1, 5, 62.5, 110, 47.5}, {2, 135, 62.5, 150, 47.5}}}}},
      {"only a larger child: straight under the root, its line slanting to the two-thirds dot",
       true,
       {{-1, 1}, {-1, -1}},
       130,
       110,
       {{10, {{0, 5, 7.5, 65, 0}}}, {10, {{1, 5, 62.5, 85, 47.5}}}}},
      {"only a smaller child: its line ends on the one-third dot",
       true,
       {{1, -1}, {-1, -1}},
       130,
       110,
       {{10, {{0, 5, 7.5, 65, 0}}}, {10, {{1, 5, 62.5, 45, 47.5}}}}},
      {"a full tree of three levels: each level spread evenly by itself",
       true,
       {{1, 2}, {3, 4}, {5, 6}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}},
       520,
       165,
       {{400, {{0, 200, 7.5, 260, 0}}},
        {140, {{1, 70, 62.5, 240, 47.5}, {2, 330, 62.5, 280, 47.5}}},
        {10,
         {{3, 5, 117.5, 110, 102.5},
          {4, 135, 117.5, 150, 102.5},
          {5, 265, 117.5, 370, 102.5},
          {6, 395, 117.5, 410, 102.5}}}}},
      {"levels are independent: a lone grandchild is centred, its parent's place aside",
       true,
       {{1, 2}, {-1, -1}, {-1, 3}, {-1, -1}},
       260,
       165,
       {{140, {{0, 70, 7.5, 130, 0}}},
        {10, {{1, 5, 62.5, 110, 47.5}, {2, 135, 62.5, 150, 47.5}}},
        {140, {{3, 70, 117.5, 215, 102.5}}}}},
      {"a wide bottom row under a narrow middle one: the middle row's gaps grow",
       true,
       {{1, -1}, {2, 3}, {4, 5}, {-1, 6}, {-1, -1}, {-1, -1}, {-1, -1}},
       390,
       220,
       {{270, {{0, 135, 7.5, 195, 0}}},
        {270, {{1, 135, 62.5, 175, 47.5}}},
        {75, {{2, 37.5, 117.5, 175, 102.5}, {3, 232.5, 117.5, 215, 102.5}}},
        {10, {{4, 5, 172.5, 77.5, 157.5},
              {5, 135, 172.5, 117.5, 157.5},
              {6, 265, 172.5, 312.5, 157.5}}}}},
  };
  for (const GeometryCase &test : cases) {
    SCOPED_TRACE(test.name);
    HandBuiltTree tree(test.links);
    auto view = MakeView();
    g_TheTree = test.hasTree ? tree.Record() : NULL;
    view->TreeHasChanged();
    ExpectLayout(*view, tree, test);
  }
}

TEST_F(TreeViewLayoutTest, BoxesAreCentredInEqualCellsWithTheMeasuredBoxSize) {
  // The program's own box size (not whole numbers): box k of a level of c
  // boxes is centred at (k + 0.5) * TW / c; rows stand 7.5 + level * (H + 15).
  HandBuiltTree tree({{1, 2}, {3, 4}, {5, 6}, {-1, -1}, {-1, -1}, {-1, 7}, {-1, -1}, {-1, -1}});
  AVLTreeView view(BRect(0, 0, 399, 299));
  const float w = view.m_BoxPixelWidth, h = view.m_BoxPixelHeight;
  g_TheTree = tree.Record();
  view.TreeHasChanged();
  ExpectCompleteLayout(view);
  ASSERT_EQ(view.m_NumberOfLevels, 4);
  EXPECT_FLOAT_EQ(view.m_TreePixelWidth, 4 * (w + 10));
  EXPECT_FLOAT_EQ(view.m_TreePixelHeight, 4 * (h + 15));
  const float width = view.m_TreePixelWidth;
  auto placed = PlacedItems(view);
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const size_t count = placed[level].size();
    for (size_t k = 0; k < count; ++k) {
      const PlacedItem &item = placed[level][k];
      EXPECT_NEAR(item.location.x + w / 2, (k + 0.5) * width / count, 1e-3);
      EXPECT_NEAR(item.location.y, 7.5 + level * (h + 15), 1e-3);
    }
  }
  // The widest level spans the picture exactly, 5 in from either side.
  EXPECT_FLOAT_EQ(placed[2].front().location.x, 5);
  EXPECT_NEAR(placed[2].back().location.x + w, width - 5, 1e-3);
  // Level 3 holds one node, the larger child of node 5: centred all the same.
  ASSERT_EQ(placed[3].size(), 1u);
  EXPECT_EQ(placed[3][0].node, tree.Node(7));
}

TEST_F(TreeViewLayoutTest, NoTreeKeepsThePictureSizeOfTheLastBuildAndShowsNothing) {
  HandBuiltTree tree({{1, 2}, {-1, -1}, {-1, -1}});
  auto view = MakeView();
  g_TheTree = tree.Record();
  view->TreeHasChanged();
  ASSERT_EQ(view->m_NumberOfLevels, 2);
  g_TheTree = NULL;
  view->TreeHasChanged();
  EXPECT_EQ(view->m_NumberOfLevels, 0);
  ExpectCompleteLayout(*view);
  EXPECT_EQ(view->m_TreePixelWidth, 260);
  EXPECT_EQ(view->m_TreePixelHeight, 110);
}

TEST_F(TreeViewLayoutTest, AChainDeeperThanFiftyLevelsShowsItsFirstFiftyNodes) {
  // 60 nodes, each the larger child of the one before: levels 0 to 49 are
  // laid out, the ten below are left out of the picture without an alert
  // (a test made with an alert waiting would not return).
  HandBuiltTree tree(HandBuiltTree::Chain(60));
  auto view = MakeView();
  g_TheTree = tree.Record();
  view->TreeHasChanged();
  ASSERT_EQ(view->m_NumberOfLevels, kMaxLevels);
  ExpectCompleteLayout(*view);
  EXPECT_EQ(view->m_TreePixelWidth, 130);
  EXPECT_EQ(view->m_TreePixelHeight, 50 * 55);
  auto placed = PlacedItems(*view);
  for (int level = 0; level < kMaxLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(placed[level].size(), 1u);
    EXPECT_EQ(placed[level][0].node, tree.Node(level));
    EXPECT_EQ(placed[level][0].location, BPoint(5, 7.5f + level * 55));
    BPoint attach = level == 0 ? BPoint(65, 0) : BPoint(85, 7.5f + (level - 1) * 55 + 40);
    EXPECT_EQ(placed[level][0].attach, attach);
  }
  // Rebuilding after the chain was cut short shows it whole again.
  tree.Node(29)->largerChildPntr = NULL;
  view->TreeHasChanged();
  EXPECT_EQ(view->m_NumberOfLevels, 30);
  ExpectCompleteLayout(*view);
}

TEST_F(TreeViewLayoutTest, RebuildingWithoutAChangeGivesTheSameLayoutItemForItem) {
  LibraryTree tree(LibraryTree::Ascending(200));
  ASSERT_EQ(tree.Count(), 200u);
  AVLTreeView view(BRect(0, 0, 399, 299));
  g_TheTree = tree.Record();
  view.TreeHasChanged();
  ExpectCompleteLayout(view);
  auto first = PlacedItems(view);
  const float width = view.m_TreePixelWidth, height = view.m_TreePixelHeight;
  const int32 levels = view.m_NumberOfLevels;
  int32 items = 0;
  for (const auto &level : first) items += static_cast<int32>(level.size());
  EXPECT_EQ(items, 200);
  EXPECT_EQ(levels, 8);  // a balanced tree of 200 pairs

  view.TreeHasChanged();
  ExpectCompleteLayout(view);
  EXPECT_EQ(view.m_TreePixelWidth, width);
  EXPECT_EQ(view.m_TreePixelHeight, height);
  EXPECT_EQ(view.m_NumberOfLevels, levels);
  auto second = PlacedItems(view);
  for (int level = 0; level < kMaxLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_EQ(second[level].size(), first[level].size());
    for (size_t i = 0; i < first[level].size(); ++i) {
      EXPECT_EQ(second[level][i].node, first[level][i].node);
      EXPECT_EQ(second[level][i].location, first[level][i].location);
      EXPECT_EQ(second[level][i].attach, first[level][i].attach);
    }
  }
}

TEST_F(TreeViewLayoutTest, EachLevelListsItsNodesInTheTreesOrder) {
  // Pairs added in a scrambled order: every level reads left to right in
  // ascending key order, and every item's line ends on a dot of the box
  // one level up that is its parent.
  std::vector<int32> keys;
  for (int32 i = 0; i < 100; ++i) keys.push_back((i * 37) % 100);
  LibraryTree tree(keys);
  ASSERT_EQ(tree.Count(), 100u);
  AVLTreeView view(BRect(0, 0, 399, 299));
  const float w = view.m_BoxPixelWidth, h = view.m_BoxPixelHeight;
  g_TheTree = tree.Record();
  view.TreeHasChanged();
  ExpectCompleteLayout(view);
  auto placed = PlacedItems(view);
  for (int level = 0; level < view.m_NumberOfLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    for (size_t i = 1; i < placed[level].size(); ++i)
      EXPECT_LT(KeyOf(placed[level][i - 1].node), KeyOf(placed[level][i].node));
    if (level == 0) continue;
    for (const PlacedItem &child : placed[level]) {
      const PlacedItem *parent = nullptr;
      for (const PlacedItem &candidate : placed[level - 1]) {
        if (candidate.node->smallerChildPntr == child.node ||
            candidate.node->largerChildPntr == child.node)
          parent = &candidate;
      }
      ASSERT_NE(parent, nullptr);
      bool smaller = parent->node->smallerChildPntr == child.node;
      float dotX = parent->location.x + w / 3;
      if (!smaller) dotX += w / 3;
      EXPECT_EQ(child.attach, BPoint(dotX, parent->location.y + h));
    }
  }
}

}  // namespace
}  // namespace treeview_test
