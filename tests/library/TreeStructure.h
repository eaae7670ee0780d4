// Test-side view of the tree's records, declared the way the application
// declares them, plus helpers that make things, describe shapes and check
// the AVL invariants of a whole tree.
#ifndef TESTS_LIBRARY_TREE_STRUCTURE_H
#define TESTS_LIBRARY_TREE_STRUCTURE_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "library/AVLDupTree.h"

namespace inspection {

// Our own copies of the library's node and tree records.
struct Node {
  AVLDupThingUnion key;
  AVLDupThingUnion value;
  Node *smallerChildPntr;
  Node *largerChildPntr;
  uint32 height;
};

struct Tree {
  char *indexName;
  type_code keyType;
  void *keyComparisonFunctionPntr;
  type_code valueType;
  void *valueComparisonFunctionPntr;
  Node *rootPntr;
  uint32 count;
  sem_id accessSemaphoreID;
  uint32 maxSimultaneousReaders;
};

constexpr size_t kPointer = sizeof(void *);
static_assert(sizeof(AVLDupThingUnion) == 2 * kPointer);
static_assert(offsetof(Node, value) == sizeof(AVLDupThingUnion));
static_assert(offsetof(Node, smallerChildPntr) == 2 * sizeof(AVLDupThingUnion));
static_assert(offsetof(Node, largerChildPntr) == 2 * sizeof(AVLDupThingUnion) + kPointer);
static_assert(offsetof(Node, height) == 2 * sizeof(AVLDupThingUnion) + 2 * kPointer);
static_assert(sizeof(Node) == 2 * sizeof(AVLDupThingUnion) + 3 * kPointer);
static_assert(offsetof(Tree, keyType) == 1 * kPointer);
static_assert(offsetof(Tree, keyComparisonFunctionPntr) == 2 * kPointer);
static_assert(offsetof(Tree, valueType) == 3 * kPointer);
static_assert(offsetof(Tree, valueComparisonFunctionPntr) == 4 * kPointer);
static_assert(offsetof(Tree, rootPntr) == 5 * kPointer);
static_assert(offsetof(Tree, count) == 6 * kPointer);
static_assert(offsetof(Tree, accessSemaphoreID) == 6 * kPointer + 4);
static_assert(offsetof(Tree, maxSimultaneousReaders) == 6 * kPointer + 8);

inline const Tree *View(AVLDupTreePointer TreePntr) {
  return reinterpret_cast<const Tree *>(TreePntr);
}

inline AVLDupThingUnion Int32Thing(int32 Number) {
  AVLDupThingUnion Thing;
  std::memset(&Thing, 0, sizeof(Thing));
  Thing.int32Thing = Number;
  return Thing;
}

// The text of a string thing as the library reads it (NULL for "no string").
inline const char *TextOf(const AVLDupThingUnion &Thing) {
  if (reinterpret_cast<const unsigned char *>(&Thing)[sizeof(Thing) - 1] != 0) {
    return Thing.longStringThing.stringPntr;
  }
  return Thing.shortStringThing;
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

// Nodes in order.
inline void CollectInOrder(const Node *NodePntr, std::vector<const Node *> *NodesPntr) {
  if (NodePntr == nullptr) return;
  CollectInOrder(NodePntr->smallerChildPntr, NodesPntr);
  NodesPntr->push_back(NodePntr);
  CollectInOrder(NodePntr->largerChildPntr, NodesPntr);
}

inline std::vector<const Node *> InOrder(AVLDupTreePointer TreePntr) {
  std::vector<const Node *> Nodes;
  CollectInOrder(View(TreePntr)->rootPntr, &Nodes);
  return Nodes;
}

// Checks stored heights and balance below NodePntr; returns the true height.
inline uint32 CheckHeightsAndBalance(const Node *NodePntr) {
  if (NodePntr == nullptr) return 0;
  uint32 Smaller = CheckHeightsAndBalance(NodePntr->smallerChildPntr);
  uint32 Larger = CheckHeightsAndBalance(NodePntr->largerChildPntr);
  uint32 Height = (Smaller > Larger ? Smaller : Larger) + 1;
  EXPECT_EQ(NodePntr->height, Height) << "stored height is stale";
  EXPECT_LE(Smaller > Larger ? Smaller - Larger : Larger - Smaller, 1u) << "unbalanced node";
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
