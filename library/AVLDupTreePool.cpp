// The node pool's slabs (see AVLDupTreePool.h): making a new one when every
// slot is in use, releasing them all, and in fault-injection builds the
// figures the tests read.

#include "library/AVLDupTreePool.h"

#include <cstring>

#include "library/AVLDupTreeMemory.h"

#ifdef AVL_FAULT_INJECTION
#include "library/AVLDupTreeTesting.h"
#endif

AVLDupNodePointer TakeNodeSlotFromNewSlab(AVLDupNodePoolStruct *PoolPntr) {
  AVLDupPoolSlabStruct *SlabPntr =
      static_cast<AVLDupPoolSlabStruct *>(AVLDupAllocateMemory(AVLDUP_POOL_SLAB_BYTES));
  if (SlabPntr == NULL) return NULL;
  SlabPntr->nextSlabPntr = PoolPntr->newestSlabPntr;
  PoolPntr->newestSlabPntr = SlabPntr;
  PoolPntr->unusedSlotsInNewestSlab = AVLDUP_POOL_SLOTS_PER_SLAB - 1;
  AVLDupNodePointer SlotPntr = &SlabPntr->slots[0];
  memset(SlotPntr, 0, sizeof(AVLDupNodeRecord));
  return SlotPntr;
}

// Turns the pool's list of slabs around, oldest first, and returns its head.
static AVLDupPoolSlabStruct *SlabsOldestFirst(AVLDupPoolSlabStruct *NewestPntr) {
  AVLDupPoolSlabStruct *OldestPntr = NULL;
  while (NewestPntr != NULL) {
    AVLDupPoolSlabStruct *NextPntr = NewestPntr->nextSlabPntr;
    NewestPntr->nextSlabPntr = OldestPntr;
    OldestPntr = NewestPntr;
    NewestPntr = NextPntr;
  }
  return OldestPntr;
}

// Oldest first: slabs made one after another lie one after another on the
// heap, the newest at its top.  Released newest first, every slab would join
// the heap's top and shrink it on its own (a system call per slab); released
// oldest first, they join one free block below the newest, and the heap
// shrinks once, when the newest goes.
void ReleaseNodePool(AVLDupNodePoolStruct *PoolPntr) {
  AVLDupPoolSlabStruct *SlabPntr = SlabsOldestFirst(PoolPntr->newestSlabPntr);
  while (SlabPntr != NULL) {
    AVLDupPoolSlabStruct *NextPntr = SlabPntr->nextSlabPntr;
    AVLDupReleaseMemory(SlabPntr, AVLDUP_POOL_SLAB_BYTES);
    SlabPntr = NextPntr;
  }
  memset(PoolPntr, 0, sizeof(AVLDupNodePoolStruct));
}

#ifdef AVL_FAULT_INJECTION
extern "C" int AVLDupTestGetNodesPerPoolSlab(void) {
  return static_cast<int>(AVLDUP_POOL_SLOTS_PER_SLAB);
}

extern "C" int AVLDupTestGetPoolSlabCount(AVLDupTreePointer TreePntr) {
  int Count = 0;
  for (const AVLDupPoolSlabStruct *SlabPntr = TreePntr->nodePool.newestSlabPntr; SlabPntr != NULL;
       SlabPntr = SlabPntr->nextSlabPntr) {
    Count++;
  }
  return Count;
}
#endif
