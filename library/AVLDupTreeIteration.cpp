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
// the pair per level, and calls back at most once.  OrderPntr is read only
// for the comparison pointers (PointerPairOrder).
template <typename PairOrder>
static bool AVLDupFindExactPair(const NonRecursiveArgumentsStruct *OrderPntr,
                                AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                                AVLDupNodePointer CurrentNode,
                                AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
                                void *ExtraUserData) {
  while (CurrentNode != NULL) {
    // Both children start loading while the comparison decides between
    // them: the next level's node is then on its way whichever it is.
    AVLDupNodePointer SmallerPntr = CurrentNode->smallerChildPntr;
    AVLDupNodePointer LargerPntr = CurrentNode->largerChildPntr;
    if (SmallerPntr != NULL) __builtin_prefetch(SmallerPntr);
    if (LargerPntr != NULL) __builtin_prefetch(LargerPntr);
    int Comparison = ComparePairWithNode<PairOrder>(OrderPntr, KeyPntr, ValuePntr, CurrentNode);
    // Equal once per lookup, on its last level.
    if (__builtin_expect(Comparison == 0, 0)) {
      return CallbackFunctionPntr(&CurrentNode->key, &CurrentNode->value, ExtraUserData);
    }
    CurrentNode = Comparison < 0 ? SmallerPntr : LargerPntr;
  }
  return true;
}

// The walk of any range: the argument block filled from the call, then the
// range walk (the whole tree when neither end is given).
static bool IterateOverRange(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                             AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                             AVLDupThingConstPointer EndKeyPntr,
                             AVLDupThingConstPointer EndValuePntr, bool IncludeThingEqualToEnd,
                             AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
                             void *ExtraUserData) {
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
  return DispatchOnPairOrder(&Arguments, [&]<typename PairOrder>() {
    return AVLDupRecursiveRangeIterate<PairOrder>(&Arguments, TreePntr->rootPntr, TestLowerBound,
                                                  TestUpperBound);
  });
}

// What LookUpExactPair() found: the range was no single pair, or the
// callback's result (true also when the pair is absent).
enum ExactLookupResultEnum { ELR_NOT_ONE_PAIR = -1, ELR_STOPPED = 0, ELR_GO_ON = 1 };

// The lean entry for a range whose two ends are full pairs, both included
// (the exact search the program makes): when the two are the same pair it
// is looked up straight from the caller's things, with no argument block to
// fill; the block holds only the comparison pointers the dispatch reads.
static ExactLookupResultEnum LookUpExactPair(
    const AVLDupTreeStruct *TreePntr, AVLDupThingConstPointer StartKeyPntr,
    AVLDupThingConstPointer StartValuePntr, AVLDupThingConstPointer EndKeyPntr,
    AVLDupThingConstPointer EndValuePntr,
    AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr, void *ExtraUserData) {
  NonRecursiveArgumentsStruct Order;
  Order.keyComparisonFunctionPntr = TreePntr->keyComparisonFunctionPntr;
  Order.valueComparisonFunctionPntr = TreePntr->valueComparisonFunctionPntr;
  return DispatchOnPairOrder(&Order, [&]<typename PairOrder>() {
    if (PairOrder::CompareKeys(&Order, StartKeyPntr, EndKeyPntr) != 0 ||
        PairOrder::CompareValues(&Order, StartValuePntr, EndValuePntr) != 0) {
      return ELR_NOT_ONE_PAIR;
    }
    return AVLDupFindExactPair<PairOrder>(&Order, StartKeyPntr, StartValuePntr, TreePntr->rootPntr,
                                          CallbackFunctionPntr, ExtraUserData)
               ? ELR_GO_ON
               : ELR_STOPPED;
  });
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
  ExactLookupResultEnum Exact = ELR_NOT_ONE_PAIR;
  if (StartKeyPntr != NULL && StartValuePntr != NULL && IncludeThingEqualToStart &&
      EndKeyPntr != NULL && EndValuePntr != NULL && IncludeThingEqualToEnd) {
    Exact = LookUpExactPair(TreePntr, StartKeyPntr, StartValuePntr, EndKeyPntr, EndValuePntr,
                            CallbackFunctionPntr, ExtraUserData);
  }
  const bool Result =
      Exact != ELR_NOT_ONE_PAIR
          ? Exact == ELR_GO_ON
          : IterateOverRange(TreePntr, StartKeyPntr, StartValuePntr, IncludeThingEqualToStart,
                             EndKeyPntr, EndValuePntr, IncludeThingEqualToEnd, CallbackFunctionPntr,
                             ExtraUserData);
  ReleaseTreeLock(&Lock);
  return Result;
}
