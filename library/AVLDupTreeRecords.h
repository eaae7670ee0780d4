// The tree library's records: the node record, the node pool's slabs and
// bookkeeping, and the tree record that holds them all, with the two
// accessors of its count.  Otherwise records only; the functions that work
// on them live with their jobs (AVLDupTreePool.h, AVLDupTreeLock.h,
// AVLDupTreeBalance.h, AVLDupTreeLifecycle.cpp).  Not installed; only the
// library's own sources include it.
//
// Other modules read the node record and some of the tree record's fields
// through their own copies; AVLDupTreeLayout.h fixes where those fields lie,
// and the records here are checked against it.
//
// Links.  The descents never use parent pointers: they pass the address of
// the link that holds the current node (the tree's rootPntr at the top, a
// node's smallerChildPntr or largerChildPntr below), so a rotation or a
// removal replaces the top of a subtree by storing through that address.
#ifndef LIBRARY_AVL_DUP_TREE_RECORDS_H
#define LIBRARY_AVL_DUP_TREE_RECORDS_H

#include <cstddef>
#include <cstdint>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeLayout.h"
#include "platform/kernel/OS.h"

// One node per stored pair.  Invariants whenever no operation runs:
//  - every pair in the smaller subtree sorts before this node's pair, every
//    pair in the larger subtree after it; no two nodes hold equal pairs;
//  - height = 1 + max(height of the children), an absent child counting 0;
//  - the children's heights differ by at most 1;
//  - the node owns its key and value things (their long-string blocks).
//  - with the child-height cache, smallerChildHeight and largerChildHeight
//    equal the heights of the two children (0 for an absent one).
// The application reads all five fields through its own copy of this record,
// so their order and types are fixed.
//
// The child-height cache (AVLDUP_CHILD_HEIGHT_CACHE, see
// AVLDupTreeLayout.h) lives in the padding after height.  It lets the fix-up
// balance a node from the node's own cache line: without it, every level
// reads the height of the child the descent did not enter, and a rotation
// test reads two grandchildren's, nodes off the path that miss the cache.
// height stays the authority; a cached value is a copy, written wherever a
// child's height or a child link changes.
struct AVLDupNodeStruct {
  AVLDupThingUnion key;
  AVLDupThingUnion value;
  AVLDupNodeStruct *smallerChildPntr;
  AVLDupNodeStruct *largerChildPntr;
  uint32 height;
#if AVLDUP_CHILD_HEIGHT_CACHE
  uint16 smallerChildHeight;  // copy of smallerChildPntr's height
  uint16 largerChildHeight;   // copy of largerChildPntr's height
#endif
};
typedef AVLDupNodeStruct AVLDupNodeRecord;
typedef AVLDupNodeStruct *AVLDupNodePointer;

// The node pool's records (how the pool hands slots out and takes them back
// is in AVLDupTreePool.h).  A slab is one heap block of
// AVLDUP_POOL_SLAB_BYTES, with malloc's own header one 64 KiB chunk, holding
// as many node-sized slots as fit behind its link.  Every slot is one node
// record; while free, its smallerChildPntr links it to the next free slot.
#define AVLDUP_POOL_SLAB_BYTES (65536 - 8)
#define AVLDUP_POOL_SLOTS_PER_SLAB \
  ((AVLDUP_POOL_SLAB_BYTES - sizeof(void *)) / sizeof(AVLDupNodeStruct))

struct AVLDupPoolSlabStruct {
  AVLDupPoolSlabStruct *nextSlabPntr;  // the slab made before this one, or NULL
  AVLDupNodeStruct slots[AVLDUP_POOL_SLOTS_PER_SLAB];
};
static_assert(sizeof(AVLDupPoolSlabStruct) <= AVLDUP_POOL_SLAB_BYTES);

struct AVLDupNodePoolStruct {
  AVLDupPoolSlabStruct *newestSlabPntr;  // slabs, newest first; NULL: no memory held
  AVLDupNodeStruct *freeSlotPntr;        // slots given back, linked by smallerChildPntr
  uint32 unusedSlotsInNewestSlab;        // slots at the newest slab's end never handed out
};

// The tree record.  The application reads rootPntr and count through its own
// copy of the first seven fields, so those keep their order and types; the
// tests read the two lock fields after them too.  The node pool is the
// library's own.
// Invariants of a tree that AVLDupAllocTree() returned:
//  - both types are supported and both comparison pointers are non-NULL;
//  - count is the number of nodes reachable from rootPntr (NULL exactly when
//    count is 0);
//  - accessSemaphoreID is a live semaphore exactly when
//    maxSimultaneousReaders is not 0 (else it is negative);
//  - the tree owns indexName, every node and the things in them, and the
//    pool the nodes live in (which holds no slab while count is 0).
struct AVLDupTreeStruct {
  char *indexName;
  type_code keyType;
  AVLDupComparisonFunctionPointer keyComparisonFunctionPntr;
  type_code valueType;
  AVLDupComparisonFunctionPointer valueComparisonFunctionPntr;
  AVLDupNodeStruct *rootPntr;
  uint32 count;
  sem_id accessSemaphoreID;
  uint32 maxSimultaneousReaders;
  AVLDupNodePoolStruct nodePool;
};

// count is read without the lock (AVLDupGetTreeCount()) while a writer may
// change it, so the library stores and reads it only whole, atomically.
// Relaxed: the count orders nothing else, and only the writer holding the
// lock ever stores it, so a change is a load and a store, not a locked
// read-modify-write.  The field stays a plain uint32 at its place.
#pragma GCC visibility push(hidden)

inline uint32 TreeCountOf(const AVLDupTreeStruct *TreePntr) {
  return __atomic_load_n(&TreePntr->count, __ATOMIC_RELAXED);
}

inline void StoreTreeCount(AVLDupTreeStruct *TreePntr, uint32 Count) {
  __atomic_store_n(&TreePntr->count, Count, __ATOMIC_RELAXED);
}

#pragma GCC visibility pop

// The fields other modules read lie where AVLDupTreeLayout.h says.
static_assert(avldup_layout::NodeRecordMatches<AVLDupNodeStruct>());
static_assert(avldup_layout::TreeLeadingFieldsMatch<AVLDupTreeStruct>());
static_assert(avldup_layout::TreeLockFieldsMatch<AVLDupTreeStruct>());
#if AVLDUP_CHILD_HEIGHT_CACHE
static_assert(offsetof(AVLDupNodeStruct, smallerChildHeight) ==
              avldup_layout::kNodeSmallerChildHeight);
static_assert(offsetof(AVLDupNodeStruct, largerChildHeight) ==
              avldup_layout::kNodeLargerChildHeight);
#endif

#endif  // LIBRARY_AVL_DUP_TREE_RECORDS_H
