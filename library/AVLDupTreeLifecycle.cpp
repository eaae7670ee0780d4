// Making and releasing a tree, and the two accessors that read its record
// without locking.

#include <cstdlib>
#include <cstring>

#include "library/AVLDupTreeComparisons.h"
#include "library/AVLDupTreeLifecycle.h"
#include "library/AVLDupTreeMemory.h"
#include "library/AVLDupTreePool.h"
#include "library/AVLDupTreeRecords.h"
#include "library/AVLDupTreeThings.h"

// Builds a tree record step by step and takes it apart again, with AVLDupFreeTree() doubling as
// the failure exit of AVLDupAllocTree(). A half-built record must therefore be readable by the
// release at every jump to CleanUp. The release goes from the inside out: nodes and their things,
// the slabs holding the nodes, the name, then the record that points to them all.
uint32 AVLDupRecursiveDeallocateNodes(AVLDupTreePointer TreePntr, AVLDupNodePointer CurrentNode) {
  if (CurrentNode == NULL) return 0;
  // Children go first because giving back this node's slot clears its links and reuses
  // smallerChildPntr for the free list.
  const uint32 Released = AVLDupRecursiveDeallocateNodes(TreePntr, CurrentNode->smallerChildPntr) +
                          AVLDupRecursiveDeallocateNodes(TreePntr, CurrentNode->largerChildPntr);
  FreeThingArray(&CurrentNode->key, TreePntr->keyType, 1);
  FreeThingArray(&CurrentNode->value, TreePntr->valueType, 1);
  GiveBackNodeSlot(&TreePntr->nodePool, CurrentNode);
  return Released + 1;
}

extern "C" AVLDupTreePointer AVLDupAllocTree(type_code KeyType, type_code ValueType,
                                             const char *IndexName, uint32 MaxSimultaneousReaders) {
  AVLDupTreePointer TreePntr =
      static_cast<AVLDupTreePointer>(AVLDupAllocateMemory(sizeof(AVLDupTreeRecord)));
  if (TreePntr == NULL) return NULL;
  // Zero bytes also make the node pool empty, with no slab, free slot or unused slot, so releasing
  // it after a failure does nothing.
  memset(TreePntr, 0, sizeof(AVLDupTreeRecord));
  // Everything AVLDupFreeTree() reads is set before the first failure exit.
  TreePntr->rootPntr = NULL;
  TreePntr->count = 0;
  TreePntr->indexName = NULL;
  // Zero would count as a semaphore to the >= 0 tests, so "no lock" needs a negative id.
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
    // The error code is not stored; the id stays -1 and the cleanup makes no semaphore call.
    if (SemaphoreID < 0) goto CleanUp;
    TreePntr->accessSemaphoreID = SemaphoreID;
  }
  TreePntr->keyType = KeyType;
  TreePntr->keyComparisonFunctionPntr = GetComparisonFunctionForType(KeyType);
  // An unsupported type is noticed only here, so the cleanup may already have a name and a
  // semaphore to release.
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
  // This must precede the pool's release, since the nodes lie inside its slabs.
  if (TreePntr->rootPntr != NULL) AVLDupRecursiveDeallocateNodes(TreePntr, TreePntr->rootPntr);
  ReleaseNodePool(&TreePntr->nodePool);
  if (TreePntr->indexName != NULL) {
    // The length gives back the allocated size, terminator included: 4 bytes for "abc".
    AVLDupReleaseMemory(TreePntr->indexName, strlen(TreePntr->indexName) + 1);
  }
  AVLDupReleaseMemory(TreePntr, sizeof(AVLDupTreeRecord));
}

extern "C" uint32 AVLDupGetTreeCount(AVLDupTreePointer TreePntr) {
  return TreePntr == NULL ? 0 : TreeCountOf(TreePntr);
}

// The text belongs to the tree and is gone after AVLDupFreeTree(); NULL means no tree or no name.
extern "C" const char *AVLDupGetTreeName(AVLDupTreePointer TreePntr) {
  return TreePntr == NULL ? NULL : TreePntr->indexName;
}
