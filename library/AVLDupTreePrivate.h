// The tree library's private header: the records every part of the library
// works on, the memory functions, the string-thing readers, the comparisons
// inlined into the descents, and the height fix-up that insertion and
// deletion share.  Not installed; only the library's own sources include it.
//
// The source files, one per responsibility:
//   AVLDupTreeThings.cpp     things, their text, the comparison lookup
//   AVLDupTreeRecord.cpp     memory, the tree record, its lock, the node pool
//   AVLDupTreeInsertion.cpp  heights, the two rotations, insertion
//   AVLDupTreeDeletion.cpp   deletion
//   AVLDupTreeIteration.cpp  ordered and range iteration
//
// Plain procedural code with C linkage for the public functions.  The
// recursion never uses parent pointers: it passes the address of the link
// that holds the current node (the tree's rootPntr at the top, a node's
// smallerChildPntr or largerChildPntr below), so a rotation or a removal
// replaces the top of a subtree by storing through that address.
//
// Every heap block goes through AVLDupAllocateMemory() and
// AVLDupReleaseMemory(); the latter clears a block to zero bytes just before
// it is released.  Node records live in slots of the tree's node pool, which
// clears each one to zero bytes when it is given back.  The library keeps no
// global state (the hooks of fault-injection builds are the one test-only
// exception).
//
// Every function declared here is hidden: shared between the library's own
// files, never exported from the shared library, and called directly.
#ifndef LIBRARY_AVL_DUP_TREE_PRIVATE_H
#define LIBRARY_AVL_DUP_TREE_PRIVATE_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeLayout.h"
#include "platform/kernel/OS.h"

// ---------------------------------------------------------------------------
// Private records.
// ---------------------------------------------------------------------------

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

// The tree's node pool.  Node records come from slabs of node-sized slots,
// each slab one heap block of AVLDUP_POOL_SLAB_BYTES (with malloc's own
// header one 64 KiB chunk: a slab per node would cost malloc's 8-byte header
// and 64-byte rounding per pair, and spread the nodes a descent meets over
// the heap).  Slots are handed out from the newest slab in address order,
// and slots given back are reused first.
//
// Every slot is one node record.  A slot given back is cleared to zero bytes
// first; while free, its smallerChildPntr links it to the next free slot.
// The pool holds no memory while its tree holds no pair: the slabs are
// cleared and released when the last pair is deleted (or an add into an
// empty tree fails), and when the tree is released.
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
// fields after them are the library's own.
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

// The record layouts other modules rely on (AVLDupTreeLayout.h): the n-th of
// the tree's first seven fields lies n pointers from the start, and a node is
// two things followed by two pointers and the height.
static_assert(offsetof(AVLDupTreeStruct, indexName) == avldup_layout::kTreeIndexName);
static_assert(offsetof(AVLDupTreeStruct, keyType) == avldup_layout::kTreeKeyType);
static_assert(offsetof(AVLDupTreeStruct, keyComparisonFunctionPntr) ==
              avldup_layout::kTreeKeyComparison);
static_assert(offsetof(AVLDupTreeStruct, valueType) == avldup_layout::kTreeValueType);
static_assert(offsetof(AVLDupTreeStruct, valueComparisonFunctionPntr) ==
              avldup_layout::kTreeValueComparison);
static_assert(offsetof(AVLDupTreeStruct, rootPntr) == avldup_layout::kTreeRoot);
static_assert(offsetof(AVLDupTreeStruct, count) == avldup_layout::kTreeCount);
static_assert(offsetof(AVLDupNodeStruct, key) == avldup_layout::kNodeKey);
static_assert(offsetof(AVLDupNodeStruct, value) == avldup_layout::kNodeValue);
static_assert(offsetof(AVLDupNodeStruct, smallerChildPntr) == avldup_layout::kNodeSmallerChild);
static_assert(offsetof(AVLDupNodeStruct, largerChildPntr) == avldup_layout::kNodeLargerChild);
static_assert(offsetof(AVLDupNodeStruct, height) == avldup_layout::kNodeHeight);
static_assert(sizeof(AVLDupNodeStruct) == avldup_layout::kNodeSize);
#if AVLDUP_CHILD_HEIGHT_CACHE
static_assert(offsetof(AVLDupNodeStruct, smallerChildHeight) ==
              avldup_layout::kNodeSmallerChildHeight);
static_assert(offsetof(AVLDupNodeStruct, largerChildHeight) ==
              avldup_layout::kNodeLargerChildHeight);
#endif

// The argument block that a public tree operation fills in its own stack
// frame and hands, by address, to every level of its recursion.  Its things
// are byte copies of the caller's (sharing any long-string block); they are
// only compared or deep-copied, never released.  Fields an operation does not
// fill are not read by it.
struct NonRecursiveArgumentsStruct {
  type_code keyType;
  AVLDupComparisonFunctionPointer keyComparisonFunctionPntr;
  AVLDupThingUnion userKey1;  // key to add or delete; start key of an iteration
  AVLDupThingUnion userKey2;  // end key of an iteration
  type_code valueType;
  AVLDupComparisonFunctionPointer valueComparisonFunctionPntr;
  AVLDupThingUnion userValue1;  // value to add or delete; start value
  AVLDupThingUnion userValue2;  // end value
  bool userValue1WasNULL;       // the start is a key alone
  bool userValue2WasNULL;       // the end is a key alone
  bool includeThingEqualToStart;
  bool includeThingEqualToEnd;
  AVLDupIterationCallbackFunctionPointer iterationCallback;
  void *extraUserData;
  AVLDupNodePoolStruct *nodePoolPntr;  // add, delete: where nodes come from and go back to
};
typedef NonRecursiveArgumentsStruct *NonRecursiveArgumentsPointer;

enum RecursiveAddNodeReturnCodesEnum {
  RAN_OUT_OF_MEMORY = -1,   // a node or long-string copy failed; tree unchanged
  RAN_ALREADY_IN_TREE = 0,  // an equal pair is stored; tree unchanged
  RAN_ADDED_A_NODE = 1      // a new node was linked in
};

#pragma GCC visibility push(hidden)

// ---------------------------------------------------------------------------
// Memory (AVLDupTreeRecord.cpp).
// ---------------------------------------------------------------------------

// A heap block of Size bytes, or NULL (out of memory, or the allocation the
// fault-injection hook picked).
void *AVLDupAllocateMemory(size_t Size);

// Clears the block to zero bytes, then releases it.  NULL does nothing.
inline void AVLDupReleaseMemory(void *BlockPntr, size_t Size) {
  if (BlockPntr == NULL) return;
  memset(BlockPntr, 0, Size);
  free(BlockPntr);
}

#ifdef AVL_FAULT_INJECTION
// True when this add is the one the hook makes lose its pair.
bool AVLDupAddShouldBeLost();
#endif

// ---------------------------------------------------------------------------
// The node pool (AVLDupTreeRecord.cpp; see AVLDupNodePoolStruct).
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// The access lock (AVLDupTreeRecord.cpp).  A reader takes 1 unit, a writer
// all maxSimultaneousReaders units, each in one acquisition.
// ---------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------
// String things (the readers here; the rest in AVLDupTreeThings.cpp).
// ---------------------------------------------------------------------------

// The last byte of a thing decides the form of a string: nonzero is the heap
// form.  Read as a byte, whichever member was written last.
inline bool IsLongStringThing(AVLDupThingConstPointer ThingPntr) {
  return reinterpret_cast<const unsigned char *>(ThingPntr)[AVLDUP_THING_SIZE - 1] != 0;
}

// The text of a string thing: the heap block (possibly NULL) or the inline
// characters.
inline const char *TextOfStringThing(AVLDupThingConstPointer ThingPntr) {
  if (IsLongStringThing(ThingPntr)) return ThingPntr->longStringThing.stringPntr;
  return ThingPntr->shortStringThing;
}

// Releases the heap block of a long-form string thing (nothing otherwise);
// the thing itself is not cleared.
inline void ReleaseStringBlock(AVLDupThingPointer ThingPntr) {
  if (!IsLongStringThing(ThingPntr)) return;
  char *BlockPntr = ThingPntr->longStringThing.stringPntr;
  if (BlockPntr != NULL) AVLDupReleaseMemory(BlockPntr, strlen(BlockPntr) + 1);
}

// AVLDupFreeThingArray(), inlined where the library releases the things of
// its own nodes.
inline void FreeThingArray(AVLDupThingPointer ThingPntr, type_code ThingType, int NumberOfThings) {
  if (ThingPntr == NULL || NumberOfThings <= 0) return;
  if (ThingType == B_STRING_TYPE) {
    for (int i = 0; i < NumberOfThings; i++) ReleaseStringBlock(&ThingPntr[i]);
  }
  memset(ThingPntr, 0, sizeof(AVLDupThingUnion) * (size_t)NumberOfThings);
}

// ---------------------------------------------------------------------------
// Comparisons: negative, zero or positive as A sorts before, with or after B.
// Inline here so that the descents can inline them (see the pair orders);
// one definition for the whole library, so that a pointer to one of them
// stored by AVLDupAllocTree() compares equal wherever it is tested.
// ---------------------------------------------------------------------------

inline int CompareInt32(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return (A->int32Thing > B->int32Thing) - (A->int32Thing < B->int32Thing);
}

inline int CompareInt64(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return (A->int64Thing > B->int64Thing) - (A->int64Thing < B->int64Thing);
}

// A total order for the search tree: numbers in numeric order (+0 equal to
// -0), then every NaN, all NaNs equal to each other.  A NaN equal to
// everything would make the order inconsistent and lose pairs.
inline int CompareFloatingValues(double A, double B) {
  bool ANotANumber = std::isnan(A);
  bool BNotANumber = std::isnan(B);
  if (ANotANumber || BNotANumber) return (int)ANotANumber - (int)BNotANumber;
  return (A > B) - (A < B);
}

inline int CompareFloat(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return CompareFloatingValues(A->floatThing, B->floatThing);
}

inline int CompareDouble(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return CompareFloatingValues(A->doubleThing, B->doubleThing);
}

// Byte-wise order; the NULL string sorts before every string.
inline int CompareString(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  const char *ATextPntr = TextOfStringThing(A);
  const char *BTextPntr = TextOfStringThing(B);
  if (ATextPntr == NULL || BTextPntr == NULL) return (BTextPntr == NULL) - (ATextPntr == NULL);
  return strcmp(ATextPntr, BTextPntr);
}

// The comparison of a supported type; NULL for every other code
// (AVLDupTreeThings.cpp).
AVLDupComparisonFunctionPointer GetComparisonFunctionForType(type_code KeyType);

// ---------------------------------------------------------------------------
// Pair orders for the descents.  Each public operation picks once, by the
// tree record's two comparison pointers, the descent instantiated for them,
// with those very comparison functions inlined, so the order is exactly that
// of the pointers.  PointerPairOrder calls through the block's pointers
// instead and serves any other function.
// ---------------------------------------------------------------------------

template <AVLDupComparisonFunctionPointer KeyCompare, AVLDupComparisonFunctionPointer ValueCompare>
struct InlinePairOrder {
  static inline int CompareKeys(const NonRecursiveArgumentsStruct *, AVLDupThingConstPointer A,
                                AVLDupThingConstPointer B) {
    return KeyCompare(A, B);
  }
  static inline int CompareValues(const NonRecursiveArgumentsStruct *, AVLDupThingConstPointer A,
                                  AVLDupThingConstPointer B) {
    return ValueCompare(A, B);
  }
};

struct PointerPairOrder {
  static inline int CompareKeys(const NonRecursiveArgumentsStruct *ArgsPntr,
                                AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
    return ArgsPntr->keyComparisonFunctionPntr(A, B);
  }
  static inline int CompareValues(const NonRecursiveArgumentsStruct *ArgsPntr,
                                  AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
    return ArgsPntr->valueComparisonFunctionPntr(A, B);
  }
};

// Orders the pair (KeyPntr, ValuePntr) against the node's pair: key first,
// value only among equal keys; the caller's thing is always passed first.
template <typename PairOrder>
inline int ComparePairWithNode(const NonRecursiveArgumentsStruct *ArgsPntr,
                               AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                               const AVLDupNodeStruct *NodePntr) {
  int Result = PairOrder::CompareKeys(ArgsPntr, KeyPntr, &NodePntr->key);
  if (Result != 0) return Result;
  return PairOrder::CompareValues(ArgsPntr, ValuePntr, &NodePntr->value);
}

// Calls Operation.template operator()<PairOrder>() with the inline pair order
// of the block's two comparison pointers when both are functions of this
// library (which they are for every tree AVLDupAllocTree() made); any other
// pointer gets PointerPairOrder, which calls it.  One test per operation.
template <AVLDupComparisonFunctionPointer KeyCompare, typename OperationType>
inline auto DispatchOnValueOrder(AVLDupComparisonFunctionPointer ValueCompare,
                                 OperationType &Operation) {
  if (ValueCompare == CompareInt32)
    return Operation.template operator()<InlinePairOrder<KeyCompare, CompareInt32>>();
  if (ValueCompare == CompareInt64)
    return Operation.template operator()<InlinePairOrder<KeyCompare, CompareInt64>>();
  if (ValueCompare == CompareFloat)
    return Operation.template operator()<InlinePairOrder<KeyCompare, CompareFloat>>();
  if (ValueCompare == CompareDouble)
    return Operation.template operator()<InlinePairOrder<KeyCompare, CompareDouble>>();
  if (ValueCompare == CompareString)
    return Operation.template operator()<InlinePairOrder<KeyCompare, CompareString>>();
  return Operation.template operator()<PointerPairOrder>();
}

template <typename OperationType>
inline auto DispatchOnPairOrder(const NonRecursiveArgumentsStruct *ArgsPntr,
                                OperationType &&Operation) {
  const AVLDupComparisonFunctionPointer KeyCompare = ArgsPntr->keyComparisonFunctionPntr;
  const AVLDupComparisonFunctionPointer ValueCompare = ArgsPntr->valueComparisonFunctionPntr;
  if (KeyCompare == CompareInt32)
    return DispatchOnValueOrder<CompareInt32>(ValueCompare, Operation);
  if (KeyCompare == CompareInt64)
    return DispatchOnValueOrder<CompareInt64>(ValueCompare, Operation);
  if (KeyCompare == CompareFloat)
    return DispatchOnValueOrder<CompareFloat>(ValueCompare, Operation);
  if (KeyCompare == CompareDouble)
    return DispatchOnValueOrder<CompareDouble>(ValueCompare, Operation);
  if (KeyCompare == CompareString)
    return DispatchOnValueOrder<CompareString>(ValueCompare, Operation);
  return Operation.template operator()<PointerPairOrder>();
}

// ---------------------------------------------------------------------------
// The argument block.
// ---------------------------------------------------------------------------

// Fills the parts of the block every tree operation uses and sets every
// other field to zero, NULL or false.  Field by field: a memset of the whole
// block was a string instruction whose start-up cost about 10 ns on every
// add, delete and search.
inline void FillTreeArguments(NonRecursiveArgumentsPointer ArgsPntr,
                              const AVLDupTreeStruct *TreePntr) {
  const AVLDupThingUnion Zero = {};
  ArgsPntr->keyType = TreePntr->keyType;
  ArgsPntr->keyComparisonFunctionPntr = TreePntr->keyComparisonFunctionPntr;
  ArgsPntr->userKey1 = Zero;
  ArgsPntr->userKey2 = Zero;
  ArgsPntr->valueType = TreePntr->valueType;
  ArgsPntr->valueComparisonFunctionPntr = TreePntr->valueComparisonFunctionPntr;
  ArgsPntr->userValue1 = Zero;
  ArgsPntr->userValue2 = Zero;
  ArgsPntr->userValue1WasNULL = false;
  ArgsPntr->userValue2WasNULL = false;
  ArgsPntr->includeThingEqualToStart = false;
  ArgsPntr->includeThingEqualToEnd = false;
  ArgsPntr->iterationCallback = NULL;
  ArgsPntr->extraUserData = NULL;
  ArgsPntr->nodePoolPntr = NULL;
}

// A NULL string is stored as the empty string (that is what its copy is), so
// a pair to add or delete is compared in the form it is stored in: otherwise
// adding it twice would store two equal pairs, and the pair it added could
// not be deleted with the same arguments.
inline void UseStoredFormOfNullString(AVLDupThingPointer ThingPntr, type_code ThingType) {
  if (ThingType == B_STRING_TYPE && TextOfStringThing(ThingPntr) == NULL) {
    memset(ThingPntr, 0, sizeof(AVLDupThingUnion));
  }
}

// The argument block of a change (add or delete) of one pair: the tree's
// types and comparisons, the pair in its stored form, the node pool.
inline void FillPairChangeArguments(NonRecursiveArgumentsPointer ArgsPntr,
                                    AVLDupTreeStruct *TreePntr, AVLDupThingConstPointer Key,
                                    AVLDupThingConstPointer Value) {
  FillTreeArguments(ArgsPntr, TreePntr);
  ArgsPntr->userKey1 = *Key;
  ArgsPntr->userValue1 = *Value;
  UseStoredFormOfNullString(&ArgsPntr->userKey1, ArgsPntr->keyType);
  UseStoredFormOfNullString(&ArgsPntr->userValue1, ArgsPntr->valueType);
  ArgsPntr->nodePoolPntr = &TreePntr->nodePool;
}

// ---------------------------------------------------------------------------
// Heights, the rotations (AVLDupTreeInsertion.cpp) and the fix-up.
// ---------------------------------------------------------------------------

inline uint32 HeightOf(const AVLDupNodeStruct *NodePntr) {
  return NodePntr == NULL ? 0 : NodePntr->height;
}

// The heights of a node's children as balancing reads them: the node's own
// cached copies, or without the cache the children's height fields.
inline uint32 SmallerChildHeight(const AVLDupNodeStruct *NodePntr) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  return NodePntr->smallerChildHeight;
#else
  return HeightOf(NodePntr->smallerChildPntr);
#endif
}

inline uint32 LargerChildHeight(const AVLDupNodeStruct *NodePntr) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  return NodePntr->largerChildHeight;
#else
  return HeightOf(NodePntr->largerChildPntr);
#endif
}

// Record the height of a node's child in the node's cache, after the child's
// height or the link to it changed (nothing without the cache).  A height
// fits: a tree of at most 2^32 pairs is less than 48 levels high.
inline void NoteSmallerChildHeight(AVLDupNodeStruct *NodePntr, uint32 Height) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  NodePntr->smallerChildHeight = static_cast<uint16>(Height);
#else
  (void)NodePntr;
  (void)Height;
#endif
}

inline void NoteLargerChildHeight(AVLDupNodeStruct *NodePntr, uint32 Height) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  NodePntr->largerChildHeight = static_cast<uint16>(Height);
#else
  (void)NodePntr;
  (void)Height;
#endif
}

// Starts loading what balancing on the way back will read of a node that
// the descent does not enter (a child of a node on the path): without the
// cache its height on every level, with it its height, cache and child links
// when a rotation moves it.  Without the prefetch that read is a cache miss
// in a large tree.  A prefetch never faults, so a NULL node needs no test.
inline void PrefetchBalanceFieldsOf(const AVLDupNodeStruct *NodePntr) {
  const uintptr_t Address = reinterpret_cast<uintptr_t>(NodePntr);
  __builtin_prefetch(reinterpret_cast<const void *>(Address + offsetof(AVLDupNodeStruct, height)));
#if AVLDUP_CHILD_HEIGHT_CACHE
  __builtin_prefetch(
      reinterpret_cast<const void *>(Address + offsetof(AVLDupNodeStruct, smallerChildPntr)));
#endif
}

// Starts loading a node's own height and cache, which the fix-up reads when
// the descent comes back: the record is 56 bytes, so they often lie on
// another cache line than the key and links the descent reads on its way
// down (nothing without the cache, where the fix-up only stores the height).
inline void PrefetchOwnBalanceFieldsOf(const AVLDupNodeStruct *NodePntr) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  __builtin_prefetch(&NodePntr->height);
#else
  (void)NodePntr;
#endif
}

// Raises the smaller child of the node in the link (a right rotation).
void AVLDupRaiseLeftChild(AVLDupNodePointer *ParentNodePntrPntr);

// Raises the larger child of the node in the link (a left rotation).
void AVLDupRaiseRightChild(AVLDupNodePointer *ParentNodePntrPntr);

/*
 * Restores balance at the node N held in the link, given the heights of N's
 * two children.  Expects both children of N to be balanced and to carry
 * correct heights, and N's cached copies of them to be current; afterwards
 * the node in the link is balanced and every moved node has its correct
 * height and cache.  The new top's height is for the level above to copy
 * into its cache.
 *
 * Larger side two taller, C = N's larger child (the smaller side mirrors it):
 *
 *  C's larger side at least as tall: one rotation at N (after a deletion C's
 *  two sides may be equal; the single rotation is right then too).
 *
 *       N                        C
 *      / \                      / \
 *     a   C         -->        N   c
 *        / \                  / \
 *       b   c                a   b
 *
 *  C's smaller side taller (D = C's smaller child): raise D into C's place,
 *  then raise D again into N's place.
 *
 *       N                N                  D
 *      / \              / \               /   \
 *     a   C     -->    a   D      -->    N     C
 *        / \              / \           / \   / \
 *       D   d            b   C         a   b c   d
 *      / \                  / \
 *     b   c                c   d
 *
 * With the cache every height it tests is read from N or C, never from a
 * grandchild.
 */
// The two rotation cases of BalanceNodeInLink(), for a node whose children
// differ in height by 2 (AVLDupTreeInsertion.cpp).  Out of line: most levels
// of the way back only store a height, and the descents stay small enough
// for the compiler to inline a few of their levels into each other.
void AVLDupRotateIntoBalance(AVLDupNodePointer *ParentNodePntrPntr, AVLDupNodePointer NodePntr,
                             bool LargerSideIsTaller);

inline __attribute__((always_inline)) void BalanceNodeInLink(AVLDupNodePointer *ParentNodePntrPntr,
                                                             AVLDupNodePointer NodePntr,
                                                             uint32 SmallerHeight,
                                                             uint32 LargerHeight) {
  int64 Delta = (int64)SmallerHeight - (int64)LargerHeight;
  if (__builtin_expect(Delta >= -1 && Delta <= 1, 1)) {
    NodePntr->height = (SmallerHeight > LargerHeight ? SmallerHeight : LargerHeight) + 1;
  } else {
    AVLDupRotateIntoBalance(ParentNodePntrPntr, NodePntr, Delta < 0);
  }
}

// The fix-up at one link: balances the node in it (nothing for an empty
// link) by the heights its cache holds.  Inlined into every level of the
// descents: on the way back it runs on every level, and most often only
// stores a height.
inline __attribute__((always_inline)) void AVLDupFixupSubtrees(
    AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer NodePntr = *ParentNodePntrPntr;
  if (NodePntr == NULL) return;
  BalanceNodeInLink(ParentNodePntrPntr, NodePntr, SmallerChildHeight(NodePntr),
                    LargerChildHeight(NodePntr));
}

// The fix-up at the link holding NodePntr when a descent comes back from
// the child behind ChildLinkPntr (one of NodePntr's two links), whose own
// fix-up has just set its height: that height is copied into the cache and
// handed to the balancing as it is, instead of being read back from the
// cache (a store and a dependent load more on every level of the way back).
// It is read at its full width: a 16-bit read of the height just stored
// cannot take it from the store and waits for the store to complete.
// The same fix-up as AVLDupFixupSubtrees() at that link.
inline __attribute__((always_inline)) void AVLDupFixupOnTheWayBack(
    AVLDupNodePointer *ParentNodePntrPntr, AVLDupNodePointer NodePntr,
    AVLDupNodePointer *ChildLinkPntr) {
  const uint32 PathHeight = HeightOf(*ChildLinkPntr);
  if (ChildLinkPntr == &NodePntr->smallerChildPntr) {
    NoteSmallerChildHeight(NodePntr, PathHeight);
    BalanceNodeInLink(ParentNodePntrPntr, NodePntr, PathHeight, LargerChildHeight(NodePntr));
  } else {
    NoteLargerChildHeight(NodePntr, PathHeight);
    BalanceNodeInLink(ParentNodePntrPntr, NodePntr, SmallerChildHeight(NodePntr), PathHeight);
  }
}

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_PRIVATE_H
