// The program's own declarations of the tree library's node record and of
// the leading fields of its tree record. The library's public header names
// the tree record only; the tree view reads the root, the count and every
// node's fields through these declarations, and never writes any of them.
//
// The build fails if these ever stop matching the library's layout: both
// sides check their records with AVLDupTreeLayout.h's checks.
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

static_assert(avldup_layout::NodeRecordMatches<AVLDupNodeStruct>());
static_assert(avldup_layout::TreeLeadingFieldsMatch<AVLDupTreeStruct>());

#endif  // APPLICATION_AVL_DUP_TREE_RECORDS_H
