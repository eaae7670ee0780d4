// Taking and giving back the tree's access lock (see AVLDupTreeLock.h).

#include "library/AVLDupTreeLock.h"

// Turns the reader or writer choice into a unit count and saves it with the semaphore id, so that
// the release needs only the saved pair.
bool AcquireTreeLock(const AVLDupTreeStruct *TreePntr, bool AsWriter, TreeLockRecord *LockPntr) {
  LockPntr->semaphoreID = TreePntr->accessSemaphoreID;
  LockPntr->units = AsWriter ? static_cast<int32>(TreePntr->maxSimultaneousReaders) : 1;
  if (LockPntr->semaphoreID < 0) return true;
  return acquire_sem_etc(LockPntr->semaphoreID, LockPntr->units, 0, 0) >= 0;
}

void ReleaseTreeLock(const TreeLockRecord *LockPntr) {
  if (LockPntr->semaphoreID < 0) return;
  // The flag spares the caller an immediate switch to a woken waiter.
  release_sem_etc(LockPntr->semaphoreID, LockPntr->units, B_DO_NOT_RESCHEDULE);
}
