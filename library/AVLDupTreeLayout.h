// The byte layout of the tree library's records that other modules read
// directly: the node record in full and the first seven fields of the tree
// record.  The library asserts its own records against these figures, and
// every module that declares its own copy of the records (the program's tree
// view, the tests) asserts its copy against them too, so the build fails on
// both sides the moment the two stop matching.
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

}  // namespace avldup_layout

#endif  // LIBRARY_AVL_DUP_TREE_LAYOUT_H
