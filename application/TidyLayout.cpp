// The tidy layout: a contour pass that fixes how far apart every node's two
// children stand, then a placing pass that turns those distances into
// boxes.
//
// Positions are whole numbers of half steps, a half step being half a box
// and half the smallest gap (10), rounded up to a whole pixel: every centre
// is then a whole number of half steps from the leftmost one, and every
// corner a whole pixel, so that a parent's centre is exactly the mean of
// its children's.

#include "application/TidyLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "application/AVLTreeView.h"

namespace tidy_layout {

namespace {

// One side of a subtree's outline: for every depth below the subtree's
// root, its outermost position, relative to the root. Kept deepest first
// (the root last), so that a parent adds itself at the end; every stored
// value is to be read plus `bias`, so that a whole subtree moves in one
// addition.
struct Side {
  std::vector<int32> fDeepestFirst;
  int32 fBias = 0;

  int32 Height() const { return static_cast<int32>(fDeepestFirst.size()); }
  int32 At(int32 depth) const { return fDeepestFirst[Height() - 1 - depth] + fBias; }
  void Set(int32 depth, int32 value) { fDeepestFirst[Height() - 1 - depth] = value - fBias; }
  void AddRoot() { fDeepestFirst.push_back(-fBias); }
};

struct Outline {
  Side fLeft, fRight;
};

// `taller` with its first `shorter.Height()` depths taken from `shorter`:
// the outline of two subtrees on the side where `shorter` stands outermost
// as far as it reaches.
Side Merge(Side taller, const Side &shorter) {
  for (int32 depth = 0; depth < shorter.Height(); ++depth) taller.Set(depth, shorter.At(depth));
  return taller;
}

class Builder {
 public:
  explicit Builder(AVLTreeView &view) : fView(view) {}

  // The outline of the subtree, recording every node's distance between
  // its children (in half steps) in the nodes' preorder.
  Outline Measure(AVLDupNodeStruct *node, int level) {
    const size_t index = fSpread.size();
    fSpread.push_back(0);
    Outline smaller, larger;
    const bool hasSmaller = HasNode(node->smallerChildPntr, level + 1);
    const bool hasLarger = HasNode(node->largerChildPntr, level + 1);
    if (hasSmaller) smaller = Measure(node->smallerChildPntr, level + 1);
    if (hasLarger) larger = Measure(node->largerChildPntr, level + 1);

    // Neighbouring boxes stand at least two half steps apart; the spread
    // is even, so that each child stands a whole number of half steps
    // from its parent.
    int32 spread = 2;
    const int32 common = std::min(smaller.fRight.Height(), larger.fLeft.Height());
    for (int32 depth = 0; depth < common; ++depth)
      spread = std::max(spread, smaller.fRight.At(depth) - larger.fLeft.At(depth) + 2);
    spread += spread % 2;
    fSpread[index] = spread;

    smaller.fLeft.fBias -= spread / 2, smaller.fRight.fBias -= spread / 2;
    larger.fLeft.fBias += spread / 2, larger.fRight.fBias += spread / 2;
    Outline whole;
    whole.fLeft = smaller.fLeft.Height() >= larger.fLeft.Height()
                      ? std::move(smaller.fLeft)
                      : Merge(std::move(larger.fLeft), smaller.fLeft);
    whole.fRight = larger.fRight.Height() >= smaller.fRight.Height()
                       ? std::move(larger.fRight)
                       : Merge(std::move(smaller.fRight), larger.fRight);
    whole.fLeft.AddRoot();
    whole.fRight.AddRoot();
    return whole;
  }

  // Appends the subtree's items in the tree's order, the node `position`
  // half steps from the leftmost centre; false when an item found no
  // memory (nothing further is placed then).
  bool Place(AVLDupNodeStruct *node, int level, int32 position, BPoint parentAttach) {
    const int32 spread = fSpread[fNext++];
    const float W = fView.m_BoxPixelWidth;
    const BPoint corner(kMargin + position * fHalfStep,
                        fView.m_BoxVerticalGapPixelSize / 2 +
                            level * (fView.m_BoxPixelHeight + fView.m_BoxVerticalGapPixelSize));
    BPoint attach(corner.x + W / 3, corner.y + fView.m_BoxPixelHeight);
    if (HasNode(node->smallerChildPntr, level + 1) &&
        !Place(node->smallerChildPntr, level + 1, position - spread / 2, attach)) {
      return false;
    }
    LevelItemStruct *item = new (std::nothrow) LevelItemStruct;
    if (item == NULL) return false;
    item->nodePntr = node;
    item->next = NULL;
    item->location = corner;
    item->parentAttachPoint = parentAttach;
    LevelListStruct &list = fView.m_LevelLists[level];
    if (list.head == NULL) {
      list.head = item;
    } else {
      list.tail->next = item;
    }
    list.tail = item;
    list.currentIndex++;

    attach.x = attach.x + W / 3;
    return !HasNode(node->largerChildPntr, level + 1) ||
           Place(node->largerChildPntr, level + 1, position + spread / 2, attach);
  }

  bool Build(AVLDupNodeStruct *root) {
    fView.m_TreePixelWidth = 1;
    if (!HasNode(root, 0)) return true;
    fHalfStep = std::ceil((fView.m_BoxPixelWidth + 2 * kMargin) / 2);
    const Outline outline = Measure(root, 0);
    int32 leftmost = 0, rightmost = 0;
    for (int32 depth = 0; depth < outline.fLeft.Height(); ++depth)
      leftmost = std::min(leftmost, outline.fLeft.At(depth));
    for (int32 depth = 0; depth < outline.fRight.Height(); ++depth)
      rightmost = std::max(rightmost, outline.fRight.At(depth));
    fView.m_TreePixelWidth =
        (rightmost - leftmost) * fHalfStep + fView.m_BoxPixelWidth + 2 * kMargin;
    const float rootCentre = kMargin + -leftmost * fHalfStep + fView.m_BoxPixelWidth / 2;
    return Place(root, 0, -leftmost, BPoint(rootCentre, 0));
  }

 private:
  // The space left of the leftmost box and right of the rightmost one.
  static constexpr float kMargin = 5;

  static bool HasNode(const AVLDupNodeStruct *node, int level) {
    return node != NULL && level < AVLTreeView::MAX_LEVELS;
  }

  AVLTreeView &fView;
  std::vector<int32> fSpread;  // per node, in preorder
  size_t fNext = 0;            // the next node's entry in fSpread while placing
  float fHalfStep = 0;
};

}  // namespace

bool PlaceItems(AVLTreeView &view, AVLDupNodeStruct *root) {
  try {
    return Builder(view).Build(root);
  } catch (const std::bad_alloc &) {
    return false;
  }
}

}  // namespace tidy_layout
