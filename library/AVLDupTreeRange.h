// Ranges: how the public operations that take a start and an end
// (AVLDupIterate(), AVLDupIterateBackward(), AVLDupCountRange(),
// AVLDupDeleteRange()) fill the argument block with them, and where a node
// lies against each end.  Cursor placements use the same two comparisons
// for their single bound.
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_RANGE_H
#define LIBRARY_AVL_DUP_TREE_RANGE_H

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeArguments.h"
#include "library/AVLDupTreeRecords.h"

#pragma GCC visibility push(hidden)

// Fills the block with the tree's types and comparisons and the range's
// two ends as the public operations take them (a NULL key: no bound; a
// NULL value: the key alone).  The things are byte copies, only compared.
inline void FillRangeArguments(NonRecursiveArgumentsPointer ArgsPntr,
                               const AVLDupTreeStruct *TreePntr,
                               AVLDupThingConstPointer StartKeyPntr,
                               AVLDupThingConstPointer StartValuePntr,
                               bool IncludeThingEqualToStart, AVLDupThingConstPointer EndKeyPntr,
                               AVLDupThingConstPointer EndValuePntr, bool IncludeThingEqualToEnd) {
  FillTreeArguments(ArgsPntr, TreePntr);
  ArgsPntr->includeThingEqualToStart = IncludeThingEqualToStart;
  ArgsPntr->includeThingEqualToEnd = IncludeThingEqualToEnd;
  if (StartKeyPntr != NULL) {
    ArgsPntr->userKey1 = *StartKeyPntr;
    ArgsPntr->userValue1WasNULL = StartValuePntr == NULL;
    if (StartValuePntr != NULL) ArgsPntr->userValue1 = *StartValuePntr;
  }
  if (EndKeyPntr != NULL) {
    ArgsPntr->userKey2 = *EndKeyPntr;
    ArgsPntr->userValue2WasNULL = EndValuePntr == NULL;
    if (EndValuePntr != NULL) ArgsPntr->userValue2 = *EndValuePntr;
  }
}

// Where the range's start lies against the node: negative before it, zero at
// it, positive after it.  A start given as a key alone lies before every pair
// with that key.
template <typename PairOrder>
inline int CompareStartWithNode(const NonRecursiveArgumentsStruct *ArgsPntr,
                                const AVLDupNodeStruct *NodePntr) {
  int Result = PairOrder::CompareKeys(ArgsPntr, &ArgsPntr->userKey1, &NodePntr->key);
  if (Result != 0) return Result;
  if (ArgsPntr->userValue1WasNULL) return -1;
  return PairOrder::CompareValues(ArgsPntr, &ArgsPntr->userValue1, &NodePntr->value);
}

// Where the range's end lies against the node; an end given as a key alone
// lies after every pair with that key.
template <typename PairOrder>
inline int CompareEndWithNode(const NonRecursiveArgumentsStruct *ArgsPntr,
                              const AVLDupNodeStruct *NodePntr) {
  int Result = PairOrder::CompareKeys(ArgsPntr, &ArgsPntr->userKey2, &NodePntr->key);
  if (Result != 0) return Result;
  if (ArgsPntr->userValue2WasNULL) return +1;
  return PairOrder::CompareValues(ArgsPntr, &ArgsPntr->userValue2, &NodePntr->value);
}

// Whether a node whose pair lies as Lower and Upper say against the start
// and the end (CompareStartWithNode(), CompareEndWithNode(); -1 and +1 for
// an end not tested) is inside the range.
inline bool NodeIsInsideRange(const NonRecursiveArgumentsStruct *ArgsPntr, int Lower, int Upper) {
  const bool AfterStart = Lower < 0 || (Lower == 0 && ArgsPntr->includeThingEqualToStart);
  const bool BeforeEnd = Upper > 0 || (Upper == 0 && ArgsPntr->includeThingEqualToEnd);
  return AfterStart && BeforeEnd;
}

// True when the block's range is [pair, pair] with both ends included: it
// holds at most that one pair.
template <typename PairOrder>
inline bool RangeIsOneExactPair(const NonRecursiveArgumentsStruct *ArgsPntr, bool TestLowerBound,
                                bool TestUpperBound) {
  return TestLowerBound && TestUpperBound && !ArgsPntr->userValue1WasNULL &&
         !ArgsPntr->userValue2WasNULL && ArgsPntr->includeThingEqualToStart &&
         ArgsPntr->includeThingEqualToEnd &&
         PairOrder::CompareKeys(ArgsPntr, &ArgsPntr->userKey1, &ArgsPntr->userKey2) == 0 &&
         PairOrder::CompareValues(ArgsPntr, &ArgsPntr->userValue1, &ArgsPntr->userValue2) == 0;
}

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_RANGE_H
