// The tree record and everything that holds it together: the memory every
// heap block comes from (with the fault-injection hooks of test builds), the
// node pool, the access lock, making and releasing a tree, and the two
// accessors that read the record without locking.

#include <cstdlib>
#include <cstring>

#include "library/AVLDupTreePrivate.h"

#ifdef AVL_FAULT_INJECTION
#include <atomic>

#include "library/AVLDupTreeTesting.h"
#endif

// ---------------------------------------------------------------------------
// Memory.
// ---------------------------------------------------------------------------

#ifdef AVL_FAULT_INJECTION
static std::atomic<int> g_AllocationCountdown{0};
static std::atomic<long> g_AllocationCount{0};

extern "C" void AVLDupTestSetAllocationCountdown(int Countdown) {
  g_AllocationCountdown.store(Countdown < 0 ? 0 : Countdown);
}

extern "C" long AVLDupTestGetAllocationCount(void) {
  return g_AllocationCount.load();
}

// Counts the countdown down by one unless it is 0; true when it reached 0
// from 1, that is for the event the hook picked.
static bool AVLDupCountdownReachesZero(std::atomic<int> *CountdownPntr) {
  int Remaining = CountdownPntr->load();
  while (Remaining > 0 && !CountdownPntr->compare_exchange_weak(Remaining, Remaining - 1)) {
  }
  return Remaining == 1;
}

// True when this allocation is the one the hook makes fail.
static bool AVLDupAllocationShouldFail() {
  g_AllocationCount.fetch_add(1);
  return AVLDupCountdownReachesZero(&g_AllocationCountdown);
}

static std::atomic<int> g_LostAddCountdown{0};

extern "C" void AVLDupTestSetLostAddCountdown(int Countdown) {
  g_LostAddCountdown.store(Countdown < 0 ? 0 : Countdown);
}

bool AVLDupAddShouldBeLost() {
  return AVLDupCountdownReachesZero(&g_LostAddCountdown);
}
#endif

void *AVLDupAllocateMemory(size_t Size) {
#ifdef AVL_FAULT_INJECTION
  if (AVLDupAllocationShouldFail()) return NULL;
#endif
  return malloc(Size);
}

// ---------------------------------------------------------------------------
// The node pool (see AVLDupNodePoolStruct).
// ---------------------------------------------------------------------------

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

void ReleaseNodePool(AVLDupNodePoolStruct *PoolPntr) {
  AVLDupPoolSlabStruct *SlabPntr = PoolPntr->newestSlabPntr;
  while (SlabPntr != NULL) {
    AVLDupPoolSlabStruct *NextPntr = SlabPntr->nextSlabPntr;
    AVLDupReleaseMemory(SlabPntr, AVLDUP_POOL_SLAB_BYTES);
    SlabPntr = NextPntr;
  }
  memset(PoolPntr, 0, sizeof(AVLDupNodePoolStruct));
}

// ---------------------------------------------------------------------------
// The access lock.  A reader takes 1 unit, a writer all
// maxSimultaneousReaders units, each in one acquisition (see TreeLockRecord).
// ---------------------------------------------------------------------------

bool AcquireTreeLock(const AVLDupTreeStruct *TreePntr, bool AsWriter, TreeLockRecord *LockPntr) {
  LockPntr->semaphoreID = TreePntr->accessSemaphoreID;
  LockPntr->units = AsWriter ? static_cast<int32>(TreePntr->maxSimultaneousReaders) : 1;
  if (LockPntr->semaphoreID < 0) return true;
  return acquire_sem_etc(LockPntr->semaphoreID, LockPntr->units, 0, 0) >= 0;
}

void ReleaseTreeLock(const TreeLockRecord *LockPntr) {
  if (LockPntr->semaphoreID < 0) return;
  release_sem_etc(LockPntr->semaphoreID, LockPntr->units, B_DO_NOT_RESCHEDULE);
}

// ---------------------------------------------------------------------------
// Lifecycle.
// ---------------------------------------------------------------------------

// Releases a subtree in post-order: both subtrees, then the node's things,
// then the node record (cleared, back to the pool, which the caller then
// releases as a whole).
static void AVLDupRecursiveDeallocateNodes(AVLDupTreePointer TreePntr,
                                           AVLDupNodePointer CurrentNode) {
  if (CurrentNode == NULL) return;
  AVLDupRecursiveDeallocateNodes(TreePntr, CurrentNode->smallerChildPntr);
  AVLDupRecursiveDeallocateNodes(TreePntr, CurrentNode->largerChildPntr);
  FreeThingArray(&CurrentNode->key, TreePntr->keyType, 1);
  FreeThingArray(&CurrentNode->value, TreePntr->valueType, 1);
  GiveBackNodeSlot(&TreePntr->nodePool, CurrentNode);
}

extern "C" AVLDupTreePointer AVLDupAllocTree(type_code KeyType, type_code ValueType,
                                             const char *IndexName, uint32 MaxSimultaneousReaders) {
  AVLDupTreePointer TreePntr =
      static_cast<AVLDupTreePointer>(AVLDupAllocateMemory(sizeof(AVLDupTreeRecord)));
  if (TreePntr == NULL) return NULL;
  memset(TreePntr, 0, sizeof(AVLDupTreeRecord));
  // Everything AVLDupFreeTree() reads is set before the first failure exit.
  TreePntr->rootPntr = NULL;
  TreePntr->count = 0;
  TreePntr->indexName = NULL;
  TreePntr->accessSemaphoreID = -1;
  TreePntr->maxSimultaneousReaders = MaxSimultaneousReaders;

  if (IndexName != NULL) {
    size_t Size = strlen(IndexName) + 1;
    TreePntr->indexName = static_cast<char *>(AVLDupAllocateMemory(Size));
    if (TreePntr->indexName == NULL) goto CleanUp;
    memcpy(TreePntr->indexName, IndexName, Size);
  }
  if (MaxSimultaneousReaders != 0) {
    // Above INT32_MAX the count reads as negative and creation fails.
    sem_id SemaphoreID =
        create_sem(static_cast<int32>(MaxSimultaneousReaders), "AVLDupTree Access");
    if (SemaphoreID < 0) goto CleanUp;
    TreePntr->accessSemaphoreID = SemaphoreID;
  }
  TreePntr->keyType = KeyType;
  TreePntr->keyComparisonFunctionPntr = GetComparisonFunctionForType(KeyType);
  if (TreePntr->keyComparisonFunctionPntr == NULL) goto CleanUp;
  TreePntr->valueType = ValueType;
  TreePntr->valueComparisonFunctionPntr = GetComparisonFunctionForType(ValueType);
  if (TreePntr->valueComparisonFunctionPntr == NULL) goto CleanUp;
  return TreePntr;

CleanUp:
  AVLDupFreeTree(TreePntr);
  return NULL;
}

extern "C" void AVLDupFreeTree(AVLDupTreePointer TreePntr) {
  if (TreePntr == NULL) return;
  if (TreePntr->accessSemaphoreID >= 0) {
    // Wait as the final writer for every holder to leave; the units are
    // never given back.  Deleting the semaphore fails every later waiter.
    acquire_sem_etc(TreePntr->accessSemaphoreID,
                    static_cast<int32>(TreePntr->maxSimultaneousReaders), 0, 0);
    delete_sem(TreePntr->accessSemaphoreID);
  }
  if (TreePntr->rootPntr != NULL) AVLDupRecursiveDeallocateNodes(TreePntr, TreePntr->rootPntr);
  ReleaseNodePool(&TreePntr->nodePool);
  if (TreePntr->indexName != NULL) {
    AVLDupReleaseMemory(TreePntr->indexName, strlen(TreePntr->indexName) + 1);
  }
  AVLDupReleaseMemory(TreePntr, sizeof(AVLDupTreeRecord));
}

extern "C" uint32 AVLDupGetTreeCount(AVLDupTreePointer TreePntr) {
  return TreePntr == NULL ? 0 : TreePntr->count;
}

extern "C" const char *AVLDupGetTreeName(AVLDupTreePointer TreePntr) {
  return TreePntr == NULL ? NULL : TreePntr->indexName;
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
