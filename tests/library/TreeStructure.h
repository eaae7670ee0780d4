// Test helpers over the tree's records (TreeLayout.h): making things,
// describing shapes and checking the AVL invariants of a whole tree.
#ifndef TESTS_LIBRARY_TREE_STRUCTURE_H
#define TESTS_LIBRARY_TREE_STRUCTURE_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/TreeLayout.h"

namespace inspection {

inline AVLDupThingUnion Int32Thing(int32 Number) {
  AVLDupThingUnion Thing;
  std::memset(&Thing, 0, sizeof(Thing));
  Thing.int32Thing = Number;
  return Thing;
}

// Int32 keys of a subtree as "k(smaller,larger)", leaves as "k", absent as "".
inline std::string Shape(const Node *NodePntr) {
  if (NodePntr == nullptr) return "";
  std::string Text = std::to_string(NodePntr->key.int32Thing);
  if (NodePntr->smallerChildPntr == nullptr && NodePntr->largerChildPntr == nullptr) return Text;
  return Text + "(" + Shape(NodePntr->smallerChildPntr) + "," + Shape(NodePntr->largerChildPntr) +
         ")";
}

inline std::string Shape(AVLDupTreePointer TreePntr) {
  return Shape(View(TreePntr)->rootPntr);
}

// Checks stored heights, balance and the child-height cache (where nodes
// carry one) below NodePntr; returns the true height.
inline uint32 CheckHeightsAndBalance(const Node *NodePntr) {
  if (NodePntr == nullptr) return 0;
  uint32 Smaller = CheckHeightsAndBalance(NodePntr->smallerChildPntr);
  uint32 Larger = CheckHeightsAndBalance(NodePntr->largerChildPntr);
  uint32 Height = (Smaller > Larger ? Smaller : Larger) + 1;
  EXPECT_EQ(NodePntr->height, Height) << "stored height is stale";
  EXPECT_LE(Smaller > Larger ? Smaller - Larger : Larger - Smaller, 1u) << "unbalanced node";
  if (avldup_layout::kNodeHasChildHeightCache) {
    const CachedChildHeights Cached = CachedHeightsOf(NodePntr);
    EXPECT_EQ(Cached.smaller, HeightOf(NodePntr->smallerChildPntr))
        << "cached smaller child's height is stale at key " << NodePntr->key.int32Thing;
    EXPECT_EQ(Cached.larger, HeightOf(NodePntr->largerChildPntr))
        << "cached larger child's height is stale at key " << NodePntr->key.int32Thing;
  }
  return Height;
}

// Heights, balance and count of a whole tree (order is checked by callers,
// which know the types).
inline void CheckStructure(AVLDupTreePointer TreePntr) {
  CheckHeightsAndBalance(View(TreePntr)->rootPntr);
  EXPECT_EQ(InOrder(TreePntr).size(), View(TreePntr)->count);
  EXPECT_EQ(View(TreePntr)->rootPntr == nullptr, View(TreePntr)->count == 0u);
}

// Collects every reported pair as int32 keys and values.
struct Int32Pairs {
  std::vector<std::pair<int32, int32>> pairs;
  static bool Collect(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                      void *ExtraData) {
    static_cast<Int32Pairs *>(ExtraData)->pairs.emplace_back(KeyPntr->int32Thing,
                                                             ValuePntr->int32Thing);
    return true;
  }
};

}  // namespace inspection

#endif  // TESTS_LIBRARY_TREE_STRUCTURE_H
