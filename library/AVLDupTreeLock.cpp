// The semaphore calls of the tree's access lock (see AVLDupTreeLock.h).

#include "library/AVLDupTreeLock.h"

bool AcquireTreeSemaphore(const TreeLockRecord *LockPntr) {
  return acquire_sem_etc(LockPntr->semaphoreID, LockPntr->units, 0, 0) >= 0;
}

void ReleaseTreeSemaphore(const TreeLockRecord *LockPntr) {
  release_sem_etc(LockPntr->semaphoreID, LockPntr->units, B_DO_NOT_RESCHEDULE);
}
