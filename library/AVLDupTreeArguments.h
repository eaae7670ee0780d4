// The argument block: the record a public tree operation fills in its own
// stack frame and hands, by address, to every level of its recursion, and
// the fillers that every operation starts from.
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_ARGUMENTS_H
#define LIBRARY_AVL_DUP_TREE_ARGUMENTS_H

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeRecords.h"
#include "library/AVLDupTreeThings.h"

// Its things are byte copies of the caller's (sharing any long-string
// block); they are only compared or deep-copied, never released.  Fields an
// operation does not fill are not read by it.
struct NonRecursiveArgumentsStruct {
  type_code keyType;
  AVLDupComparisonFunctionPointer keyComparisonFunctionPntr;
  AVLDupThingUnion userKey1;  // key to add or delete; start key of an iteration
  AVLDupThingUnion userKey2;  // end key of an iteration
  type_code valueType;
  AVLDupComparisonFunctionPointer valueComparisonFunctionPntr;
  AVLDupThingUnion userValue1;  // value to add or delete; start value
  AVLDupThingUnion userValue2;  // end value
  bool userValue1WasNULL;       // the start is a key alone
  bool userValue2WasNULL;       // the end is a key alone
  bool includeThingEqualToStart;
  bool includeThingEqualToEnd;
  AVLDupIterationCallbackFunctionPointer iterationCallback;
  void *extraUserData;
  AVLDupNodePoolStruct *nodePoolPntr;  // add, delete: where nodes come from and go back to
};
typedef NonRecursiveArgumentsStruct *NonRecursiveArgumentsPointer;

#pragma GCC visibility push(hidden)

// Fills the parts of the block every tree operation uses and sets every
// other field to zero, NULL or false.  Field by field: a memset of the whole
// block was a string instruction whose start-up cost about 10 ns on every
// add, delete and search.
inline void FillTreeArguments(NonRecursiveArgumentsPointer ArgsPntr,
                              const AVLDupTreeStruct *TreePntr) {
  const AVLDupThingUnion Zero = {};
  ArgsPntr->keyType = TreePntr->keyType;
  ArgsPntr->keyComparisonFunctionPntr = TreePntr->keyComparisonFunctionPntr;
  ArgsPntr->userKey1 = Zero;
  ArgsPntr->userKey2 = Zero;
  ArgsPntr->valueType = TreePntr->valueType;
  ArgsPntr->valueComparisonFunctionPntr = TreePntr->valueComparisonFunctionPntr;
  ArgsPntr->userValue1 = Zero;
  ArgsPntr->userValue2 = Zero;
  ArgsPntr->userValue1WasNULL = false;
  ArgsPntr->userValue2WasNULL = false;
  ArgsPntr->includeThingEqualToStart = false;
  ArgsPntr->includeThingEqualToEnd = false;
  ArgsPntr->iterationCallback = NULL;
  ArgsPntr->extraUserData = NULL;
  ArgsPntr->nodePoolPntr = NULL;
}

// The argument block of a change (add or delete) of one pair: the tree's
// types and comparisons, the pair in its stored form, the node pool.
inline void FillPairChangeArguments(NonRecursiveArgumentsPointer ArgsPntr,
                                    AVLDupTreeStruct *TreePntr, AVLDupThingConstPointer Key,
                                    AVLDupThingConstPointer Value) {
  FillTreeArguments(ArgsPntr, TreePntr);
  ArgsPntr->userKey1 = *Key;
  ArgsPntr->userValue1 = *Value;
  UseStoredFormOfNullString(&ArgsPntr->userKey1, ArgsPntr->keyType);
  UseStoredFormOfNullString(&ArgsPntr->userValue1, ArgsPntr->valueType);
  ArgsPntr->nodePoolPntr = &TreePntr->nodePool;
}

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_ARGUMENTS_H
