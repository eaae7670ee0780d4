/*
 * Test-only hook of the tree library, present only when the library is built
 * with the CMake option AVL_FAULT_INJECTION (which also defines the macro
 * AVL_FAULT_INJECTION for every target that links the library).  Normal
 * builds have neither the hook nor any cost for it.
 *
 * Every heap allocation of the library (tree record, name copy, slab of the
 * node pool, long string copy) goes through one internal function, which the
 * hook can make fail on purpose.  A second hook makes one AVLDupAdd() lose its
 * pair, so that tests of the library's callers can show they notice a wrong
 * result.
 */
#ifndef LIBRARY_AVL_DUP_TREE_TESTING_H
#define LIBRARY_AVL_DUP_TREE_TESTING_H

#ifdef AVL_FAULT_INJECTION

#include "library/AVLDupTree.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the Countdown-th next allocation of the library fail (1: the very
 * next one); the allocations after it succeed again.  0 disarms the hook.
 * Process-wide and thread-safe. */
void AVLDupTestSetAllocationCountdown(int Countdown);

/* The number of allocations the library has attempted since the process
 * started, failed ones included. */
long AVLDupTestGetAllocationCount(void);

/* Makes the Countdown-th next AVLDupAdd() that gets a tree and both things
 * (1: the very next one) return true without storing its pair or changing
 * the tree in any way; the adds after it work again.  0 disarms the hook.
 * Process-wide and thread-safe. */
void AVLDupTestSetLostAddCountdown(int Countdown);

/* The number of node records one slab of a tree's node pool holds: after
 * that many pairs an add allocates a new slab. */
int AVLDupTestGetNodesPerPoolSlab(void);

/* The number of slabs the tree's node pool holds now. */
int AVLDupTestGetPoolSlabCount(AVLDupTreePointer TreePntr);

#ifdef __cplusplus
}
#endif

#endif /* AVL_FAULT_INJECTION */

#endif /* LIBRARY_AVL_DUP_TREE_TESTING_H */
