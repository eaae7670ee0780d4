// Iteration: ordered walks of the whole tree or of a range, and the exact
// lookup of one pair, all as readers of the tree's lock.

#include "library/AVLDupTreeArguments.h"
#include "library/AVLDupTreeLock.h"
#include "library/AVLDupTreePairOrder.h"
#include "library/AVLDupTreeRecords.h"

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
