// The tree's access lock: a counting semaphore of maxSimultaneousReaders
// units, of which a reader takes 1 and a writer all, each in one
// acquisition.  A tree made without a semaphore (accessSemaphoreID
// negative) makes no semaphore call at all.
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_LOCK_H
#define LIBRARY_AVL_DUP_TREE_LOCK_H

#include "library/AVLDupTreeRecords.h"

#pragma GCC visibility push(hidden)

// What a holder of the lock gives back: the id and unit count are read
// before waiting, because once AVLDupFreeTree() has deleted the semaphore a
// waiter's acquisition fails and it must not touch the record, which is gone.
struct TreeLockRecord {
  sem_id semaphoreID;  // negative: the tree has no lock
  int32 units;
};

// Takes the tree's lock as a reader or writer; false when the acquisition
// failed (nothing is held then).  A tree without a semaphore always succeeds.
bool AcquireTreeLock(const AVLDupTreeStruct *TreePntr, bool AsWriter, TreeLockRecord *LockPntr);

// Gives back what AcquireTreeLock() took.
void ReleaseTreeLock(const TreeLockRecord *LockPntr);

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_LOCK_H
