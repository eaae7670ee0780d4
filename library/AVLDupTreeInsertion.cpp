// Insertion: adding a pair by a recursive descent that fixes up every level
// on the way back (the fix-up and its rotations are in AVLDupTreeBalance.h).

#include "library/AVLDupTreeArguments.h"
#include "library/AVLDupTreeBalance.h"
#include "library/AVLDupTreeLock.h"
#include "library/AVLDupTreeMemory.h"
#include "library/AVLDupTreePairOrder.h"
#include "library/AVLDupTreePool.h"
#include "library/AVLDupTreeRecords.h"
#include "library/AVLDupTreeThings.h"

// What the recursive insertion reports: one of these codes, or when a new
// node was linked in, the height of the subtree in the link after it (at
// least RAN_ADDED_A_LEAF), which the level above balances with straight from
// the register it comes back in.
enum RecursiveAddNodeReturnCodesEnum {
  RAN_OUT_OF_MEMORY = -1,   // a node or long-string copy failed; tree unchanged
  RAN_ALREADY_IN_TREE = 0,  // an equal pair is stored; tree unchanged
  RAN_ADDED_A_LEAF = 1      // the new node itself is in the link: height 1
};
typedef int32 RecursiveAddNodeResult;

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
static RecursiveAddNodeResult MakeNewNode(NonRecursiveArgumentsPointer ArgsPntr,
                                          AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = TakeNodeSlot(ArgsPntr->nodePoolPntr);  // all zero: no children
  if (NodePntr == NULL) return RAN_OUT_OF_MEMORY;
  if (!CopyThingIntoNode(&NodePntr->key, &ArgsPntr->userKey1, ArgsPntr->keyType)) {
    GiveBackNodeSlot(ArgsPntr->nodePoolPntr, NodePntr);
    return RAN_OUT_OF_MEMORY;
  }
  if (!CopyThingIntoNode(&NodePntr->value, &ArgsPntr->userValue1, ArgsPntr->valueType)) {
    FreeThingArray(&NodePntr->key, ArgsPntr->keyType, 1);
    GiveBackNodeSlot(ArgsPntr->nodePoolPntr, NodePntr);
    return RAN_OUT_OF_MEMORY;
  }
  NodePntr->height = 1;
  *ParentsChildPntrPntr = NodePntr;
  return RAN_ADDED_A_LEAF;
}

// Inserts the block's pair below the link.  After a successful insertion
// every link on the path back to the top is fixed up, bottom first; nothing
// is fixed up (nor changed) when the pair is a duplicate or memory ran out.
template <typename PairOrder>
static RecursiveAddNodeResult AVLDupRecursiveAddNode(NonRecursiveArgumentsPointer ArgsPntr,
                                                     AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = *ParentsChildPntrPntr;
  if (NodePntr == NULL) return MakeNewNode(ArgsPntr, ParentsChildPntrPntr);
  PrefetchOwnBalanceFieldsOf(NodePntr);
  PrefetchBothChildrenOf(NodePntr);
  int Comparison = ComparePairWithNode<PairOrder>(ArgsPntr, &ArgsPntr->userKey1,
                                                  &ArgsPntr->userValue1, NodePntr);
  if (Comparison == 0) return RAN_ALREADY_IN_TREE;
#if !AVLDUP_CHILD_HEIGHT_CACHE
  // With the cache the fix-up reads nothing of the child not entered: the
  // taller side a rotation reads is the one the pair went down.
  PrefetchBalanceFieldsOf(Comparison < 0 ? NodePntr->largerChildPntr : NodePntr->smallerChildPntr);
#endif
  // One recursive call site, and the rotations out of line: small enough for
  // the compiler to inline a few levels of the recursion into each other,
  // which saves most calls and returns of a descent.
  AVLDupNodePointer *ChildLinkPntr =
      Comparison < 0 ? &NodePntr->smallerChildPntr : &NodePntr->largerChildPntr;
  const RecursiveAddNodeResult Result = AVLDupRecursiveAddNode<PairOrder>(ArgsPntr, ChildLinkPntr);
  if (Result <= RAN_ALREADY_IN_TREE) return Result;
  return static_cast<RecursiveAddNodeResult>(AVLDupFixupWithPathHeight(
      ParentsChildPntrPntr, NodePntr, ChildLinkPntr, static_cast<uint32>(Result)));
}

// Adds the pair as a writer: the descent's result in *ResultPntr (a new
// pair's path height, at least RAN_ADDED_A_LEAF); false when the lock cannot
// be taken.
static inline bool AddPairAsWriter(AVLDupTreePointer TreePntr, AVLDupThingConstPointer Key,
                                   AVLDupThingConstPointer Value,
                                   RecursiveAddNodeResult *ResultPntr) {
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, true, &Lock)) return false;
  NonRecursiveArgumentsStruct Arguments;
  FillPairChangeArguments(&Arguments, TreePntr, Key, Value);
  *ResultPntr = DispatchOnPairOrder(&Arguments, [&]<typename PairOrder>() {
    return AVLDupRecursiveAddNode<PairOrder>(&Arguments, &TreePntr->rootPntr);
  });
  if (*ResultPntr >= RAN_ADDED_A_LEAF) StoreTreeCount(TreePntr, TreeCountOf(TreePntr) + 1);
  // A failed first add may have left a slab behind: an empty tree holds none.
  if (TreeCountOf(TreePntr) == 0) ReleaseNodePool(&TreePntr->nodePool);
  ReleaseTreeLock(&Lock);
  return true;
}

extern "C" bool AVLDupAdd(AVLDupTreePointer TreePntr, AVLDupThingConstPointer Key,
                          AVLDupThingConstPointer Value) {
  if (TreePntr == NULL || Key == NULL || Value == NULL) return false;
#ifdef AVL_FAULT_INJECTION
  if (AVLDupAddShouldBeLost()) return true;
#endif
  RecursiveAddNodeResult Result;
  return AddPairAsWriter(TreePntr, Key, Value, &Result) && Result != RAN_OUT_OF_MEMORY;
}

// The public codes are the descent's own, but that an added pair's result
// is the height of its path, 1 or more.
static_assert(AVLDUP_ADD_FAILED == (int)RAN_OUT_OF_MEMORY);
static_assert(AVLDUP_ALREADY_IN_TREE == (int)RAN_ALREADY_IN_TREE);
static_assert(AVLDUP_ADDED_A_PAIR == (int)RAN_ADDED_A_LEAF);

extern "C" AVLDupAddResultEnum AVLDupAddWithResult(AVLDupTreePointer TreePntr,
                                                   AVLDupThingConstPointer Key,
                                                   AVLDupThingConstPointer Value) {
  if (TreePntr == NULL || Key == NULL || Value == NULL) return AVLDUP_ADD_FAILED;
  RecursiveAddNodeResult Result;
  if (!AddPairAsWriter(TreePntr, Key, Value, &Result)) return AVLDUP_ADD_FAILED;
  return Result >= RAN_ADDED_A_LEAF ? AVLDUP_ADDED_A_PAIR
                                    : static_cast<AVLDupAddResultEnum>(Result);
}
