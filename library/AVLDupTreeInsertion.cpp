// Insertion: node heights, the two rotations the fix-up
// (AVLDupFixupSubtrees(), in AVLDupTreePrivate.h) is made of, and adding a
// pair by a recursive descent that fixes up every level on the way back.

#include "library/AVLDupTreePrivate.h"

// ---------------------------------------------------------------------------
// Heights and rotations.
// ---------------------------------------------------------------------------

// A node's height: the greater of its children's heights (as balancing reads
// them, see SmallerChildHeight()) plus 1.
static void AVLDupRecalculateNodeHeight(AVLDupNodePointer CurrentNode) {
  uint32 SmallerHeight = SmallerChildHeight(CurrentNode);
  uint32 LargerHeight = LargerChildHeight(CurrentNode);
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
 * Nothing happens when N2 or N1 is absent.  The two moved links get their
 * cached heights with them: N2's for b comes from N1's, N1's for N2 is N2's
 * new height.  The link's holder copies N1's new height itself.
 */
void AVLDupRaiseLeftChild(AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer N2 = *ParentNodePntrPntr;
  if (N2 == NULL) return;
  AVLDupNodePointer N1 = N2->smallerChildPntr;
  if (N1 == NULL) return;
  *ParentNodePntrPntr = N1;
  N2->smallerChildPntr = N1->largerChildPntr;
  NoteSmallerChildHeight(N2, LargerChildHeight(N1));
  N1->largerChildPntr = N2;
  AVLDupRecalculateNodeHeight(N2);
  NoteLargerChildHeight(N1, N2->height);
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
 * Nothing happens when N1 or N2 is absent.  The cached heights move as in
 * the mirror image.
 */
void AVLDupRaiseRightChild(AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer N1 = *ParentNodePntrPntr;
  if (N1 == NULL) return;
  AVLDupNodePointer N2 = N1->largerChildPntr;
  if (N2 == NULL) return;
  *ParentNodePntrPntr = N2;
  N1->largerChildPntr = N2->smallerChildPntr;
  NoteLargerChildHeight(N1, SmallerChildHeight(N2));
  N2->smallerChildPntr = N1;
  AVLDupRecalculateNodeHeight(N1);
  NoteSmallerChildHeight(N2, N1->height);
  AVLDupRecalculateNodeHeight(N2);
}

void AVLDupRotateIntoBalance(AVLDupNodePointer *ParentNodePntrPntr, AVLDupNodePointer NodePntr,
                             bool LargerSideIsTaller) {
  if (LargerSideIsTaller) {
    AVLDupNodePointer ChildPntr = NodePntr->largerChildPntr;
    if (SmallerChildHeight(ChildPntr) > LargerChildHeight(ChildPntr)) {
      AVLDupRaiseLeftChild(&NodePntr->largerChildPntr);
    }
    AVLDupRaiseRightChild(ParentNodePntrPntr);
  } else {
    AVLDupNodePointer ChildPntr = NodePntr->smallerChildPntr;
    if (LargerChildHeight(ChildPntr) > SmallerChildHeight(ChildPntr)) {
      AVLDupRaiseRightChild(&NodePntr->smallerChildPntr);
    }
    AVLDupRaiseLeftChild(ParentNodePntrPntr);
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
    FreeThingArray(&NodePntr->key, ArgsPntr->keyType, 1);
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
  PrefetchOwnBalanceFieldsOf(NodePntr);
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
  RecursiveAddNodeReturnCodesEnum Result =
      AVLDupRecursiveAddNode<PairOrder>(ArgsPntr, ChildLinkPntr);
  if (Result != RAN_ADDED_A_NODE) return Result;
  AVLDupFixupOnTheWayBack(ParentsChildPntrPntr, NodePntr, ChildLinkPntr);
  return RAN_ADDED_A_NODE;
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
  FillPairChangeArguments(&Arguments, TreePntr, Key, Value);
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
