// The node pool's slabs (see AVLDupTreePool.h): making a new one when every
// slot is in use, releasing them all, and in fault-injection builds the
// figures the tests read.

#include "library/AVLDupTreePool.h"

#include <cstring>

#include "library/AVLDupTreeMemory.h"

#ifdef AVL_FAULT_INJECTION
#include "library/AVLDupTreeTesting.h"
#endif

// Grows a node pool by one slab at the front of its list, and later releases the whole list. The
// unused count describes the front slab alone, which fits because the header's TakeNodeSlot()
// comes here only once that count is 0.
AVLDupNodePointer TakeNodeSlotFromNewSlab(AVLDupNodePoolStruct *PoolPntr) {
  AVLDupPoolSlabStruct *SlabPntr =
      static_cast<AVLDupPoolSlabStruct *>(AVLDupAllocateMemory(AVLDUP_POOL_SLAB_BYTES));
  if (SlabPntr == NULL) return NULL;
  SlabPntr->nextSlabPntr = PoolPntr->newestSlabPntr;
  PoolPntr->newestSlabPntr = SlabPntr;
  // Slot 0 is handed out here; TakeNodeSlot() then computes index total - (total - 1) = 1.
  PoolPntr->unusedSlotsInNewestSlab = AVLDUP_POOL_SLOTS_PER_SLAB - 1;
  AVLDupNodePointer SlotPntr = &SlabPntr->slots[0];
  memset(SlotPntr, 0, sizeof(AVLDupNodeRecord));
  return SlotPntr;
}

void ReleaseNodePool(AVLDupNodePoolStruct *PoolPntr) {
  AVLDupPoolSlabStruct *SlabPntr = PoolPntr->newestSlabPntr;
  while (SlabPntr != NULL) {
    // Read first, as the release clears and frees the slab holding the link.
    AVLDupPoolSlabStruct *NextPntr = SlabPntr->nextSlabPntr;
    AVLDupReleaseMemory(SlabPntr, AVLDUP_POOL_SLAB_BYTES);
    SlabPntr = NextPntr;
  }
  // Also drops the free list, which pointed into the released slabs.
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
