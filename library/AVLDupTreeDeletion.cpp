// Deletion: removing one exact pair by a recursive descent that relinks the
// removed node's successor record into its place and fixes up every level on
// the way back.

#include "library/AVLDupTreeDeletion.h"
#include "library/AVLDupTreeArguments.h"
#include "library/AVLDupTreeBalance.h"
#include "library/AVLDupTreeLock.h"
#include "library/AVLDupTreePairOrder.h"
#include "library/AVLDupTreePool.h"
#include "library/AVLDupTreeRecords.h"
#include "library/AVLDupTreeThings.h"

// The height of the subtree a link holds after AVLDupRecursiveRipOutSuccessor()
// took FirstPntr out of it; FormerTopPntr is what the link held before.  When
// the first node was the top itself, its larger child took its place, and
// the first node's cache still holds that child's height; otherwise the top
// is the node the removal's fix-up just balanced.
static inline uint32 HeightLeftAfterRipOut(const AVLDupNodeStruct *NewTopPntr,
                                           const AVLDupNodeStruct *FormerTopPntr,
                                           const AVLDupNodeStruct *FirstPntr) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  if (FirstPntr == FormerTopPntr) return FirstPntr->largerChildHeight;
#else
  (void)FormerTopPntr;
  (void)FirstPntr;
#endif
  return HeightOf(NewTopPntr);
}

AVLDupNodePointer AVLDupRecursiveRipOutSuccessor(AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = *ParentsChildPntrPntr;
  AVLDupNodePointer SmallerPntr = NodePntr->smallerChildPntr;
  if (SmallerPntr != NULL) {
    PrefetchOwnBalanceFieldsOf(NodePntr);
    PrefetchBalanceFieldsOf(NodePntr->largerChildPntr);
    AVLDupNodePointer FirstPntr = AVLDupRecursiveRipOutSuccessor(&NodePntr->smallerChildPntr);
    // The fix-up at this link, with the new smaller height at hand.
    const uint32 SmallerHeight =
        HeightLeftAfterRipOut(NodePntr->smallerChildPntr, SmallerPntr, FirstPntr);
    NoteSmallerChildHeight(NodePntr, SmallerHeight);
    BalanceNodeInLink(ParentsChildPntrPntr, NodePntr, SmallerHeight, LargerChildHeight(NodePntr));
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
    AVLDupNodePointer LargerPntr = NodePntr->largerChildPntr;
    AVLDupNodePointer SuccessorPntr = AVLDupRecursiveRipOutSuccessor(&NodePntr->largerChildPntr);
    SuccessorPntr->smallerChildPntr = NodePntr->smallerChildPntr;
    NoteSmallerChildHeight(SuccessorPntr, SmallerChildHeight(NodePntr));
    SuccessorPntr->largerChildPntr = NodePntr->largerChildPntr;
    NoteLargerChildHeight(
        SuccessorPntr, HeightLeftAfterRipOut(NodePntr->largerChildPntr, LargerPntr, SuccessorPntr));
    *ParentsChildPntrPntr = SuccessorPntr;
  }
  FreeThingArray(&NodePntr->key, ArgsPntr->keyType, 1);
  FreeThingArray(&NodePntr->value, ArgsPntr->valueType, 1);
  GiveBackNodeSlot(ArgsPntr->nodePoolPntr, NodePntr);
}

// Finds the block's pair below the link and removes it, noting in the block
// whether it was found.  Every non-empty link on the search path is fixed up
// on the way back (when the pair is absent that only recomputes unchanged
// heights).  Returns the height of the subtree in the link afterwards, which
// the level above balances with straight from the register it comes back in.
template <typename PairOrder>
static uint32 AVLDupRecursiveDeleteNodeFindIt(NonRecursiveArgumentsPointer ArgsPntr,
                                              AVLDupNodePointer *ParentsChildPntrPntr) {
  AVLDupNodePointer NodePntr = *ParentsChildPntrPntr;
  if (NodePntr == NULL) return 0;
  PrefetchOwnBalanceFieldsOf(NodePntr);
  PrefetchBothChildrenOf(NodePntr);
  int Comparison = ComparePairWithNode<PairOrder>(ArgsPntr, &ArgsPntr->userKey1,
                                                  &ArgsPntr->userValue1, NodePntr);
  if (Comparison == 0) {
    // The node's place is fixed up with its smaller child beside the
    // successor (or the child) that takes it; the node that takes the place
    // arrives with its cache current.
    PrefetchBalanceFieldsOf(NodePntr->smallerChildPntr);
    RemoveNodeAtLink(ArgsPntr, ParentsChildPntrPntr);
    ArgsPntr->pairWasFound = true;
    return AVLDupFixupSubtrees(ParentsChildPntrPntr);
  }
  // The child not entered is what a rotation on the way back moves.
  PrefetchBalanceFieldsOf(Comparison < 0 ? NodePntr->largerChildPntr : NodePntr->smallerChildPntr);
  AVLDupNodePointer *ChildLinkPntr =
      Comparison < 0 ? &NodePntr->smallerChildPntr : &NodePntr->largerChildPntr;
  const uint32 PathHeight = AVLDupRecursiveDeleteNodeFindIt<PairOrder>(ArgsPntr, ChildLinkPntr);
  return AVLDupFixupWithPathHeight(ParentsChildPntrPntr, NodePntr, ChildLinkPntr, PathHeight);
}

extern "C" bool AVLDupDelete(AVLDupTreePointer TreePntr, AVLDupThingConstPointer Key,
                             AVLDupThingConstPointer Value) {
  if (TreePntr == NULL || Key == NULL || Value == NULL) return false;
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, true, &Lock)) return false;
  NonRecursiveArgumentsStruct Arguments;
  FillPairChangeArguments(&Arguments, TreePntr, Key, Value);
  DispatchOnPairOrder(&Arguments, [&]<typename PairOrder>() {
    return AVLDupRecursiveDeleteNodeFindIt<PairOrder>(&Arguments, &TreePntr->rootPntr);
  });
  const bool Found = Arguments.pairWasFound;
  if (Found) StoreTreeCount(TreePntr, TreeCountOf(TreePntr) - 1);
  if (TreeCountOf(TreePntr) == 0) ReleaseNodePool(&TreePntr->nodePool);
  ReleaseTreeLock(&Lock);
  return Found;
}
