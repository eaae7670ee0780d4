// Show Balance, read back from the pixels of a window on the memory
// display: each box gets a badge in its top-right corner, coloured for its
// balance factor (the larger child's height minus the smaller child's);
// everything outside the badges stays as the plain picture, so the boxes
// keep their size and their three lines of text. Off, the picture is the
// plain one pixel for pixel.

#include <set>

#include "TreeViewTestSupport.h"
#include "application/MessageCodes.h"
#include "application/TreeViewOverlays.h"
#include "application/TreeViewZoom.h"

namespace treeview_test {
namespace {

constexpr BRect kWindowFrame(100, 100, 719, 399);  // 620 x 300
constexpr BRect kViewFrame(0, 0, 619, 299);

uint32_t ArgbOf(rgb_color colour) {
  return Argb(colour.red, colour.green, colour.blue);
}

class TreeViewBalanceTest : public TreeViewTest {
 protected:
  std::vector<uint32_t> Frame() {
    EXPECT_TRUE(window->Settle());
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(Display().CopyFrame(id, &pixels, &fWidth, &fHeight));
    return pixels;
  }
  void Toggle() {
    const int64_t frames = Display().FrameCount(id);
    BMessage toggle(MSG_SHOW_BALANCE);
    ASSERT_EQ(window->PostMessage(&toggle, window->view), B_OK);
    ASSERT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
    ASSERT_TRUE(window->Settle());
  }
  // Each laid-out box's badge in whole pixels that lie inside it, with the
  // factor of its node.
  struct Badge {
    int left, top, right, bottom;
    int factor;
  };
  std::vector<Badge> Badges() {
    std::vector<Badge> badges;
    Locked([&] {
      for (const auto &level : PlacedItems(*window->view))
        for (const PlacedItem &item : level) {
          const BRect badge = tree_view_overlays::BalanceBadge(*window->view, item.location, true);
          badges.push_back({int(std::ceil(badge.left)), int(std::ceil(badge.top)),
                            int(std::floor(badge.right)), int(std::floor(badge.bottom)),
                            tree_view_overlays::BalanceFactor(item.node)});
        }
    });
    return badges;
  }
  int32_t fWidth = 0, fHeight = 0;
};

TEST(TreeViewBalanceFactor, IsTheLargerChildsHeightMinusTheSmallerChilds) {
  struct Case {
    const char *shape;
    std::vector<HandBuiltTree::Link> links;
    int rootFactor;
  };
  const Case cases[] = {
      {"a leaf", {{-1, -1}}, 0},
      {"a lone larger child", {{-1, 1}, {-1, -1}}, +1},
      {"a lone smaller child", {{1, -1}, {-1, -1}}, -1},
      {"two leaves", {{1, 2}, {-1, -1}, {-1, -1}}, 0},
      {"a chain of three", HandBuiltTree::Chain(3), +2},
      {"a smaller side two higher", {{1, 3}, {2, -1}, {-1, -1}, {-1, -1}}, -1},
      {"a smaller chain of three", {{1, -1}, {2, -1}, {-1, -1}}, -2},
  };
  for (const Case &c : cases) {
    HandBuiltTree tree(c.links);
    EXPECT_EQ(tree_view_overlays::BalanceFactor(tree.Node(0)), c.rootFactor) << c.shape;
  }
  EXPECT_EQ(ArgbOf(tree_view_overlays::BalanceColour(-1)),
            ArgbOf(tree_view_overlays::kBalanceColours[0]));
  EXPECT_EQ(ArgbOf(tree_view_overlays::BalanceColour(0)),
            ArgbOf(tree_view_overlays::kBalanceColours[1]));
  EXPECT_EQ(ArgbOf(tree_view_overlays::BalanceColour(1)),
            ArgbOf(tree_view_overlays::kBalanceColours[2]));
  EXPECT_EQ(ArgbOf(tree_view_overlays::BalanceColour(2)),
            ArgbOf(tree_view_overlays::kBalanceColours[3]));
  EXPECT_EQ(ArgbOf(tree_view_overlays::BalanceColour(-2)),
            ArgbOf(tree_view_overlays::kBalanceColours[3]));
}

// A tree with every factor: -1 at 2 (only a smaller child), +1 at 6 (only
// a larger child), 0 at the root 4 and at the leaves.
TEST_F(TreeViewBalanceTest, EachBadgeHasItsFactorsColourAndNothingElseChanges) {
  LibraryTree tree({4, 2, 6, 1, 7});
  g_TheTree = tree.Record();
  ASSERT_NO_FATAL_FAILURE(Open(kWindowFrame, kViewFrame));
  ASSERT_NO_FATAL_FAILURE(RebuildAndWait());
  const std::vector<uint32_t> plain = Frame();

  ASSERT_NO_FATAL_FAILURE(Toggle());
  const std::vector<uint32_t> shown = Frame();
  const std::vector<Badge> badges = Badges();
  ASSERT_EQ(badges.size(), 5u);
  std::set<int> factors;
  std::vector<bool> inBadge(plain.size(), false);
  for (const Badge &badge : badges) {
    factors.insert(badge.factor);
    // A pixel of the badge's fill, left of its text and below its rounded corner.
    const uint32_t fill = shown[size_t(badge.top + 4) * fWidth + badge.left + 1];
    EXPECT_EQ(fill, ArgbOf(tree_view_overlays::BalanceColour(badge.factor)))
        << "factor " << badge.factor;
    // Its text is dark ink in the middle.
    int dark = 0;
    // The pixels its blended edges may touch.
    for (int y = badge.top - 1; y <= badge.bottom + 1; ++y)
      for (int x = badge.left - 1; x <= badge.right + 1; ++x)
        inBadge[size_t(y) * fWidth + x] = true;
    for (int y = badge.top; y <= badge.bottom; ++y)
      for (int x = badge.left; x <= badge.right; ++x) {
        const uint32_t p = shown[size_t(y) * fWidth + x];
        if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 200) ++dark;
      }
    EXPECT_GT(dark, 3) << "no text in the badge of factor " << badge.factor;
  }
  EXPECT_EQ(factors, (std::set<int>{-1, 0, 1}));
  // Off the badges, not one pixel changed.
  size_t changed = 0;
  for (size_t i = 0; i < plain.size(); ++i)
    if (!inBadge[i] && plain[i] != shown[i]) ++changed;
  EXPECT_EQ(changed, 0u);

  ASSERT_NO_FATAL_FAILURE(Toggle());
  EXPECT_EQ(Frame(), plain);
  ASSERT_NO_FATAL_FAILURE(CloseWindow());
  g_TheTree = NULL;
}

TEST_F(TreeViewBalanceTest, ZoomedOutToPlainBoxesTheBadgesStillShowTheirColours) {
  std::vector<int32> keys;
  for (int32 i = 1; i <= 60; ++i) keys.push_back(i * 37 % 61);  // 60 keys, mixed
  LibraryTree tree(keys);
  g_TheTree = tree.Record();
  ASSERT_NO_FATAL_FAILURE(Open(kWindowFrame, kViewFrame, true));
  ASSERT_NO_FATAL_FAILURE(RebuildAndWait());
  BMessage fit(MSG_ZOOM_FIT);
  ASSERT_EQ(window->PostMessage(&fit, window->view), B_OK);
  ASSERT_TRUE(window->Settle());
  Locked([&] { EXPECT_FALSE(tree_view_zoom::ShowsText(*window->view)); });
  const std::vector<uint32_t> plain = Frame();
  ASSERT_NO_FATAL_FAILURE(Toggle());
  const std::vector<uint32_t> shown = Frame();
  std::set<int> factors;
  for (const Badge &badge : Badges()) factors.insert(badge.factor);
  ASSERT_EQ(factors, (std::set<int>{-1, 0, 1}));
  for (int factor : {-1, 0, 1}) {
    const uint32_t colour = ArgbOf(tree_view_overlays::BalanceColour(factor));
    EXPECT_EQ(std::count(plain.begin(), plain.end(), colour), 0) << factor;
    EXPECT_GT(std::count(shown.begin(), shown.end(), colour), 0) << factor;
  }
  ASSERT_NO_FATAL_FAILURE(CloseWindow());
  g_TheTree = NULL;
}

}  // namespace
}  // namespace treeview_test
