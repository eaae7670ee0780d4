// The byte layout of the tree library's records that other modules read
// directly: the node record in full, the first seven fields of the tree
// record, and the tree record's two lock fields.  The program's tree view
// reads the nodes and the first seven fields through its own copy of the
// records (application/AVLDupTreeRecords.h); the tests read all of them
// through theirs (tests/library/TreeLayout.h).
//
// Every declaration of the records, the library's own (AVLDupTreeRecords.h)
// and each copy, is checked against the figures here with the checks at the
// end of this file, so the build fails on both sides the moment a field
// moves, changes its size or swaps places with another.
//
// C++ only; the public header stays plain C.
#ifndef LIBRARY_AVL_DUP_TREE_LAYOUT_H
#define LIBRARY_AVL_DUP_TREE_LAYOUT_H

#include <cstddef>
#include <cstdint>

#include "library/AVLDupTree.h"

// Whether node records carry the child-height cache: a copy of each child's
// height in the padding that follows height where pointers are 8 bytes wide
// (the five fields take 52 of the record's 56 bytes).  Where the record has
// no padding (4-byte pointers) there is no cache.  A build may define the
// macro as 0 to run without the cache on any target.
#ifndef AVLDUP_CHILD_HEIGHT_CACHE
#if UINTPTR_MAX > 0xFFFFFFFFu
#define AVLDUP_CHILD_HEIGHT_CACHE 1
#else
#define AVLDUP_CHILD_HEIGHT_CACHE 0
#endif
#endif

namespace avldup_layout {

constexpr std::size_t kPointer = sizeof(void *);
constexpr std::size_t kThing = AVLDUP_THING_SIZE;
constexpr std::size_t kWord = 4;  // uint32, int32, type_code, sem_id

// Node: key, value, smallerChildPntr, largerChildPntr, height (uint32).
constexpr std::size_t kNodeKey = 0;
constexpr std::size_t kNodeValue = kThing;
constexpr std::size_t kNodeSmallerChild = 2 * kThing;
constexpr std::size_t kNodeLargerChild = 2 * kThing + kPointer;
constexpr std::size_t kNodeHeight = 2 * kThing + 2 * kPointer;
constexpr std::size_t kNodeSize = 2 * kThing + 3 * kPointer;

// The child-height cache, when there is one: two uint16 after height, the
// smaller child's height first.  Whenever no operation runs each equals its
// child's height (0 for an absent child); height stays the authority.
constexpr bool kNodeHasChildHeightCache = AVLDUP_CHILD_HEIGHT_CACHE != 0;
constexpr std::size_t kNodeSmallerChildHeight = kNodeHeight + 4;
constexpr std::size_t kNodeLargerChildHeight = kNodeHeight + 6;
static_assert(!kNodeHasChildHeightCache || kNodeLargerChildHeight + 2 <= kNodeSize,
              "the child-height cache lives in the node record's padding");

// Tree: the n-th of the first seven fields lies n pointers from the start
// (indexName, keyType, keyComparisonFunctionPntr, valueType,
// valueComparisonFunctionPntr, rootPntr, count).
constexpr std::size_t kTreeIndexName = 0;
constexpr std::size_t kTreeKeyType = 1 * kPointer;
constexpr std::size_t kTreeKeyComparison = 2 * kPointer;
constexpr std::size_t kTreeValueType = 3 * kPointer;
constexpr std::size_t kTreeValueComparison = 4 * kPointer;
constexpr std::size_t kTreeRoot = 5 * kPointer;
constexpr std::size_t kTreeCount = 6 * kPointer;

// Tree, the lock's two fields right after count: accessSemaphoreID (sem_id,
// negative when the tree has no lock), then maxSimultaneousReaders (uint32).
constexpr std::size_t kTreeAccessSemaphore = kTreeCount + kWord;
constexpr std::size_t kTreeMaxSimultaneousReaders = kTreeCount + 2 * kWord;

// ---------------------------------------------------------------------------
// The checks.  Each takes a declaration of a record and fails to compile,
// naming the field, when one of its fields is not where the layout puts it
// or not of the layout's size.  Each returns true, to be used as
//   static_assert(avldup_layout::NodeRecordMatches<MyNodeRecord>());
// The fields are found by their names, so a copy must use the library's.
// ---------------------------------------------------------------------------

// All five fields of the node record, and its size.
template <typename NodeType>
consteval bool NodeRecordMatches() {
  static_assert(offsetof(NodeType, key) == kNodeKey && sizeof(NodeType::key) == kThing,
                "node record: key");
  static_assert(offsetof(NodeType, value) == kNodeValue && sizeof(NodeType::value) == kThing,
                "node record: value");
  static_assert(offsetof(NodeType, smallerChildPntr) == kNodeSmallerChild &&
                    sizeof(NodeType::smallerChildPntr) == kPointer,
                "node record: smallerChildPntr");
  static_assert(offsetof(NodeType, largerChildPntr) == kNodeLargerChild &&
                    sizeof(NodeType::largerChildPntr) == kPointer,
                "node record: largerChildPntr");
  static_assert(offsetof(NodeType, height) == kNodeHeight && sizeof(NodeType::height) == kWord,
                "node record: height");
  static_assert(sizeof(NodeType) == kNodeSize, "node record: size");
  return true;
}

// The tree record's first seven fields.
template <typename TreeType>
consteval bool TreeLeadingFieldsMatch() {
  static_assert(
      offsetof(TreeType, indexName) == kTreeIndexName && sizeof(TreeType::indexName) == kPointer,
      "tree record: indexName");
  static_assert(offsetof(TreeType, keyType) == kTreeKeyType && sizeof(TreeType::keyType) == kWord,
                "tree record: keyType");
  static_assert(offsetof(TreeType, keyComparisonFunctionPntr) == kTreeKeyComparison &&
                    sizeof(TreeType::keyComparisonFunctionPntr) == kPointer,
                "tree record: keyComparisonFunctionPntr");
  static_assert(
      offsetof(TreeType, valueType) == kTreeValueType && sizeof(TreeType::valueType) == kWord,
      "tree record: valueType");
  static_assert(offsetof(TreeType, valueComparisonFunctionPntr) == kTreeValueComparison &&
                    sizeof(TreeType::valueComparisonFunctionPntr) == kPointer,
                "tree record: valueComparisonFunctionPntr");
  static_assert(offsetof(TreeType, rootPntr) == kTreeRoot && sizeof(TreeType::rootPntr) == kPointer,
                "tree record: rootPntr");
  static_assert(offsetof(TreeType, count) == kTreeCount && sizeof(TreeType::count) == kWord,
                "tree record: count");
  return true;
}

// The tree record's two lock fields.
template <typename TreeType>
consteval bool TreeLockFieldsMatch() {
  static_assert(offsetof(TreeType, accessSemaphoreID) == kTreeAccessSemaphore &&
                    sizeof(TreeType::accessSemaphoreID) == kWord,
                "tree record: accessSemaphoreID");
  static_assert(offsetof(TreeType, maxSimultaneousReaders) == kTreeMaxSimultaneousReaders &&
                    sizeof(TreeType::maxSimultaneousReaders) == kWord,
                "tree record: maxSimultaneousReaders");
  return true;
}

}  // namespace avldup_layout

#endif  // LIBRARY_AVL_DUP_TREE_LAYOUT_H
