// Deleting a range: every pair between a start and an end in one writer
// operation.  The descent cuts the range's nodes out along the paths toward
// the two ends, releases the subtrees that lie wholly inside, and joins what
// is left around each cut on its way back.  Nodes are relinked, never
// copied: every pair left stays in its own node record.  Nothing is
// allocated, so nothing can fail once the lock is held.
//
// Cost: the joins along one path cost O(log n) together (each costs the
// difference of the heights it joins, and those differences add up to at
// most the height of the tree), besides releasing the k removed nodes.

#include "library/AVLDupTreeArguments.h"
#include "library/AVLDupTreeBalance.h"
#include "library/AVLDupTreeDeletion.h"
#include "library/AVLDupTreeLifecycle.h"
#include "library/AVLDupTreeLock.h"
#include "library/AVLDupTreePairOrder.h"
#include "library/AVLDupTreePool.h"
#include "library/AVLDupTreeRange.h"
#include "library/AVLDupTreeRecords.h"
#include "library/AVLDupTreeThings.h"

// ---------------------------------------------------------------------------
// Joins.  Each takes balanced subtrees with correct heights and cache, every
// pair of the first before every pair of the second, and returns the top of
// one balanced subtree of them all with correct heights and cache.
// ---------------------------------------------------------------------------

// Makes Smaller and Larger, whose heights differ by at most 1, the children
// of MiddlePntr, and sets its height and cache.
static inline void LinkAsChildren(AVLDupNodePointer MiddlePntr, AVLDupNodePointer SmallerPntr,
                                  AVLDupNodePointer LargerPntr) {
  const uint32 SmallerHeight = HeightOf(SmallerPntr), LargerHeight = HeightOf(LargerPntr);
  MiddlePntr->smallerChildPntr = SmallerPntr;
  MiddlePntr->largerChildPntr = LargerPntr;
  NoteSmallerChildHeight(MiddlePntr, SmallerHeight);
  NoteLargerChildHeight(MiddlePntr, LargerHeight);
  MiddlePntr->height = (SmallerHeight > LargerHeight ? SmallerHeight : LargerHeight) + 1;
}

/*
 * Joins the subtree under TopPntr, the node MiddlePntr and the subtree
 * under LargerPntr (LargerHeight high), when TopPntr's subtree is at least
 * two levels higher.  The middle node goes down T's larger spine to the
 * first node C at most one level higher than the larger subtree R, takes
 * C's place with C and R as its children, and every node of the spine is
 * fixed up on the way back: each grew by at most one level on one side, so
 * the fix-up's rotations put it right.
 *
 *        T                         T
 *       / \                       / \
 *      a   .                     a   .
 *           .                         .
 *            C      + M + R  -->       M
 *           / \                       / \
 *          b   c                     C   R
 *                                   / \
 *                                  b   c
 */
static AVLDupNodePointer JoinDownLargerSpine(AVLDupNodePointer TopPntr,
                                             AVLDupNodePointer MiddlePntr,
                                             AVLDupNodePointer LargerPntr, uint32 LargerHeight) {
  AVLDupNodePointer SpineChildPntr = TopPntr->largerChildPntr;
  AVLDupNodePointer NewChildPntr;
  if (HeightOf(SpineChildPntr) <= LargerHeight + 1) {
    LinkAsChildren(MiddlePntr, SpineChildPntr, LargerPntr);
    NewChildPntr = MiddlePntr;
  } else {
    NewChildPntr = JoinDownLargerSpine(SpineChildPntr, MiddlePntr, LargerPntr, LargerHeight);
  }
  TopPntr->largerChildPntr = NewChildPntr;
  NoteLargerChildHeight(TopPntr, NewChildPntr->height);
  AVLDupNodePointer LinkPntr = TopPntr;
  BalanceNodeInLink(&LinkPntr, TopPntr, SmallerChildHeight(TopPntr), NewChildPntr->height);
  return LinkPntr;
}

// The mirror image: the smaller subtree under SmallerPntr (SmallerHeight
// high), the middle node and TopPntr's subtree, at least two levels higher.
static AVLDupNodePointer JoinDownSmallerSpine(AVLDupNodePointer TopPntr,
                                              AVLDupNodePointer SmallerPntr, uint32 SmallerHeight,
                                              AVLDupNodePointer MiddlePntr) {
  AVLDupNodePointer SpineChildPntr = TopPntr->smallerChildPntr;
  AVLDupNodePointer NewChildPntr;
  if (HeightOf(SpineChildPntr) <= SmallerHeight + 1) {
    LinkAsChildren(MiddlePntr, SmallerPntr, SpineChildPntr);
    NewChildPntr = MiddlePntr;
  } else {
    NewChildPntr = JoinDownSmallerSpine(SpineChildPntr, SmallerPntr, SmallerHeight, MiddlePntr);
  }
  TopPntr->smallerChildPntr = NewChildPntr;
  NoteSmallerChildHeight(TopPntr, NewChildPntr->height);
  AVLDupNodePointer LinkPntr = TopPntr;
  BalanceNodeInLink(&LinkPntr, TopPntr, NewChildPntr->height, LargerChildHeight(TopPntr));
  return LinkPntr;
}

// Joins the smaller subtree, the middle node and the larger subtree (either
// subtree may be empty).
static AVLDupNodePointer JoinWithMiddle(AVLDupNodePointer SmallerPntr, AVLDupNodePointer MiddlePntr,
                                        AVLDupNodePointer LargerPntr) {
  const uint32 SmallerHeight = HeightOf(SmallerPntr), LargerHeight = HeightOf(LargerPntr);
  if (SmallerHeight > LargerHeight + 1) {
    return JoinDownLargerSpine(SmallerPntr, MiddlePntr, LargerPntr, LargerHeight);
  }
  if (LargerHeight > SmallerHeight + 1) {
    return JoinDownSmallerSpine(LargerPntr, SmallerPntr, SmallerHeight, MiddlePntr);
  }
  LinkAsChildren(MiddlePntr, SmallerPntr, LargerPntr);
  return MiddlePntr;
}

// Joins two subtrees: the first node of the larger one is taken out of it
// to join them as the middle.
static AVLDupNodePointer JoinWithoutMiddle(AVLDupNodePointer SmallerPntr,
                                           AVLDupNodePointer LargerPntr) {
  if (SmallerPntr == NULL) return LargerPntr;
  if (LargerPntr == NULL) return SmallerPntr;
  AVLDupNodePointer MiddlePntr = AVLDupRecursiveRipOutSuccessor(&LargerPntr);
  return JoinWithMiddle(SmallerPntr, MiddlePntr, LargerPntr);
}

// ---------------------------------------------------------------------------
// The removal.
// ---------------------------------------------------------------------------

// Removes every pair of the block's range from the subtree in the link,
// testing only the bounds that can still cut something off (as the range
// walk does); the link holds a balanced subtree afterwards.  The number of
// pairs removed.
template <typename PairOrder>
static uint32 RemoveRangeBelowLink(AVLDupTreePointer TreePntr,
                                   NonRecursiveArgumentsPointer ArgsPntr,
                                   AVLDupNodePointer *ParentsChildPntrPntr, bool TestLowerBound,
                                   bool TestUpperBound) {
  AVLDupNodePointer NodePntr = *ParentsChildPntrPntr;
  if (NodePntr == NULL) return 0;
  if (!TestLowerBound && !TestUpperBound) {
    *ParentsChildPntrPntr = NULL;
    return AVLDupRecursiveDeallocateNodes(TreePntr, NodePntr);
  }
  const int Lower = TestLowerBound ? CompareStartWithNode<PairOrder>(ArgsPntr, NodePntr) : -1;
  const int Upper = TestUpperBound ? CompareEndWithNode<PairOrder>(ArgsPntr, NodePntr) : +1;
  uint32 Removed = 0;
  if (Lower < 0) {
    Removed += RemoveRangeBelowLink<PairOrder>(TreePntr, ArgsPntr, &NodePntr->smallerChildPntr,
                                               TestLowerBound, TestUpperBound && Upper < 0);
  }
  if (Upper > 0) {
    Removed += RemoveRangeBelowLink<PairOrder>(TreePntr, ArgsPntr, &NodePntr->largerChildPntr,
                                               TestLowerBound && Lower > 0, TestUpperBound);
  }
  AVLDupNodePointer SmallerPntr = NodePntr->smallerChildPntr;
  AVLDupNodePointer LargerPntr = NodePntr->largerChildPntr;
  if (NodeIsInsideRange(ArgsPntr, Lower, Upper)) {
    FreeThingArray(&NodePntr->key, ArgsPntr->keyType, 1);
    FreeThingArray(&NodePntr->value, ArgsPntr->valueType, 1);
    GiveBackNodeSlot(ArgsPntr->nodePoolPntr, NodePntr);
    *ParentsChildPntrPntr = JoinWithoutMiddle(SmallerPntr, LargerPntr);
    return Removed + 1;
  }
  // The node stays; either side may have lost any number of levels.
  if (Removed != 0) *ParentsChildPntrPntr = JoinWithMiddle(SmallerPntr, NodePntr, LargerPntr);
  return Removed;
}

extern "C" bool AVLDupDeleteRange(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                                  AVLDupThingConstPointer StartValuePntr,
                                  bool IncludeThingEqualToStart, AVLDupThingConstPointer EndKeyPntr,
                                  AVLDupThingConstPointer EndValuePntr, bool IncludeThingEqualToEnd,
                                  uint32 *RemovedCountPntr) {
  if (RemovedCountPntr != NULL) *RemovedCountPntr = 0;
  if (TreePntr == NULL) return false;
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, true, &Lock)) return false;
  NonRecursiveArgumentsStruct Arguments;
  FillRangeArguments(&Arguments, TreePntr, StartKeyPntr, StartValuePntr, IncludeThingEqualToStart,
                     EndKeyPntr, EndValuePntr, IncludeThingEqualToEnd);
  Arguments.nodePoolPntr = &TreePntr->nodePool;
  const uint32 Removed = DispatchOnPairOrder(&Arguments, [&]<typename PairOrder>() {
    return RemoveRangeBelowLink<PairOrder>(TreePntr, &Arguments, &TreePntr->rootPntr,
                                           StartKeyPntr != NULL, EndKeyPntr != NULL);
  });
  StoreTreeCount(TreePntr, TreeCountOf(TreePntr) - Removed);
  if (TreeCountOf(TreePntr) == 0) ReleaseNodePool(&TreePntr->nodePool);
  ReleaseTreeLock(&Lock);
  if (RemovedCountPntr != NULL) *RemovedCountPntr = Removed;
  return true;
}
