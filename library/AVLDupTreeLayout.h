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

#include "library/AVLDupTree.h"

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
