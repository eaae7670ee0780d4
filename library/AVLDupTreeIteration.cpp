// Iteration: ordered walks of the whole tree or of a range, ascending and
// descending, the exact lookup of one pair, and the count of a range, all as
// readers of the tree's lock.
//
// One range walk serves all of them; what it does at a pair inside the
// range, and with a subtree wholly inside it, is a visit policy:
//   static constexpr bool kDescending;  larger side first
//   static bool Pair(ArgsPntr, NodePntr);   a pair inside; false: stop
//   static bool Whole(ArgsPntr, NodePntr);  a non-empty subtree wholly inside

#include "library/AVLDupTreeArguments.h"
#include "library/AVLDupTreeLock.h"
#include "library/AVLDupTreePairOrder.h"
#include "library/AVLDupTreeRange.h"
#include "library/AVLDupTreeRecords.h"

// In-order walk of a whole (non-empty) subtree with no comparisons, in
// descending order when Descending; false as soon as the callback says stop.
template <bool Descending>
static bool AVLDupRecursiveSimpleIterate(NonRecursiveArgumentsPointer ArgsPntr,
                                         AVLDupNodePointer CurrentNode) {
  AVLDupNodePointer FirstPntr =
      Descending ? CurrentNode->largerChildPntr : CurrentNode->smallerChildPntr;
  if (FirstPntr != NULL && !AVLDupRecursiveSimpleIterate<Descending>(ArgsPntr, FirstPntr)) {
    return false;
  }
  if (!ArgsPntr->iterationCallback(&CurrentNode->key, &CurrentNode->value,
                                   ArgsPntr->extraUserData)) {
    return false;
  }
  // The second side is read only now, so that it need not be kept across
  // the first side's walk and the callback.
  AVLDupNodePointer SecondPntr =
      Descending ? CurrentNode->smallerChildPntr : CurrentNode->largerChildPntr;
  if (SecondPntr != NULL && !AVLDupRecursiveSimpleIterate<Descending>(ArgsPntr, SecondPntr)) {
    return false;
  }
  return true;
}

// The number of nodes of a subtree.
static uint32 CountNodesOfSubtree(const AVLDupNodeStruct *NodePntr) {
  uint32 Count = 0;
  while (NodePntr != NULL) {
    Count += 1 + CountNodesOfSubtree(NodePntr->smallerChildPntr);
    NodePntr = NodePntr->largerChildPntr;
  }
  return Count;
}

// The visit of a walk: every pair goes to the block's callback.
template <bool Descending>
struct CallbackVisit {
  static constexpr bool kDescending = Descending;
  static bool Pair(NonRecursiveArgumentsPointer ArgsPntr, AVLDupNodePointer NodePntr) {
    return ArgsPntr->iterationCallback(&NodePntr->key, &NodePntr->value, ArgsPntr->extraUserData);
  }
  static bool Whole(NonRecursiveArgumentsPointer ArgsPntr, AVLDupNodePointer NodePntr) {
    return AVLDupRecursiveSimpleIterate<Descending>(ArgsPntr, NodePntr);
  }
};

// The visit of a count: the block's extraUserData is the uint32 counter.
struct CountingVisit {
  static constexpr bool kDescending = false;
  static bool Pair(NonRecursiveArgumentsPointer ArgsPntr, AVLDupNodePointer) {
    ++*static_cast<uint32 *>(ArgsPntr->extraUserData);
    return true;
  }
  static bool Whole(NonRecursiveArgumentsPointer ArgsPntr, AVLDupNodePointer NodePntr) {
    *static_cast<uint32 *>(ArgsPntr->extraUserData) += CountNodesOfSubtree(NodePntr);
    return true;
  }
};

// Visit of the part of the subtree inside the range, in the visit's order.
// A bound is tested only while it can still cut something off: once a
// subtree lies wholly on the inner side of a bound, that bound is no longer
// compared, and a subtree inside both bounds is visited whole with no
// comparison at all.
template <typename PairOrder, typename Visit>
static bool AVLDupRecursiveRangeIterate(NonRecursiveArgumentsPointer ArgsPntr,
                                        AVLDupNodePointer CurrentNode, bool TestLowerBound,
                                        bool TestUpperBound) {
  if (CurrentNode == NULL) return true;
  if (!TestLowerBound && !TestUpperBound) return Visit::Whole(ArgsPntr, CurrentNode);
  const int Lower = TestLowerBound ? CompareStartWithNode<PairOrder>(ArgsPntr, CurrentNode) : -1;
  const int Upper = TestUpperBound ? CompareEndWithNode<PairOrder>(ArgsPntr, CurrentNode) : +1;

  // The smaller subtree lies before this node: it matters only when the
  // start lies before the node, and it needs the end tested only when the
  // end lies before the node too.  The larger subtree is the mirror image.
  const auto VisitSmallerSide = [&] {
    return Lower >= 0 || AVLDupRecursiveRangeIterate<PairOrder, Visit>(
                             ArgsPntr, CurrentNode->smallerChildPntr, TestLowerBound,
                             TestUpperBound && Upper < 0);
  };
  const auto VisitLargerSide = [&] {
    return Upper <= 0 ||
           AVLDupRecursiveRangeIterate<PairOrder, Visit>(
               ArgsPntr, CurrentNode->largerChildPntr, TestLowerBound && Lower > 0, TestUpperBound);
  };
  const auto VisitNode = [&] {
    return !NodeIsInsideRange(ArgsPntr, Lower, Upper) || Visit::Pair(ArgsPntr, CurrentNode);
  };
  if (Visit::kDescending) return VisitLargerSide() && VisitNode() && VisitSmallerSide();
  return VisitSmallerSide() && VisitNode() && VisitLargerSide();
}

// The exact lookup: an inclusive range whose two ends are the same pair
// holds at most that one pair.  The range walk would descend along the one
// path toward it (both ends lie on the same side of every node) and visit
// only a node equal to it; this loop does the same with one comparison of
// the pair per level.  OrderPntr is read only for the comparison pointers
// (PointerPairOrder).  The node holding the pair, or NULL.
template <typename PairOrder>
static AVLDupNodePointer AVLDupFindExactPair(const NonRecursiveArgumentsStruct *OrderPntr,
                                             AVLDupThingConstPointer KeyPntr,
                                             AVLDupThingConstPointer ValuePntr,
                                             AVLDupNodePointer CurrentNode) {
  while (CurrentNode != NULL) {
    // Both children start loading while the comparison decides between
    // them: the next level's node is then on its way whichever it is.
    AVLDupNodePointer SmallerPntr = CurrentNode->smallerChildPntr;
    AVLDupNodePointer LargerPntr = CurrentNode->largerChildPntr;
    if (SmallerPntr != NULL) __builtin_prefetch(SmallerPntr);
    if (LargerPntr != NULL) __builtin_prefetch(LargerPntr);
    int Comparison = ComparePairWithNode<PairOrder>(OrderPntr, KeyPntr, ValuePntr, CurrentNode);
    // Equal once per lookup, on its last level.
    if (__builtin_expect(Comparison == 0, 0)) return CurrentNode;
    CurrentNode = Comparison < 0 ? SmallerPntr : LargerPntr;
  }
  return NULL;
}

// The exact lookup of the block's start pair, visited at most once.
template <typename PairOrder, typename Visit>
static bool AVLDupVisitExactPair(NonRecursiveArgumentsPointer ArgsPntr,
                                 AVLDupNodePointer RootPntr) {
  AVLDupNodePointer FoundPntr = AVLDupFindExactPair<PairOrder>(ArgsPntr, &ArgsPntr->userKey1,
                                                               &ArgsPntr->userValue1, RootPntr);
  return FoundPntr == NULL || Visit::Pair(ArgsPntr, FoundPntr);
}

// Takes the lock as a reader and visits the range (the block filled, but for
// the visit's own fields); false when the lock cannot be taken or the visit
// stopped.
template <typename Visit>
static bool VisitRangeAsReader(AVLDupTreePointer TreePntr, NonRecursiveArgumentsPointer ArgsPntr,
                               bool TestLowerBound, bool TestUpperBound) {
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, false, &Lock)) return false;
  const bool Result = DispatchOnPairOrder(ArgsPntr, [&]<typename PairOrder>() {
    if (RangeIsOneExactPair<PairOrder>(ArgsPntr, TestLowerBound, TestUpperBound)) {
      return AVLDupVisitExactPair<PairOrder, Visit>(ArgsPntr, TreePntr->rootPntr);
    }
    return AVLDupRecursiveRangeIterate<PairOrder, Visit>(ArgsPntr, TreePntr->rootPntr,
                                                         TestLowerBound, TestUpperBound);
  });
  ReleaseTreeLock(&Lock);
  return Result;
}

// AVLDupIterate() and AVLDupIterateBackward().
template <bool Descending>
static bool IterateRange(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                         AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                         AVLDupThingConstPointer EndKeyPntr, AVLDupThingConstPointer EndValuePntr,
                         bool IncludeThingEqualToEnd,
                         AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
                         void *ExtraUserData) {
  NonRecursiveArgumentsStruct Arguments;
  FillRangeArguments(&Arguments, TreePntr, StartKeyPntr, StartValuePntr, IncludeThingEqualToStart,
                     EndKeyPntr, EndValuePntr, IncludeThingEqualToEnd);
  Arguments.iterationCallback = CallbackFunctionPntr;
  Arguments.extraUserData = ExtraUserData;
  return VisitRangeAsReader<CallbackVisit<Descending>>(TreePntr, &Arguments, StartKeyPntr != NULL,
                                                       EndKeyPntr != NULL);
}

// True when a range's two ends are the same full pair, both included: it
// holds at most that one pair.  Only the comparison pointers are read of
// the tree, so no lock is needed.
static bool EndsAreOnePair(const AVLDupTreeStruct *TreePntr, AVLDupThingConstPointer StartKeyPntr,
                           AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                           AVLDupThingConstPointer EndKeyPntr, AVLDupThingConstPointer EndValuePntr,
                           bool IncludeThingEqualToEnd, NonRecursiveArgumentsStruct *OrderPntr) {
  if (StartKeyPntr == NULL || StartValuePntr == NULL || !IncludeThingEqualToStart ||
      EndKeyPntr == NULL || EndValuePntr == NULL || !IncludeThingEqualToEnd) {
    return false;
  }
  OrderPntr->keyComparisonFunctionPntr = TreePntr->keyComparisonFunctionPntr;
  OrderPntr->valueComparisonFunctionPntr = TreePntr->valueComparisonFunctionPntr;
  return DispatchOnPairOrder(OrderPntr, [&]<typename PairOrder>() {
    return PairOrder::CompareKeys(OrderPntr, StartKeyPntr, EndKeyPntr) == 0 &&
           PairOrder::CompareValues(OrderPntr, StartValuePntr, EndValuePntr) == 0;
  });
}

// The lean entry for the exact search the program makes: the pair looked up
// straight from the caller's things, with no argument block to fill; the
// block holds only the comparison pointers the dispatch reads.
static bool LookUpExactPairAsReader(AVLDupTreePointer TreePntr,
                                    const NonRecursiveArgumentsStruct *OrderPntr,
                                    AVLDupThingConstPointer KeyPntr,
                                    AVLDupThingConstPointer ValuePntr,
                                    AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
                                    void *ExtraUserData) {
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, false, &Lock)) return false;
  AVLDupNodePointer FoundPntr = DispatchOnPairOrder(OrderPntr, [&]<typename PairOrder>() {
    return AVLDupFindExactPair<PairOrder>(OrderPntr, KeyPntr, ValuePntr, TreePntr->rootPntr);
  });
  const bool Result =
      FoundPntr == NULL || CallbackFunctionPntr(&FoundPntr->key, &FoundPntr->value, ExtraUserData);
  ReleaseTreeLock(&Lock);
  return Result;
}

extern "C" bool AVLDupIterate(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                              AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                              AVLDupThingConstPointer EndKeyPntr,
                              AVLDupThingConstPointer EndValuePntr, bool IncludeThingEqualToEnd,
                              AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
                              void *ExtraUserData) {
  if (TreePntr == NULL || CallbackFunctionPntr == NULL) return false;
  NonRecursiveArgumentsStruct Order;
  if (EndsAreOnePair(TreePntr, StartKeyPntr, StartValuePntr, IncludeThingEqualToStart, EndKeyPntr,
                     EndValuePntr, IncludeThingEqualToEnd, &Order)) {
    return LookUpExactPairAsReader(TreePntr, &Order, StartKeyPntr, StartValuePntr,
                                   CallbackFunctionPntr, ExtraUserData);
  }
  return IterateRange<false>(TreePntr, StartKeyPntr, StartValuePntr, IncludeThingEqualToStart,
                             EndKeyPntr, EndValuePntr, IncludeThingEqualToEnd, CallbackFunctionPntr,
                             ExtraUserData);
}

extern "C" bool AVLDupIterateBackward(
    AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
    AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
    AVLDupThingConstPointer EndKeyPntr, AVLDupThingConstPointer EndValuePntr,
    bool IncludeThingEqualToEnd, AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
    void *ExtraUserData) {
  if (TreePntr == NULL || CallbackFunctionPntr == NULL) return false;
  return IterateRange<true>(TreePntr, StartKeyPntr, StartValuePntr, IncludeThingEqualToStart,
                            EndKeyPntr, EndValuePntr, IncludeThingEqualToEnd, CallbackFunctionPntr,
                            ExtraUserData);
}

extern "C" bool AVLDupCountRange(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                                 AVLDupThingConstPointer StartValuePntr,
                                 bool IncludeThingEqualToStart, AVLDupThingConstPointer EndKeyPntr,
                                 AVLDupThingConstPointer EndValuePntr, bool IncludeThingEqualToEnd,
                                 uint32 *CountPntr) {
  if (CountPntr == NULL) return false;
  *CountPntr = 0;
  if (TreePntr == NULL) return false;
  uint32 Count = 0;
  NonRecursiveArgumentsStruct Arguments;
  FillRangeArguments(&Arguments, TreePntr, StartKeyPntr, StartValuePntr, IncludeThingEqualToStart,
                     EndKeyPntr, EndValuePntr, IncludeThingEqualToEnd);
  Arguments.extraUserData = &Count;
  if (!VisitRangeAsReader<CountingVisit>(TreePntr, &Arguments, StartKeyPntr != NULL,
                                         EndKeyPntr != NULL)) {
    return false;
  }
  *CountPntr = Count;
  return true;
}
