// The tree library's node and tree records, declared the way the
// application declares them (its own copies, their layout checked against
// the library's), with plain readers of a tree's structure. Free of any test
// framework, so that fuzz targets can use it as well as the unit tests.
#ifndef TESTS_LIBRARY_TREE_LAYOUT_H
#define TESTS_LIBRARY_TREE_LAYOUT_H

#include <cstddef>
#include <cstring>
#include <vector>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeLayout.h"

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

static_assert(sizeof(AVLDupThingUnion) == 2 * sizeof(void *));
// Checked against the same layout as the library's own records.
static_assert(avldup_layout::NodeRecordMatches<Node>());
static_assert(avldup_layout::TreeLeadingFieldsMatch<Tree>());
static_assert(avldup_layout::TreeLockFieldsMatch<Tree>());

inline const Tree *View(AVLDupTreePointer TreePntr) {
  return reinterpret_cast<const Tree *>(TreePntr);
}

// The node's cached copies of its children's heights (smaller, larger),
// which the library keeps in the record's padding where it has some
// (avldup_layout::kNodeHasChildHeightCache).  Read as bytes: our copy of the
// record declares only the five fields.
struct CachedChildHeights {
  uint32 smaller, larger;
};

inline CachedChildHeights CachedHeightsOf(const Node *NodePntr) {
  static_assert(avldup_layout::kNodeSize == sizeof(Node));
  const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(NodePntr);
  uint16 Smaller = 0, Larger = 0;
  std::memcpy(&Smaller, Bytes + avldup_layout::kNodeSmallerChildHeight, sizeof(Smaller));
  std::memcpy(&Larger, Bytes + avldup_layout::kNodeLargerChildHeight, sizeof(Larger));
  return {Smaller, Larger};
}

inline uint32 HeightOf(const Node *NodePntr) {
  return NodePntr == nullptr ? 0 : NodePntr->height;
}

// The text of a string thing as the library reads it (NULL for "no string").
inline const char *TextOf(const AVLDupThingUnion &Thing) {
  if (reinterpret_cast<const unsigned char *>(&Thing)[sizeof(Thing) - 1] != 0) {
    return Thing.longStringThing.stringPntr;
  }
  return Thing.shortStringThing;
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

}  // namespace inspection

#endif  // TESTS_LIBRARY_TREE_LAYOUT_H
