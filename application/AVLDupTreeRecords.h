// The program's own declarations of the tree library's node record and of
// the leading fields of its tree record. The library's public header names
// the tree record only; the tree view reads the root, the count and every
// node's fields through these declarations, and never writes any of them.
//
// The build fails if these ever stop matching the library's layout: both
// sides assert their records against AVLDupTreeLayout.h.
#ifndef APPLICATION_AVL_DUP_TREE_RECORDS_H
#define APPLICATION_AVL_DUP_TREE_RECORDS_H

#include <cstddef>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeLayout.h"

// One node per stored pair; the library owns it.
struct AVLDupNodeStruct {
  AVLDupThingUnion key;
  AVLDupThingUnion value;
  AVLDupNodeStruct *smallerChildPntr;
  AVLDupNodeStruct *largerChildPntr;
  uint32 height;  // 1 for a leaf
};
typedef AVLDupNodeStruct AVLDupNodeRecord;
typedef AVLDupNodeStruct *AVLDupNodePointer;

// The first seven fields of the library's tree record; the fields after
// them (the access lock and the library's own bookkeeping) are left out, so
// this record is never made, copied or sized by the program.
struct AVLDupTreeStruct {
  char *indexName;
  type_code keyType;
  void *keyComparisonFunctionPntr;
  type_code valueType;
  void *valueComparisonFunctionPntr;
  AVLDupNodeStruct *rootPntr;
  uint32 count;
};

static_assert(offsetof(AVLDupNodeStruct, key) == avldup_layout::kNodeKey);
static_assert(offsetof(AVLDupNodeStruct, value) == avldup_layout::kNodeValue);
static_assert(offsetof(AVLDupNodeStruct, smallerChildPntr) == avldup_layout::kNodeSmallerChild);
static_assert(offsetof(AVLDupNodeStruct, largerChildPntr) == avldup_layout::kNodeLargerChild);
static_assert(offsetof(AVLDupNodeStruct, height) == avldup_layout::kNodeHeight);
static_assert(sizeof(AVLDupNodeStruct) == avldup_layout::kNodeSize);
static_assert(offsetof(AVLDupTreeStruct, indexName) == avldup_layout::kTreeIndexName);
static_assert(offsetof(AVLDupTreeStruct, keyType) == avldup_layout::kTreeKeyType);
static_assert(offsetof(AVLDupTreeStruct, keyComparisonFunctionPntr) ==
              avldup_layout::kTreeKeyComparison);
static_assert(offsetof(AVLDupTreeStruct, valueType) == avldup_layout::kTreeValueType);
static_assert(offsetof(AVLDupTreeStruct, valueComparisonFunctionPntr) ==
              avldup_layout::kTreeValueComparison);
static_assert(offsetof(AVLDupTreeStruct, rootPntr) == avldup_layout::kTreeRoot);
static_assert(offsetof(AVLDupTreeStruct, count) == avldup_layout::kTreeCount);

#endif  // APPLICATION_AVL_DUP_TREE_RECORDS_H
