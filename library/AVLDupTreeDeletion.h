// What deletion shares with the removal of a range (AVLDupTreeDeletion.cpp).
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_DELETION_H
#define LIBRARY_AVL_DUP_TREE_DELETION_H

#include "library/AVLDupTreeRecords.h"

#pragma GCC visibility push(hidden)

// Unlinks and returns the first node (in order) of the non-empty subtree in
// the link, fixing up every link on the way back.  The returned node's
// children are both NULL and its height and cache are stale; the caller
// relinks it and fixes it up.  The link holds a balanced subtree afterwards,
// its height correct.
AVLDupNodePointer AVLDupRecursiveRipOutSuccessor(AVLDupNodePointer *ParentsChildPntrPntr);

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_DELETION_H
