// The order of things: one comparison per supported type, and the lookup
// that picks the one for a type code.  The comparisons are inline here so
// that the descents can inline them (AVLDupTreePairOrder.h); one definition
// for the whole library, so that a pointer to one of them stored by
// AVLDupAllocTree() compares equal wherever it is tested.
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_COMPARISONS_H
#define LIBRARY_AVL_DUP_TREE_COMPARISONS_H

#include <cmath>
#include <cstring>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeThings.h"

#pragma GCC visibility push(hidden)

// Each comparison is negative, zero or positive as A sorts before, with or
// after B.

inline int CompareInt32(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return (A->int32Thing > B->int32Thing) - (A->int32Thing < B->int32Thing);
}

inline int CompareInt64(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return (A->int64Thing > B->int64Thing) - (A->int64Thing < B->int64Thing);
}

// A total order for the search tree: numbers in numeric order (+0 equal to
// -0), then every NaN, all NaNs equal to each other.  A NaN equal to
// everything would make the order inconsistent and lose pairs.
inline int CompareFloatingValues(double A, double B) {
  bool ANotANumber = std::isnan(A);
  bool BNotANumber = std::isnan(B);
  if (ANotANumber || BNotANumber) return (int)ANotANumber - (int)BNotANumber;
  return (A > B) - (A < B);
}

inline int CompareFloat(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return CompareFloatingValues(A->floatThing, B->floatThing);
}

inline int CompareDouble(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  return CompareFloatingValues(A->doubleThing, B->doubleThing);
}

// Byte-wise order; the NULL string sorts before every string.
inline int CompareString(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  const char *ATextPntr = TextOfStringThing(A);
  const char *BTextPntr = TextOfStringThing(B);
  if (ATextPntr == NULL || BTextPntr == NULL) return (BTextPntr == NULL) - (ATextPntr == NULL);
  return strcmp(ATextPntr, BTextPntr);
}

// The comparison of a supported type; NULL for every other code
// (AVLDupTreeThings.cpp).
AVLDupComparisonFunctionPointer GetComparisonFunctionForType(type_code KeyType);

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_COMPARISONS_H
