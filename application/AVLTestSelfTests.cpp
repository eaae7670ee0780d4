// The window's two self tests, each run on the window's thread with the
// window locked, on a lock-free tree of its own that replaces g_TheTree and
// stays in the window afterwards.
//
// TestFunctionality() checks the library against an independent record:
// MAXCOUNT pairs (key: a shuffled permutation of 0 .. MAXCOUNT-1, value: the
// step that added it) are added, searched for and deleted again in reverse
// order, and after every single add and delete the whole tree is walked in
// order and compared with what the record predicts. The first discrepancy is
// reported and ends the test.
//
// TestSpeed() times about a million adds, one full walk, as many exact
// searches and as many deletes, and reports each phase on standard output
// and in an alert. Only the library calls are timed.
//
// Both call TreeHasChanged() right after replacing the tree, so that while
// their alerts let the window redraw, the picture refers to no node of the
// tree they keep changing.

#include <cstdio>
#include <cstring>

#include "application/AVLTestSelfTests.h"

#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/DisplayErrorMessage.h"
#include "application/SelfTestMessages.h"
#include "library/AVLDupTree.h"
#include "platform/kernel/KernelKit.h"

namespace {

// The number of pairs of the functionality test; every size and bound of it
// derives from this.
constexpr int MAXCOUNT = 1023;

// How an order walk ended.
typedef enum OrderWalkResultEnum {
  WALK_PASSED,
  WALK_STOPPED,        // the callback found a wrong pair and said why
  WALK_COUNT_WRONG,    // it saw another number of pairs than expected
  WALK_INDEX_MISSING,  // it saw the right number, yet not every value
} OrderWalkResult;

void ShowFunctionalityMessage(FunctionalityTestMessages Message) {
  DisplayErrorMessage(g_FunctionalityTestMessages[Message], 0, NULL);
}

}  // namespace

bool CheckOrderCallback(const AVLDupThingUnion *KeyPntr, const AVLDupThingUnion *ValuePntr,
                        void *ExtraData) {
  OrderPointer OrderPntr = static_cast<OrderPointer>(ExtraData);
  const int Index = ValuePntr->int32Thing;
  const int Key = KeyPntr->int32Thing;

  if (Index < 0 || Index >= OrderPntr->expectedTreeSize) {
    ShowFunctionalityMessage(FT_VALUE_OUT_OF_BOUNDS);
    return false;
  }
  if (OrderPntr->randomArray[Index] != Key) {
    ShowFunctionalityMessage(FT_KEY_DOES_NOT_MATCH_VALUE);
    return false;
  }
  if (OrderPntr->previousKey >= Key) {
    ShowFunctionalityMessage(FT_KEY_OUT_OF_ORDER);
    return false;
  }
  if (OrderPntr->checkedArray[Index]) {
    ShowFunctionalityMessage(FT_DUPLICATED_INDEX);
    return false;
  }
  OrderPntr->checkedArray[Index] = true;
  OrderPntr->previousKey = Key;
  OrderPntr->totalCount++;
  return true;
}

bool CheckIterationCallback(const AVLDupThingUnion *, const AVLDupThingUnion *, void *ExtraData) {
  (*static_cast<int *>(ExtraData))++;
  return true;
}

bool TestSpeedCallback(const AVLDupThingUnion *, const AVLDupThingUnion *, void *) {
  return true;
}

namespace {

// Frees the window's tree and puts an empty, lock-free tree of the given
// name with B_INT32_TYPE keys and values in its place (NULL when it cannot be
// made: then every library call fails), and shows it at once.
void ReplaceTreeWithTestTree(AVLTestWindow *WindowPntr, const char *TreeName) {
  AVLDupFreeTree(g_TheTree);
  g_TypeForKeys = B_INT32_TYPE;
  g_TypeForValues = B_INT32_TYPE;
  g_TheTree = AVLDupAllocTree(g_TypeForKeys, g_TypeForValues, TreeName, 0);
  WindowPntr->TreeHasChanged();
}

// ---------------------------------------------------------------------------
// Functionality test.
// ---------------------------------------------------------------------------

// The numbers 0 .. MAXCOUNT-1, shuffled by swapping each entry with one
// drawn from the C library's generator. The generator is never seeded, so
// each run in a process continues its sequence and gets another order.
void ShuffleKeys(int *RandomIntsArray) {
  for (int i = 0; i < MAXCOUNT; i++) RandomIntsArray[i] = i;
  for (int i = 0; i < MAXCOUNT; i++) {
    const int j = rand() % MAXCOUNT;
    const int Swap = RandomIntsArray[i];
    RandomIntsArray[i] = RandomIntsArray[j];
    RandomIntsArray[j] = Swap;
  }
}

// Walks the whole tree in order and checks that it holds exactly the pairs
// of the values 0 .. ExpectedTreeSize-1, each with the key the record gives.
OrderWalkResult WalkInOrder(int *RandomIntsArray, bool *CheckedArray, int ExpectedTreeSize) {
  OrderRecord OrderCallbackData;
  OrderCallbackData.previousKey = -1;
  OrderCallbackData.totalCount = 0;
  OrderCallbackData.randomArray = RandomIntsArray;
  OrderCallbackData.checkedArray = CheckedArray;
  OrderCallbackData.expectedTreeSize = ExpectedTreeSize;
  for (int i = 0; i < MAXCOUNT; i++) CheckedArray[i] = false;

  if (!AVLDupIterate(g_TheTree, NULL, NULL, false, NULL, NULL, false, CheckOrderCallback,
                     &OrderCallbackData)) {
    return WALK_STOPPED;
  }
  if (OrderCallbackData.totalCount != ExpectedTreeSize) return WALK_COUNT_WRONG;
  int SeenCount = 0;
  for (int i = 0; i < MAXCOUNT; i++) SeenCount += CheckedArray[i] ? 1 : 0;
  if (SeenCount != ExpectedTreeSize) return WALK_INDEX_MISSING;
  return WALK_PASSED;
}

// Shows the walk's own message, if it has one; true when the walk passed.
bool WalkPassed(OrderWalkResult Result, FunctionalityTestMessages CountMessage,
                FunctionalityTestMessages MissingMessage) {
  if (Result == WALK_COUNT_WRONG) ShowFunctionalityMessage(CountMessage);
  if (Result == WALK_INDEX_MISSING) ShowFunctionalityMessage(MissingMessage);
  return Result == WALK_PASSED;
}

// Adds the pair of each step, walking the tree after every add. True when
// all MAXCOUNT steps passed; otherwise the failing walk has said why, if
// there was a walk.
bool AddAllPairs(int *RandomIntsArray, bool *CheckedArray) {
  AVLDupThingUnion Key, Value;
  memset(&Key, 0, sizeof(Key));
  memset(&Value, 0, sizeof(Value));
  for (int i = 0; i < MAXCOUNT; i++) {
    Key.int32Thing = RandomIntsArray[i];
    Value.int32Thing = i;
    if (!AVLDupAdd(g_TheTree, &Key, &Value)) return false;
    if (!WalkPassed(WalkInOrder(RandomIntsArray, CheckedArray, i + 1), FT_ADD_COUNT_MISMATCH,
                    FT_ADD_MISSING_INDEX)) {
      return false;
    }
  }
  return true;
}

// One search of the search phase: its bounds (a NULL key is an open end, a
// NULL value a bound by key alone), the number of pairs it must report, and
// what to say when it reports another number.
typedef struct SearchStruct {
  const AVLDupThingUnion *startKeyPntr;
  const AVLDupThingUnion *startValuePntr;
  bool startInclusive;
  const AVLDupThingUnion *endKeyPntr;
  const AVLDupThingUnion *endValuePntr;
  bool endInclusive;
  int expectedCount;
  FunctionalityTestMessages failure;
} SearchRecord;

// The nine searches around the pair added at step i, on the full tree,
// whose keys are exactly 0 .. MAXCOUNT-1. A bound given by a key alone takes
// in every pair with that key, inclusive or not. Shows the first wrong count;
// true when all were right.
bool SearchAroundStep(const int *RandomIntsArray, int i) {
  AVLDupThingUnion Key, Value, StepKey, KeyBelow, Key2;
  memset(&Key, 0, sizeof(Key));
  memset(&Value, 0, sizeof(Value));
  memset(&StepKey, 0, sizeof(StepKey));
  memset(&KeyBelow, 0, sizeof(KeyBelow));
  memset(&Key2, 0, sizeof(Key2));
  Key.int32Thing = RandomIntsArray[i];  // the pair added at step i
  Value.int32Thing = i;
  StepKey.int32Thing = i;       // the keys up to and from i
  KeyBelow.int32Thing = i - 1;  // the keys i - 1, i and i + 1 that exist
  Key2.int32Thing = i + 1;
  const int Neighbours = (i == 0 || i == MAXCOUNT - 1) ? 2 : 3;

  const SearchRecord Searches[] = {
      {&Key, &Value, true, &Key, &Value, true, 1, FT_EXACT_SEARCH_BOTH_INCLUSIVE},
      {&Key, &Value, false, &Key, &Value, true, 0, FT_EXACT_SEARCH_START_EXCLUSIVE},
      {&Key, &Value, true, &Key, &Value, false, 0, FT_EXACT_SEARCH_END_EXCLUSIVE},
      {&Key, &Value, false, &Key, &Value, false, 0, FT_EXACT_SEARCH_BOTH_EXCLUSIVE},
      {&Key, NULL, false, &Key, NULL, false, 1, FT_KEY_RANGE_SEARCH_EXCLUSIVE},
      {&Key, NULL, true, &Key, NULL, true, 1, FT_KEY_RANGE_SEARCH_INCLUSIVE},
      {NULL, NULL, false, &StepKey, NULL, false, i + 1, FT_LOWER_RANGE_SEARCH},
      {&StepKey, NULL, false, NULL, NULL, false, MAXCOUNT - i, FT_UPPER_RANGE_SEARCH},
      {&KeyBelow, NULL, false, &Key2, NULL, false, Neighbours, FT_MIDDLING_RANGE_SEARCH},
  };
  for (const SearchRecord &Search : Searches) {
    int TempInt = 0;
    AVLDupIterate(g_TheTree, Search.startKeyPntr, Search.startValuePntr, Search.startInclusive,
                  Search.endKeyPntr, Search.endValuePntr, Search.endInclusive,
                  CheckIterationCallback, &TempInt);
    if (TempInt != Search.expectedCount) {
      ShowFunctionalityMessage(Search.failure);
      return false;
    }
  }
  return true;
}

// Deletes the pairs in the reverse order of their adding, walking the tree
// after every delete. True when the last delete passed.
bool DeleteAllPairs(int *RandomIntsArray, bool *CheckedArray) {
  AVLDupThingUnion Key, Value;
  memset(&Key, 0, sizeof(Key));
  memset(&Value, 0, sizeof(Value));
  for (int i = MAXCOUNT - 1; i >= 0; i--) {
    Key.int32Thing = RandomIntsArray[i];
    Value.int32Thing = i;
    if (!AVLDupDelete(g_TheTree, &Key, &Value)) return false;
    if (!WalkPassed(WalkInOrder(RandomIntsArray, CheckedArray, i), FT_DELETE_COUNT_MISMATCH,
                    FT_DELETE_MISSING_INDEX)) {
      return false;
    }
  }
  return true;
}

// The three phases; shows every failure found and, when none, the verdict.
void RunFunctionalityPhases(int *RandomIntsArray, bool *CheckedArray) {
  if (!AddAllPairs(RandomIntsArray, CheckedArray)) {
    ShowFunctionalityMessage(FT_ADD_PHASE_FAILED);
    return;
  }
  if (AVLDupGetTreeCount(g_TheTree) != MAXCOUNT) {
    ShowFunctionalityMessage(FT_ADD_TREE_COUNT_WRONG);
    return;
  }
  for (int i = 0; i < MAXCOUNT; i++) {
    if (!SearchAroundStep(RandomIntsArray, i)) return;
  }
  if (!DeleteAllPairs(RandomIntsArray, CheckedArray)) {
    ShowFunctionalityMessage(FT_DELETE_PHASE_FAILED);
    return;
  }
  if (AVLDupGetTreeCount(g_TheTree) != 0) {
    ShowFunctionalityMessage(FT_DELETE_TREE_COUNT_WRONG);
    return;
  }
  ShowFunctionalityMessage(FT_PASSED);
}

// ---------------------------------------------------------------------------
// Speed test.
// ---------------------------------------------------------------------------

// The number of operations of every phase of the speed test.
constexpr int MaxCount = 1048576;

// Shows how long a phase of MaxCount operations took: one line on standard
// output, flushed at once so that a pipe or a file sees it as the phase
// ends, then the same text in an alert, which returns when it is dismissed.
// The time per operation divides by MaxCount even when the phase ended early.
void ReportSpeedPhase(SpeedTestPhases Phase, bigtime_t StartTime, bigtime_t EndTime) {
  char TempString[1024];
  const double ElapsedSeconds = static_cast<double>(EndTime - StartTime) / 1000000.0;
  snprintf(TempString, sizeof(TempString), g_SpeedTestReportFormats[Phase], ElapsedSeconds,
           ElapsedSeconds / MaxCount);
  puts(TempString);
  fflush(stdout);
  DisplayErrorMessage(TempString, 0, NULL);
}

// Each phase visits the keys MaxCount down to 1, each with the value 1, and
// times nothing but its loop of library calls.
void TimeAdds() {
  AVLDupThingUnion Key, Value;
  memset(&Key, 0, sizeof(Key));
  memset(&Value, 0, sizeof(Value));
  const bigtime_t StartTime = system_time();
  for (int32 i = MaxCount; i > 0; i--) {
    Key.int32Thing = i;
    Value.int32Thing = 1;
    if (!AVLDupAdd(g_TheTree, &Key, &Value)) break;
  }
  const bigtime_t EndTime = system_time();
  ReportSpeedPhase(SPEED_ADD, StartTime, EndTime);
}

void TimeIteration() {
  const bigtime_t StartTime = system_time();
  AVLDupIterate(g_TheTree, NULL, NULL, false, NULL, NULL, false, TestSpeedCallback, NULL);
  const bigtime_t EndTime = system_time();
  ReportSpeedPhase(SPEED_ITERATION, StartTime, EndTime);
}

void TimeSearches() {
  AVLDupThingUnion Key, Value;
  memset(&Key, 0, sizeof(Key));
  memset(&Value, 0, sizeof(Value));
  const bigtime_t StartTime = system_time();
  for (int32 i = MaxCount; i > 0; i--) {
    Key.int32Thing = i;
    Value.int32Thing = 1;
    AVLDupIterate(g_TheTree, &Key, &Value, true, &Key, &Value, true, TestSpeedCallback, NULL);
  }
  const bigtime_t EndTime = system_time();
  ReportSpeedPhase(SPEED_SEARCH, StartTime, EndTime);
}

void TimeDeletes() {
  AVLDupThingUnion Key, Value;
  memset(&Key, 0, sizeof(Key));
  memset(&Value, 0, sizeof(Value));
  const bigtime_t StartTime = system_time();
  for (int32 i = MaxCount; i > 0; i--) {
    Key.int32Thing = i;
    Value.int32Thing = 1;
    if (!AVLDupDelete(g_TheTree, &Key, &Value)) break;
  }
  const bigtime_t EndTime = system_time();
  ReportSpeedPhase(SPEED_DELETE, StartTime, EndTime);
}

}  // namespace

void AVLTestWindow::TestFunctionality() {
  int RandomIntsArray[MAXCOUNT];
  bool CheckedArray[MAXCOUNT];

  ReplaceTreeWithTestTree(this, "Functions");
  ShuffleKeys(RandomIntsArray);
  RunFunctionalityPhases(RandomIntsArray, CheckedArray);

  // ErrorExit: reached after the verdict and after every failure.
  TreeHasChanged();
  CopyGlobalTypesToPopupMenus();
}

void AVLTestWindow::TestSpeed() {
  ReplaceTreeWithTestTree(this, "Test Tree");
  TimeAdds();
  TimeIteration();
  TimeSearches();
  TimeDeletes();
  TreeHasChanged();
  CopyGlobalTypesToPopupMenus();
}
