// The tree's node pool: where node records come from and go back to.
//
// Node records come from slabs of node-sized slots (the records are in
// AVLDupTreeRecords.h).  A slab per 64 KiB chunk rather than a heap block
// per node: a block per node would cost malloc's 8-byte header and 64-byte
// rounding per pair, and spread the nodes a descent meets over the heap.
// Slots are handed out from the newest slab in address order, and slots
// given back are reused first.  A slot given back is cleared to zero bytes
// first.  The pool holds no memory while its tree holds no pair: the slabs
// are cleared and released when the last pair is deleted (or an add into an
// empty tree fails), and when the tree is released.
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_POOL_H
#define LIBRARY_AVL_DUP_TREE_POOL_H

#include <cstring>

#include "library/AVLDupTreeRecords.h"

#pragma GCC visibility push(hidden)

// Hands out a slot from a new slab: when the free list is empty and the
// newest slab has no unused slot left.  NULL when the slab could not be
// allocated (the pool is then as it was).
AVLDupNodePointer TakeNodeSlotFromNewSlab(AVLDupNodePoolStruct *PoolPntr);

// A node record from the pool, all zero bytes; NULL when a new slab was
// needed and could not be allocated (the pool is then as it was).
inline AVLDupNodePointer TakeNodeSlot(AVLDupNodePoolStruct *PoolPntr) {
  AVLDupNodePointer SlotPntr = PoolPntr->freeSlotPntr;
  if (SlotPntr != NULL) {
    PoolPntr->freeSlotPntr = SlotPntr->smallerChildPntr;
    SlotPntr->smallerChildPntr = NULL;
    return SlotPntr;
  }
  if (PoolPntr->unusedSlotsInNewestSlab == 0) return TakeNodeSlotFromNewSlab(PoolPntr);
  SlotPntr = &PoolPntr->newestSlabPntr
                  ->slots[AVLDUP_POOL_SLOTS_PER_SLAB - PoolPntr->unusedSlotsInNewestSlab];
  PoolPntr->unusedSlotsInNewestSlab--;
  memset(SlotPntr, 0, sizeof(AVLDupNodeRecord));
  return SlotPntr;
}

// Clears the node record to zero bytes and gives its slot back to the pool.
inline void GiveBackNodeSlot(AVLDupNodePoolStruct *PoolPntr, AVLDupNodePointer SlotPntr) {
  memset(SlotPntr, 0, sizeof(AVLDupNodeRecord));
  SlotPntr->smallerChildPntr = PoolPntr->freeSlotPntr;
  PoolPntr->freeSlotPntr = SlotPntr;
}

// Clears and releases every slab.  Only when no slot is in use.
void ReleaseNodePool(AVLDupNodePoolStruct *PoolPntr);

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_POOL_H
