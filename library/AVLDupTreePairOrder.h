// The order of pairs as the descents see it, and the dispatch that picks a
// descent for a tree.  Each public operation picks once, by the tree's two
// comparison pointers, the descent instantiated for them, with those very
// comparison functions (AVLDupTreeComparisons.h) inlined, so the order is
// exactly that of the pointers.  PointerPairOrder calls through the block's
// pointers instead and serves any other function.
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_PAIR_ORDER_H
#define LIBRARY_AVL_DUP_TREE_PAIR_ORDER_H

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeArguments.h"
#include "library/AVLDupTreeComparisons.h"
#include "library/AVLDupTreeRecords.h"

#pragma GCC visibility push(hidden)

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
inline int ComparePairWithNode(const NonRecursiveArgumentsStruct *ArgsPntr,
                               AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                               const AVLDupNodeStruct *NodePntr) {
  int Result = PairOrder::CompareKeys(ArgsPntr, KeyPntr, &NodePntr->key);
  if (Result != 0) return Result;
  return PairOrder::CompareValues(ArgsPntr, ValuePntr, &NodePntr->value);
}

// Calls Operation.template operator()<PairOrder>() with the inline pair order
// of the block's two comparison pointers when both are functions of this
// library (which they are for every tree AVLDupAllocTree() made); any other
// pointer gets PointerPairOrder, which calls it.  One test per operation.
template <AVLDupComparisonFunctionPointer KeyCompare, typename OperationType>
inline auto DispatchOnValueOrder(AVLDupComparisonFunctionPointer ValueCompare,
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
inline auto DispatchOnPairOrder(const NonRecursiveArgumentsStruct *ArgsPntr,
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

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_PAIR_ORDER_H
