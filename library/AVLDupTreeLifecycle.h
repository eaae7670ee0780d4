// What the tree's lifecycle shares with the removal of a range
// (AVLDupTreeLifecycle.cpp).
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_LIFECYCLE_H
#define LIBRARY_AVL_DUP_TREE_LIFECYCLE_H

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeRecords.h"

#pragma GCC visibility push(hidden)

// Releases a subtree in post-order: both subtrees, then the node's things,
// then the node record (cleared, back to the tree's pool).  A NULL node
// does nothing.  The number of nodes released.
uint32 AVLDupRecursiveDeallocateNodes(AVLDupTreePointer TreePntr, AVLDupNodePointer CurrentNode);

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_LIFECYCLE_H
