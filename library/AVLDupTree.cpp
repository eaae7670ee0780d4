// AVLDupTree: the duplicates-tolerant AVL tree behind AVLDupTree.h.
//
// Plain procedural code with C linkage for the public functions; everything
// else is static.  The recursion never uses parent pointers: it passes the
// address of the link that holds the current node (the tree's rootPntr at the
// top, a node's smallerChildPntr or largerChildPntr below), so a rotation or
// a removal replaces the top of a subtree by storing through that address.
//
// Every heap block goes through AVLDupAllocateMemory() and
// AVLDupReleaseMemory(); the latter clears a block to zero bytes just before
// it is released.  Node records live in slots of the tree's node pool, which
// clears each one to zero bytes when it is given back.  The library keeps no
// global state (the two hooks of fault-injection builds are the one test-only
// exception).

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeLayout.h"
#include "platform/kernel/OS.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef AVL_FAULT_INJECTION
#include <atomic>

#include "library/AVLDupTreeTesting.h"
#endif

// ---------------------------------------------------------------------------
// Private records.
// ---------------------------------------------------------------------------

// One node per stored pair.  Invariants whenever no operation runs:
//  - every pair in the smaller subtree sorts before this node's pair, every
//    pair in the larger subtree after it; no two nodes hold equal pairs;
//  - height = 1 + max(height of the children), an absent child counting 0;
//  - the children's heights differ by at most 1;
//  - the node owns its key and value things (their long-string blocks).
// The application reads all five fields through its own copy of this record,
// so their order and types are fixed.
struct AVLDupNodeStruct {
  AVLDupThingUnion key;
  AVLDupThingUnion value;
  AVLDupNodeStruct *smallerChildPntr;
  AVLDupNodeStruct *largerChildPntr;
  uint32 height;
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

// True when this add is the one the hook makes lose its pair.
static bool AVLDupAddShouldBeLost() {
  return AVLDupCountdownReachesZero(&g_LostAddCountdown);
}
#endif

static void *AVLDupAllocateMemory(size_t Size) {
#ifdef AVL_FAULT_INJECTION
  if (AVLDupAllocationShouldFail()) return NULL;
#endif
  return malloc(Size);
}

// Clears the block to zero bytes, then releases it.  NULL does nothing.
static void AVLDupReleaseMemory(void *BlockPntr, size_t Size) {
  if (BlockPntr == NULL) return;
  memset(BlockPntr, 0, Size);
  free(BlockPntr);
}

// ---------------------------------------------------------------------------
// The node pool (see AVLDupNodePoolStruct).
// ---------------------------------------------------------------------------

// A node record from the pool, all zero bytes; NULL when a new slab was
// needed and could not be allocated (the pool is then as it was).
static inline AVLDupNodePointer TakeNodeSlot(AVLDupNodePoolStruct *PoolPntr) {
  AVLDupNodePointer SlotPntr = PoolPntr->freeSlotPntr;
  if (SlotPntr != NULL) {
    PoolPntr->freeSlotPntr = SlotPntr->smallerChildPntr;
    SlotPntr->smallerChildPntr = NULL;
    return SlotPntr;
  }
  if (PoolPntr->unusedSlotsInNewestSlab == 0) {
    AVLDupPoolSlabStruct *SlabPntr =
        static_cast<AVLDupPoolSlabStruct *>(AVLDupAllocateMemory(AVLDUP_POOL_SLAB_BYTES));
    if (SlabPntr == NULL) return NULL;
    SlabPntr->nextSlabPntr = PoolPntr->newestSlabPntr;
    PoolPntr->newestSlabPntr = SlabPntr;
    PoolPntr->unusedSlotsInNewestSlab = AVLDUP_POOL_SLOTS_PER_SLAB;
  }
  SlotPntr = &PoolPntr->newestSlabPntr
                  ->slots[AVLDUP_POOL_SLOTS_PER_SLAB - PoolPntr->unusedSlotsInNewestSlab];
  PoolPntr->unusedSlotsInNewestSlab--;
  memset(SlotPntr, 0, sizeof(AVLDupNodeRecord));
  return SlotPntr;
}

// Clears the node record to zero bytes and gives its slot back to the pool.
static inline void GiveBackNodeSlot(AVLDupNodePoolStruct *PoolPntr, AVLDupNodePointer SlotPntr) {
  memset(SlotPntr, 0, sizeof(AVLDupNodeRecord));
  SlotPntr->smallerChildPntr = PoolPntr->freeSlotPntr;
  PoolPntr->freeSlotPntr = SlotPntr;
}

// Clears and releases every slab.  Only when no slot is in use.
static void ReleaseNodePool(AVLDupNodePoolStruct *PoolPntr) {
  AVLDupPoolSlabStruct *SlabPntr = PoolPntr->newestSlabPntr;
  while (SlabPntr != NULL) {
    AVLDupPoolSlabStruct *NextPntr = SlabPntr->nextSlabPntr;
    AVLDupReleaseMemory(SlabPntr, AVLDUP_POOL_SLAB_BYTES);
    SlabPntr = NextPntr;
  }
  memset(PoolPntr, 0, sizeof(AVLDupNodePoolStruct));
}

// ---------------------------------------------------------------------------
// Things.
// ---------------------------------------------------------------------------

// The last byte of a thing decides the form of a string: nonzero is the heap
// form.  Read as a byte, whichever member was written last.
static bool IsLongStringThing(AVLDupThingConstPointer ThingPntr) {
  return reinterpret_cast<const unsigned char *>(ThingPntr)[AVLDUP_THING_SIZE - 1] != 0;
}

// The text of a string thing: the heap block (possibly NULL) or the inline
// characters.
static const char *TextOfStringThing(AVLDupThingConstPointer ThingPntr) {
  if (IsLongStringThing(ThingPntr)) return ThingPntr->longStringThing.stringPntr;
  return ThingPntr->shortStringThing;
}

// Makes *DestThingPntr an independent string thing holding TextPntr (NULL
// gives the empty string).  On failure (out of memory) the destination is all
// zero.  The text is read completely before the destination is written, so it
// may be the destination's own inline text.
static bool MakeStringThing(AVLDupThingPointer DestThingPntr, const char *TextPntr) {
  AVLDupThingUnion Result;
  memset(&Result, 0, sizeof(Result));
  bool Succeeded = true;
  if (TextPntr != NULL) {
    size_t Length = strlen(TextPntr);
    if (Length <= AVLDUP_MAX_INLINE_STRING_LENGTH) {
      memcpy(Result.shortStringThing, TextPntr, Length + 1);
    } else {
      char *BlockPntr = static_cast<char *>(AVLDupAllocateMemory(Length + 1));
      if (BlockPntr == NULL) {
        Succeeded = false;
      } else {
        memcpy(BlockPntr, TextPntr, Length + 1);
        Result.longStringThing.stringPntr = BlockPntr;
        Result.longStringThing.isLongString = 1;
      }
    }
  }
  *DestThingPntr = Result;
  return Succeeded;
}

// Releases the heap block of a long-form string thing (nothing otherwise);
// the thing itself is not cleared.
static void ReleaseStringBlock(AVLDupThingPointer ThingPntr) {
  if (!IsLongStringThing(ThingPntr)) return;
  char *BlockPntr = ThingPntr->longStringThing.stringPntr;
  if (BlockPntr != NULL) AVLDupReleaseMemory(BlockPntr, strlen(BlockPntr) + 1);
}

extern "C" bool AVLDupCopyThingArray(AVLDupThingPointer DestThingPntr,
                                     AVLDupThingConstPointer SourceThingPntr, type_code ThingType,
                                     int NumberOfThings) {
  if (DestThingPntr == NULL || SourceThingPntr == NULL || NumberOfThings <= 0) return true;
  if (ThingType != B_STRING_TYPE) {
    memcpy(DestThingPntr, SourceThingPntr, sizeof(AVLDupThingUnion) * (size_t)NumberOfThings);
    return true;
  }
  for (int i = 0; i < NumberOfThings; i++) {
    if (!MakeStringThing(&DestThingPntr[i], TextOfStringThing(&SourceThingPntr[i]))) {
      // Element i is all zero already; undo the copies made before it.
      for (int j = i - 1; j >= 0; j--) {
        ReleaseStringBlock(&DestThingPntr[j]);
        memset(&DestThingPntr[j], 0, sizeof(AVLDupThingUnion));
      }
      return false;
    }
  }
  return true;
}

extern "C" void AVLDupFreeThingArray(AVLDupThingPointer ThingPntr, type_code ThingType,
                                     int NumberOfThings) {
  if (ThingPntr == NULL || NumberOfThings <= 0) return;
  if (ThingType == B_STRING_TYPE) {
    for (int i = 0; i < NumberOfThings; i++) ReleaseStringBlock(&ThingPntr[i]);
  }
  memset(ThingPntr, 0, sizeof(AVLDupThingUnion) * (size_t)NumberOfThings);
}

// The decimal integer at the start of the text, saturated to [Minimum,
// Maximum]; 0 when the text does not begin with a number.
static long long ParseSaturatedInteger(const char *StringPntr, long long Minimum,
                                       long long Maximum) {
  long long Number = strtoll(StringPntr, NULL, 10);  // saturates to LLONG_MIN / LLONG_MAX
  if (Number < Minimum) return Minimum;
  if (Number > Maximum) return Maximum;
  return Number;
}

extern "C" bool AVLDupConvertStringToThing(const char *StringPntr, AVLDupThingPointer ThingPntr,
                                           type_code ThingType) {
  if (ThingPntr == NULL) return false;
  if (ThingType == B_STRING_TYPE) return MakeStringThing(ThingPntr, StringPntr);
  if (StringPntr == NULL) return false;
  switch (ThingType) {
    case B_INT32_TYPE:
      ThingPntr->int32Thing =
          static_cast<int32>(ParseSaturatedInteger(StringPntr, INT32_MIN, INT32_MAX));
      return true;
    case B_INT64_TYPE:
      ThingPntr->int64Thing =
          static_cast<int64>(ParseSaturatedInteger(StringPntr, INT64_MIN, INT64_MAX));
      return true;
    case B_FLOAT_TYPE:
      ThingPntr->floatThing = strtof(StringPntr, NULL);
      return true;
    case B_DOUBLE_TYPE:
      ThingPntr->doubleThing = strtod(StringPntr, NULL);
      return true;
    default:
      return false;
  }
}

// Writes the text of a string thing, shortened with "..." when it does not
// fit.  StringSize is at least 4.
static void WriteStringThingText(AVLDupThingConstPointer ThingPntr, char *StringPntr,
                                 int StringSize) {
  const char *TextPntr = TextOfStringThing(ThingPntr);
  if (TextPntr == NULL) TextPntr = "";
  size_t Length = strlen(TextPntr);
  if (Length < (size_t)StringSize) {
    memcpy(StringPntr, TextPntr, Length + 1);
  } else {
    size_t Kept = (size_t)StringSize - 4;
    memcpy(StringPntr, TextPntr, Kept);
    memcpy(StringPntr + Kept, "...", 4);
  }
}

extern "C" bool AVLDupConvertThingToString(AVLDupThingConstPointer ThingPntr, type_code ThingType,
                                           char *StringPntr, int StringSize) {
  if (ThingPntr == NULL || StringPntr == NULL) return false;
  switch (ThingType) {
    case B_INT32_TYPE:
      if (StringSize < 12) return false;
      snprintf(StringPntr, (size_t)StringSize, "%" PRId32, ThingPntr->int32Thing);
      return true;
    case B_INT64_TYPE:
      if (StringSize < 24) return false;
      snprintf(StringPntr, (size_t)StringSize, "%" PRId64, ThingPntr->int64Thing);
      return true;
    case B_FLOAT_TYPE:
      if (StringSize < 24) return false;
      snprintf(StringPntr, (size_t)StringSize, "%g", static_cast<double>(ThingPntr->floatThing));
      return true;
    case B_DOUBLE_TYPE:
      if (StringSize < 24) return false;
      snprintf(StringPntr, (size_t)StringSize, "%g", ThingPntr->doubleThing);
      return true;
    case B_STRING_TYPE:
      if (StringSize < 4) return false;
      WriteStringThingText(ThingPntr, StringPntr, StringSize);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Comparisons: negative, zero or positive as A sorts before, with or after B.
// ---------------------------------------------------------------------------

static int CompareInt32(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return (A->int32Thing > B->int32Thing) - (A->int32Thing < B->int32Thing);
}

static int CompareInt64(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return (A->int64Thing > B->int64Thing) - (A->int64Thing < B->int64Thing);
}

// A total order for the search tree: numbers in numeric order (+0 equal to
// -0), then every NaN, all NaNs equal to each other.  A NaN equal to
// everything would make the order inconsistent and lose pairs.
static int CompareFloatingValues(double A, double B) {
  bool ANotANumber = std::isnan(A);
  bool BNotANumber = std::isnan(B);
  if (ANotANumber || BNotANumber) return (int)ANotANumber - (int)BNotANumber;
  return (A > B) - (A < B);
}

static int CompareFloat(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return CompareFloatingValues(A->floatThing, B->floatThing);
}

static int CompareDouble(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return CompareFloatingValues(A->doubleThing, B->doubleThing);
}

// Byte-wise order; the NULL string sorts before every string.
static int CompareString(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  const char *ATextPntr = TextOfStringThing(A);
  const char *BTextPntr = TextOfStringThing(B);
  if (ATextPntr == NULL || BTextPntr == NULL) return (BTextPntr == NULL) - (ATextPntr == NULL);
  return strcmp(ATextPntr, BTextPntr);
}

static AVLDupComparisonFunctionPointer GetComparisonFunctionForType(type_code KeyType) {
  switch (KeyType) {
    case B_INT32_TYPE:
      return CompareInt32;
    case B_INT64_TYPE:
      return CompareInt64;
    case B_FLOAT_TYPE:
      return CompareFloat;
    case B_DOUBLE_TYPE:
      return CompareDouble;
    case B_STRING_TYPE:
      return CompareString;
    default:
      return NULL;
  }
}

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
static inline int ComparePairWithNode(const NonRecursiveArgumentsStruct *ArgsPntr,
                                      AVLDupThingConstPointer KeyPntr,
                                      AVLDupThingConstPointer ValuePntr,
                                      const AVLDupNodeStruct *NodePntr) {
  int Result = PairOrder::CompareKeys(ArgsPntr, KeyPntr, &NodePntr->key);
  if (Result != 0) return Result;
  return PairOrder::CompareValues(ArgsPntr, ValuePntr, &NodePntr->value);
}

// Calls Operation.template operator()<PairOrder>() with the inline pair order
// of the block's two comparison pointers when both are functions of this
// file (which they are for every tree AVLDupAllocTree() made); any other
// pointer gets PointerPairOrder, which calls it.  One test per operation.
template <AVLDupComparisonFunctionPointer KeyCompare, typename OperationType>
static inline auto DispatchOnValueOrder(AVLDupComparisonFunctionPointer ValueCompare,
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
static inline auto DispatchOnPairOrder(const NonRecursiveArgumentsStruct *ArgsPntr,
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
// The access lock.  A reader takes 1 unit, a writer all
// maxSimultaneousReaders units, each in one acquisition.  The id and unit
// count are read before waiting: once AVLDupFreeTree() has deleted the
// semaphore, a waiter's acquisition fails and it must not touch the record,
// which is gone.
// ---------------------------------------------------------------------------

struct TreeLockRecord {
  sem_id semaphoreID;  // negative: the tree has no lock
  int32 units;
};

static bool AcquireTreeLock(const AVLDupTreeStruct *TreePntr, bool AsWriter,
                            TreeLockRecord *LockPntr) {
  LockPntr->semaphoreID = TreePntr->accessSemaphoreID;
  LockPntr->units = AsWriter ? static_cast<int32>(TreePntr->maxSimultaneousReaders) : 1;
  if (LockPntr->semaphoreID < 0) return true;
  return acquire_sem_etc(LockPntr->semaphoreID, LockPntr->units, 0, 0) >= 0;
}

static void ReleaseTreeLock(const TreeLockRecord *LockPntr) {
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
  AVLDupFreeThingArray(&CurrentNode->key, TreePntr->keyType, 1);
  AVLDupFreeThingArray(&CurrentNode->value, TreePntr->valueType, 1);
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

// ---------------------------------------------------------------------------
// Heights and rotations.
// ---------------------------------------------------------------------------

static uint32 HeightOf(const AVLDupNodeStruct *NodePntr) {
  return NodePntr == NULL ? 0 : NodePntr->height;
}

// Starts loading the height of a node that a fix-up on the way back will
// read: the child of a node on the path that the descent does not enter.
// Without it that read is a cache miss on every level of a large tree.  A
// prefetch never faults, so a NULL node needs no test.
static inline void PrefetchHeightOf(const AVLDupNodeStruct *NodePntr) {
  __builtin_prefetch(reinterpret_cast<const void *>(reinterpret_cast<uintptr_t>(NodePntr) +
                                                    offsetof(AVLDupNodeStruct, height)));
}

static void AVLDupRecalculateNodeHeight(AVLDupNodePointer CurrentNode) {
  uint32 SmallerHeight = HeightOf(CurrentNode->smallerChildPntr);
  uint32 LargerHeight = HeightOf(CurrentNode->largerChildPntr);
  CurrentNode->height = (SmallerHeight > LargerHeight ? SmallerHeight : LargerHeight) + 1;
}

/*
 * Raises the smaller child N1 of the node N2 held in the link (a right
 * rotation).  N1 sorts before N2; a, b, c are subtrees:
 *
 *            N2                 N1
 *           /  \               /  \
 *         N1    c     -->     a    N2
 *        /  \                     /  \
 *       a    b                   b    c
 *
 * Nothing happens when N2 or N1 is absent.
 */
static void AVLDupRaiseLeftChild(AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer N2 = *ParentNodePntrPntr;
  if (N2 == NULL) return;
  AVLDupNodePointer N1 = N2->smallerChildPntr;
  if (N1 == NULL) return;
  *ParentNodePntrPntr = N1;
  N2->smallerChildPntr = N1->largerChildPntr;
  N1->largerChildPntr = N2;
  AVLDupRecalculateNodeHeight(N2);
  AVLDupRecalculateNodeHeight(N1);
}

/*
 * Raises the larger child N2 of the node N1 held in the link (a left
 * rotation), the mirror image:
 *
 *         N1                      N2
 *        /  \                    /  \
 *       a    N2       -->      N1    c
 *           /  \              /  \
 *          b    c            a    b
 *
 * Nothing happens when N1 or N2 is absent.
 */
static void AVLDupRaiseRightChild(AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer N1 = *ParentNodePntrPntr;
  if (N1 == NULL) return;
  AVLDupNodePointer N2 = N1->largerChildPntr;
  if (N2 == NULL) return;
  *ParentNodePntrPntr = N2;
  N1->largerChildPntr = N2->smallerChildPntr;
  N2->smallerChildPntr = N1;
  AVLDupRecalculateNodeHeight(N1);
  AVLDupRecalculateNodeHeight(N2);
}

/*
 * Restores balance at the node N held in the link.  Expects both children of
 * N to be balanced and to carry correct heights; afterwards the node in the
 * link is balanced and every moved node has its correct height.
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
 */
// Inlined into every level of the descents: on the way back it runs on every
// level, and most often only stores a height.
static inline __attribute__((always_inline)) void AVLDupFixupSubtrees(
    AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer NodePntr = *ParentNodePntrPntr;
  if (NodePntr == NULL) return;
  uint32 SmallerHeight = HeightOf(NodePntr->smallerChildPntr);
  uint32 LargerHeight = HeightOf(NodePntr->largerChildPntr);
  int64 Delta = (int64)SmallerHeight - (int64)LargerHeight;
  if (Delta <= -2) {
    AVLDupNodePointer ChildPntr = NodePntr->largerChildPntr;
    if (HeightOf(ChildPntr->smallerChildPntr) > HeightOf(ChildPntr->largerChildPntr)) {
      AVLDupRaiseLeftChild(&NodePntr->largerChildPntr);
    }
    AVLDupRaiseRightChild(ParentNodePntrPntr);
  } else if (Delta >= 2) {
    AVLDupNodePointer ChildPntr = NodePntr->smallerChildPntr;
    if (HeightOf(ChildPntr->largerChildPntr) > HeightOf(ChildPntr->smallerChildPntr)) {
      AVLDupRaiseRightChild(&NodePntr->smallerChildPntr);
    }
    AVLDupRaiseLeftChild(ParentNodePntrPntr);
  } else {
    NodePntr->height = (SmallerHeight > LargerHeight ? SmallerHeight : LargerHeight) + 1;
  }
}

// ---------------------------------------------------------------------------
// Insertion.
// ---------------------------------------------------------------------------

// Copies a caller's thing into a node: numeric things own nothing, so their
// bytes are the copy; strings get their own heap block when long.
static inline bool CopyThingIntoNode(AVLDupThingPointer DestThingPntr,
                                     AVLDupThingConstPointer SourceThingPntr, type_code ThingType) {
  if (ThingType != B_STRING_TYPE) {
    *DestThingPntr = *SourceThingPntr;
    return true;
  }
  return AVLDupCopyThingArray(DestThingPntr, SourceThingPntr, ThingType, 1);
}

// Makes a leaf holding deep copies of the block's key and value and stores
// it in the empty link.  On failure nothing is linked and nothing leaks.
static RecursiveAddNodeReturnCodesEnum MakeNewNode(NonRecursiveArgumentsPointer ArgsPntr,
                                                   AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = TakeNodeSlot(ArgsPntr->nodePoolPntr);  // all zero: no children
  if (NodePntr == NULL) return RAN_OUT_OF_MEMORY;
  if (!CopyThingIntoNode(&NodePntr->key, &ArgsPntr->userKey1, ArgsPntr->keyType)) {
    GiveBackNodeSlot(ArgsPntr->nodePoolPntr, NodePntr);
    return RAN_OUT_OF_MEMORY;
  }
  if (!CopyThingIntoNode(&NodePntr->value, &ArgsPntr->userValue1, ArgsPntr->valueType)) {
    AVLDupFreeThingArray(&NodePntr->key, ArgsPntr->keyType, 1);
    GiveBackNodeSlot(ArgsPntr->nodePoolPntr, NodePntr);
    return RAN_OUT_OF_MEMORY;
  }
  NodePntr->height = 1;
  *ParentsChildPntrPntr = NodePntr;
  return RAN_ADDED_A_NODE;
}

// Inserts the block's pair below the link.  After a successful insertion
// every link on the path back to the top is fixed up, bottom first; nothing
// is fixed up (nor changed) when the pair is a duplicate or memory ran out.
template <typename PairOrder>
static RecursiveAddNodeReturnCodesEnum AVLDupRecursiveAddNode(
    NonRecursiveArgumentsPointer ArgsPntr, AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = *ParentsChildPntrPntr;
  if (NodePntr == NULL) return MakeNewNode(ArgsPntr, ParentsChildPntrPntr);
  int Comparison = ComparePairWithNode<PairOrder>(ArgsPntr, &ArgsPntr->userKey1,
                                                  &ArgsPntr->userValue1, NodePntr);
  if (Comparison == 0) return RAN_ALREADY_IN_TREE;
  PrefetchHeightOf(Comparison < 0 ? NodePntr->largerChildPntr : NodePntr->smallerChildPntr);
  RecursiveAddNodeReturnCodesEnum Result = AVLDupRecursiveAddNode<PairOrder>(
      ArgsPntr, Comparison < 0 ? &NodePntr->smallerChildPntr : &NodePntr->largerChildPntr);
  if (Result != RAN_ADDED_A_NODE) return Result;
  AVLDupFixupSubtrees(ParentsChildPntrPntr);
  return RAN_ADDED_A_NODE;
}

// Fills the parts of the block every tree operation uses and sets every
// other field to zero, NULL or false.  Field by field: a memset of the whole
// block was a string instruction whose start-up cost about 10 ns on every
// add, delete and search.
static inline void FillTreeArguments(NonRecursiveArgumentsPointer ArgsPntr,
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
static void UseStoredFormOfNullString(AVLDupThingPointer ThingPntr, type_code ThingType) {
  if (ThingType == B_STRING_TYPE && TextOfStringThing(ThingPntr) == NULL) {
    memset(ThingPntr, 0, sizeof(AVLDupThingUnion));
  }
}

extern "C" bool AVLDupAdd(AVLDupTreePointer TreePntr, AVLDupThingConstPointer Key,
                          AVLDupThingConstPointer Value) {
  if (TreePntr == NULL || Key == NULL || Value == NULL) return false;
#ifdef AVL_FAULT_INJECTION
  if (AVLDupAddShouldBeLost()) return true;
#endif
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, true, &Lock)) return false;
  NonRecursiveArgumentsStruct Arguments;
  FillTreeArguments(&Arguments, TreePntr);
  Arguments.userKey1 = *Key;
  Arguments.userValue1 = *Value;
  UseStoredFormOfNullString(&Arguments.userKey1, Arguments.keyType);
  UseStoredFormOfNullString(&Arguments.userValue1, Arguments.valueType);
  Arguments.nodePoolPntr = &TreePntr->nodePool;
  RecursiveAddNodeReturnCodesEnum Result =
      DispatchOnPairOrder(&Arguments, [&]<typename PairOrder>() {
        return AVLDupRecursiveAddNode<PairOrder>(&Arguments, &TreePntr->rootPntr);
      });
  if (Result == RAN_ADDED_A_NODE) TreePntr->count++;
  // A failed first add may have left a slab behind: an empty tree holds none.
  if (TreePntr->count == 0) ReleaseNodePool(&TreePntr->nodePool);
  ReleaseTreeLock(&Lock);
  return Result != RAN_OUT_OF_MEMORY;
}

// ---------------------------------------------------------------------------
// Deletion.
// ---------------------------------------------------------------------------

// Unlinks and returns the first node (in order) of the non-empty subtree in
// the link, fixing up every link on the way back.  The returned node's
// children are both NULL and its height is stale; the caller relinks it and
// fixes it up.
static AVLDupNodePointer AVLDupRecursiveRipOutSuccessor(AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = *ParentsChildPntrPntr;
  if (NodePntr->smallerChildPntr != NULL) {
    PrefetchHeightOf(NodePntr->largerChildPntr);
    AVLDupNodePointer FirstPntr = AVLDupRecursiveRipOutSuccessor(&NodePntr->smallerChildPntr);
    AVLDupFixupSubtrees(ParentsChildPntrPntr);
    return FirstPntr;
  }
  *ParentsChildPntrPntr = NodePntr->largerChildPntr;
  NodePntr->largerChildPntr = NULL;
  return NodePntr;
}

/*
 * Unlinks the node in the link, putting in its place its only child or, with
 * two children, its in-order successor's record (relinked, not copied: every
 * other pair stays in its own node).  Then releases the node and its things.
 *
 *        N                    S
 *       / \                  / \
 *      a   b      -->       a   b'     (b' = b without S, fixed up)
 *         /
 *       ...
 *       /
 *      S
 *       \
 *        s                  (s takes S's old place)
 */
static void RemoveNodeAtLink(NonRecursiveArgumentsPointer ArgsPntr,
                             AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = *ParentsChildPntrPntr;
  if (NodePntr->largerChildPntr == NULL) {
    *ParentsChildPntrPntr = NodePntr->smallerChildPntr;
  } else if (NodePntr->smallerChildPntr == NULL) {
    *ParentsChildPntrPntr = NodePntr->largerChildPntr;
  } else {
    AVLDupNodePointer SuccessorPntr = AVLDupRecursiveRipOutSuccessor(&NodePntr->largerChildPntr);
    SuccessorPntr->smallerChildPntr = NodePntr->smallerChildPntr;
    SuccessorPntr->largerChildPntr = NodePntr->largerChildPntr;
    *ParentsChildPntrPntr = SuccessorPntr;
  }
  AVLDupFreeThingArray(&NodePntr->key, ArgsPntr->keyType, 1);
  AVLDupFreeThingArray(&NodePntr->value, ArgsPntr->valueType, 1);
  GiveBackNodeSlot(ArgsPntr->nodePoolPntr, NodePntr);
}

// Finds the block's pair below the link and removes it; true when found.
// Every non-empty link on the search path is fixed up on the way back (when
// the pair is absent that only recomputes unchanged heights).
template <typename PairOrder>
static bool AVLDupRecursiveDeleteNodeFindIt(NonRecursiveArgumentsPointer ArgsPntr,
                                            AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = *ParentsChildPntrPntr;
  if (NodePntr == NULL) return false;
  int Comparison = ComparePairWithNode<PairOrder>(ArgsPntr, &ArgsPntr->userKey1,
                                                  &ArgsPntr->userValue1, NodePntr);
  bool Found;
  if (Comparison < 0) {
    PrefetchHeightOf(NodePntr->largerChildPntr);
    Found = AVLDupRecursiveDeleteNodeFindIt<PairOrder>(ArgsPntr, &NodePntr->smallerChildPntr);
  } else if (Comparison > 0) {
    PrefetchHeightOf(NodePntr->smallerChildPntr);
    Found = AVLDupRecursiveDeleteNodeFindIt<PairOrder>(ArgsPntr, &NodePntr->largerChildPntr);
  } else {
    // The node's place is fixed up with its smaller child beside the
    // successor (or the child) that takes it.
    PrefetchHeightOf(NodePntr->smallerChildPntr);
    RemoveNodeAtLink(ArgsPntr, ParentsChildPntrPntr);
    Found = true;
  }
  AVLDupFixupSubtrees(ParentsChildPntrPntr);
  return Found;
}

extern "C" bool AVLDupDelete(AVLDupTreePointer TreePntr, AVLDupThingConstPointer Key,
                             AVLDupThingConstPointer Value) {
  if (TreePntr == NULL || Key == NULL || Value == NULL) return false;
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, true, &Lock)) return false;
  NonRecursiveArgumentsStruct Arguments;
  FillTreeArguments(&Arguments, TreePntr);
  Arguments.userKey1 = *Key;
  Arguments.userValue1 = *Value;
  UseStoredFormOfNullString(&Arguments.userKey1, Arguments.keyType);
  UseStoredFormOfNullString(&Arguments.userValue1, Arguments.valueType);
  Arguments.nodePoolPntr = &TreePntr->nodePool;
  bool Found = DispatchOnPairOrder(&Arguments, [&]<typename PairOrder>() {
    return AVLDupRecursiveDeleteNodeFindIt<PairOrder>(&Arguments, &TreePntr->rootPntr);
  });
  if (Found) TreePntr->count--;
  if (TreePntr->count == 0) ReleaseNodePool(&TreePntr->nodePool);
  ReleaseTreeLock(&Lock);
  return Found;
}

// ---------------------------------------------------------------------------
// Iteration.
// ---------------------------------------------------------------------------

// In-order walk of a whole (non-empty) subtree with no comparisons; false as
// soon as the callback says stop.
static bool AVLDupRecursiveSimpleIterate(NonRecursiveArgumentsPointer ArgsPntr,
                                         AVLDupNodePointer CurrentNode) {
  if (CurrentNode->smallerChildPntr != NULL &&
      !AVLDupRecursiveSimpleIterate(ArgsPntr, CurrentNode->smallerChildPntr)) {
    return false;
  }
  if (!ArgsPntr->iterationCallback(&CurrentNode->key, &CurrentNode->value,
                                   ArgsPntr->extraUserData)) {
    return false;
  }
  if (CurrentNode->largerChildPntr != NULL &&
      !AVLDupRecursiveSimpleIterate(ArgsPntr, CurrentNode->largerChildPntr)) {
    return false;
  }
  return true;
}

// Where the range's start lies against the node: negative before it, zero at
// it, positive after it.  A start given as a key alone lies before every pair
// with that key.
template <typename PairOrder>
static inline int CompareStartWithNode(const NonRecursiveArgumentsStruct *ArgsPntr,
                                       const AVLDupNodeStruct *NodePntr) {
  int Result = PairOrder::CompareKeys(ArgsPntr, &ArgsPntr->userKey1, &NodePntr->key);
  if (Result != 0) return Result;
  if (ArgsPntr->userValue1WasNULL) return -1;
  return PairOrder::CompareValues(ArgsPntr, &ArgsPntr->userValue1, &NodePntr->value);
}

// Where the range's end lies against the node; an end given as a key alone
// lies after every pair with that key.
template <typename PairOrder>
static inline int CompareEndWithNode(const NonRecursiveArgumentsStruct *ArgsPntr,
                                     const AVLDupNodeStruct *NodePntr) {
  int Result = PairOrder::CompareKeys(ArgsPntr, &ArgsPntr->userKey2, &NodePntr->key);
  if (Result != 0) return Result;
  if (ArgsPntr->userValue2WasNULL) return +1;
  return PairOrder::CompareValues(ArgsPntr, &ArgsPntr->userValue2, &NodePntr->value);
}

// In-order walk of the part of the subtree inside the range.  A bound is
// tested only while it can still cut something off: once a subtree lies
// wholly on the inner side of a bound, that bound is no longer compared, and
// a subtree inside both bounds is walked with no comparison at all.
template <typename PairOrder>
static bool AVLDupRecursiveRangeIterate(NonRecursiveArgumentsPointer ArgsPntr,
                                        AVLDupNodePointer CurrentNode, bool TestLowerBound,
                                        bool TestUpperBound) {
  if (CurrentNode == NULL) return true;
  if (!TestLowerBound && !TestUpperBound)
    return AVLDupRecursiveSimpleIterate(ArgsPntr, CurrentNode);
  int Lower = TestLowerBound ? CompareStartWithNode<PairOrder>(ArgsPntr, CurrentNode) : -1;
  int Upper = TestUpperBound ? CompareEndWithNode<PairOrder>(ArgsPntr, CurrentNode) : +1;

  // The smaller subtree lies before this node: it matters only when the
  // start lies before the node, and it needs the end tested only when the
  // end lies before the node too.
  if (Lower < 0 &&
      !AVLDupRecursiveRangeIterate<PairOrder>(ArgsPntr, CurrentNode->smallerChildPntr,
                                              TestLowerBound, TestUpperBound && Upper < 0)) {
    return false;
  }
  bool AfterStart = Lower < 0 || (Lower == 0 && ArgsPntr->includeThingEqualToStart);
  bool BeforeEnd = Upper > 0 || (Upper == 0 && ArgsPntr->includeThingEqualToEnd);
  if (AfterStart && BeforeEnd &&
      !ArgsPntr->iterationCallback(&CurrentNode->key, &CurrentNode->value,
                                   ArgsPntr->extraUserData)) {
    return false;
  }
  // The mirror image for the larger subtree.
  if (Upper > 0 &&
      !AVLDupRecursiveRangeIterate<PairOrder>(ArgsPntr, CurrentNode->largerChildPntr,
                                              TestLowerBound && Lower > 0, TestUpperBound)) {
    return false;
  }
  return true;
}

// The exact lookup: an inclusive range whose two ends are the same pair
// holds at most that one pair.  The range walk would descend along the one
// path toward it (both ends lie on the same side of every node) and report
// only a node equal to it; this loop does the same with one comparison of
// the pair per level, and calls back at most once.
template <typename PairOrder>
static bool AVLDupFindExactPair(NonRecursiveArgumentsPointer ArgsPntr,
                                AVLDupNodePointer CurrentNode) {
  while (CurrentNode != NULL) {
    int Comparison = ComparePairWithNode<PairOrder>(ArgsPntr, &ArgsPntr->userKey1,
                                                    &ArgsPntr->userValue1, CurrentNode);
    if (Comparison == 0) {
      return ArgsPntr->iterationCallback(&CurrentNode->key, &CurrentNode->value,
                                         ArgsPntr->extraUserData);
    }
    CurrentNode = Comparison < 0 ? CurrentNode->smallerChildPntr : CurrentNode->largerChildPntr;
  }
  return true;
}

// True when the block's range is [pair, pair] with both ends included.
template <typename PairOrder>
static bool RangeIsOneExactPair(const NonRecursiveArgumentsStruct *ArgsPntr, bool TestLowerBound,
                                bool TestUpperBound) {
  return TestLowerBound && TestUpperBound && !ArgsPntr->userValue1WasNULL &&
         !ArgsPntr->userValue2WasNULL && ArgsPntr->includeThingEqualToStart &&
         ArgsPntr->includeThingEqualToEnd &&
         PairOrder::CompareKeys(ArgsPntr, &ArgsPntr->userKey1, &ArgsPntr->userKey2) == 0 &&
         PairOrder::CompareValues(ArgsPntr, &ArgsPntr->userValue1, &ArgsPntr->userValue2) == 0;
}

extern "C" bool AVLDupIterate(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                              AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                              AVLDupThingConstPointer EndKeyPntr,
                              AVLDupThingConstPointer EndValuePntr, bool IncludeThingEqualToEnd,
                              AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
                              void *ExtraUserData) {
  if (TreePntr == NULL || CallbackFunctionPntr == NULL) return false;
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, false, &Lock)) return false;
  NonRecursiveArgumentsStruct Arguments;
  FillTreeArguments(&Arguments, TreePntr);
  Arguments.includeThingEqualToStart = IncludeThingEqualToStart;
  Arguments.includeThingEqualToEnd = IncludeThingEqualToEnd;
  Arguments.iterationCallback = CallbackFunctionPntr;
  Arguments.extraUserData = ExtraUserData;
  if (StartKeyPntr != NULL) {
    Arguments.userKey1 = *StartKeyPntr;
    Arguments.userValue1WasNULL = StartValuePntr == NULL;
    if (StartValuePntr != NULL) Arguments.userValue1 = *StartValuePntr;
  }
  if (EndKeyPntr != NULL) {
    Arguments.userKey2 = *EndKeyPntr;
    Arguments.userValue2WasNULL = EndValuePntr == NULL;
    if (EndValuePntr != NULL) Arguments.userValue2 = *EndValuePntr;
  }
  const bool TestLowerBound = StartKeyPntr != NULL, TestUpperBound = EndKeyPntr != NULL;
  bool Result = DispatchOnPairOrder(&Arguments, [&]<typename PairOrder>() {
    if (RangeIsOneExactPair<PairOrder>(&Arguments, TestLowerBound, TestUpperBound)) {
      return AVLDupFindExactPair<PairOrder>(&Arguments, TreePntr->rootPntr);
    }
    return AVLDupRecursiveRangeIterate<PairOrder>(&Arguments, TreePntr->rootPntr, TestLowerBound,
                                                  TestUpperBound);
  });
  ReleaseTreeLock(&Lock);
  return Result;
}
