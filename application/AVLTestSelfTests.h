// The iteration callbacks of the window's two self tests
// (AVLTestWindow::TestFunctionality() and TestSpeed(), defined with them in
// AVLTestSelfTests.cpp), and the record the functionality test's order walk
// hands its callback.
#ifndef APPLICATION_AVL_TEST_SELF_TESTS_H
#define APPLICATION_AVL_TEST_SELF_TESTS_H

#include "library/AVLDupTree.h"

// The state of one in-order walk of the functionality test's tree, whose
// pair added at step i has the key randomArray[i] and the value i. The
// arrays belong to the caller and have room for every value the test uses.
typedef struct OrderStruct {
  int previousKey;       // key of the pair visited last; -1 before the first
  int totalCount;        // pairs visited so far
  int *randomArray;      // the key added at each step, indexed by value
  bool *checkedArray;    // which values this walk has seen
  int expectedTreeSize;  // pairs the tree must hold; every value is below it
} OrderRecord, *OrderPointer;

// Checks one visited pair against the OrderStruct ExtraData points to: its
// value lies in 0 .. expectedTreeSize-1, its key is randomArray[value], the
// keys rise strictly and no value comes twice. Then marks the value as seen,
// counts the pair and returns true. On the first problem it shows what is
// wrong (an alert that returns when dismissed) and returns false, changing
// nothing.
bool CheckOrderCallback(const AVLDupThingUnion *KeyPntr, const AVLDupThingUnion *ValuePntr,
                        void *ExtraData);

// Adds 1 to the int ExtraData points to; always true.
bool CheckIterationCallback(const AVLDupThingUnion *KeyPntr, const AVLDupThingUnion *ValuePntr,
                            void *ExtraData);

// Does nothing and returns true, so that a timed walk measures the library
// alone.
bool TestSpeedCallback(const AVLDupThingUnion *KeyPntr, const AVLDupThingUnion *ValuePntr,
                       void *ExtraData);

#endif  // APPLICATION_AVL_TEST_SELF_TESTS_H
