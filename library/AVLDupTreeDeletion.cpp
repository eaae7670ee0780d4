// Deletion: removing one exact pair by a recursive descent that relinks the
// removed node's successor record into its place and fixes up every level on
// the way back.

#include "library/AVLDupTreePrivate.h"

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
  FreeThingArray(&NodePntr->key, ArgsPntr->keyType, 1);
  FreeThingArray(&NodePntr->value, ArgsPntr->valueType, 1);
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
