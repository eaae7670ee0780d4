// The "Functionality" self test, run from its button in the real program on
// the memory display: its verdict with a sound library, the tree and menus
// it leaves, its shuffle, and the faults it catches in a library made to
// misbehave through the fault-injection hooks.

#include <algorithm>
#include <cstdlib>

#include "application/AVLTestSelfTests.h"
#include "tests/application/SelfTestSupport.h"

namespace application_test {
namespace {

#ifdef AVL_FAULT_INJECTION
constexpr bool kHooksBuilt = true;
#else
constexpr bool kHooksBuilt = false;
void AVLDupTestSetAllocationCountdown(int) {}
long AVLDupTestGetAllocationCount() {
  return 0;
}
void AVLDupTestSetLostAddCountdown(int) {}
#endif

#define SKIP_WITHOUT_HOOKS() \
  if (!kHooksBuilt) GTEST_SKIP() << "built without AVL_FAULT_INJECTION"

std::string Message(FunctionalityTestMessages Id) {
  return g_FunctionalityTestMessages[Id];
}

TEST(FunctionalityTestMessages, AreTheProgramsOwnTexts) {
  const struct {
    FunctionalityTestMessages id;
    const char *text;
  } Cases[] = {
      {FT_VALUE_OUT_OF_BOUNDS, "Value is corrupt, out of bounds."},
      {FT_KEY_DOES_NOT_MATCH_VALUE, "Key doesn't match value."},
      {FT_KEY_OUT_OF_ORDER, "Key is out of order, should be always increasing."},
      {FT_DUPLICATED_INDEX, "Duplicated index, something is wrong."},
      {FT_ADD_COUNT_MISMATCH, "Count doesn't match number of nodes added."},
      {FT_ADD_MISSING_INDEX, "Missing an index value during addition."},
      {FT_ADD_PHASE_FAILED,
       "Ran out of memory or detected an error, while adding initial random nodes."},
      {FT_ADD_TREE_COUNT_WRONG, "Tree's count is incorrect after inserts finished."},
      {FT_EXACT_SEARCH_BOTH_INCLUSIVE, "Exact search with equals failed."},
      {FT_EXACT_SEARCH_START_EXCLUSIVE, "Exact search with equals failed 2."},
      {FT_EXACT_SEARCH_END_EXCLUSIVE, "Exact search with equals failed 3."},
      {FT_EXACT_SEARCH_BOTH_EXCLUSIVE, "Exact search with equals failed 4."},
      {FT_KEY_RANGE_SEARCH_EXCLUSIVE, "Key range search failed."},
      {FT_KEY_RANGE_SEARCH_INCLUSIVE, "Key range search failed 2."},
      {FT_LOWER_RANGE_SEARCH, "Lower range search failed."},
      {FT_UPPER_RANGE_SEARCH, "Upper range search failed."},
      {FT_MIDDLING_RANGE_SEARCH, "Middling range search failed."},
      {FT_DELETE_COUNT_MISMATCH, "Count doesn't match number of nodes deleted."},
      {FT_DELETE_MISSING_INDEX, "Missing an index value during deletion."},
      {FT_DELETE_PHASE_FAILED, "Something went wrong while deleting nodes."},
      {FT_DELETE_TREE_COUNT_WRONG, "Tree's count is incorrect after deletion."},
      {FT_PASSED, "Functionality tests passed."},
  };
  ASSERT_EQ(std::size(Cases), size_t(FT_MESSAGE_COUNT)) << "a message has no case";
  for (const auto &Case : Cases) EXPECT_EQ(Message(Case.id), Case.text) << "message " << Case.id;
}

class FunctionalityTest : public SelfTestTest {};

TEST_F(FunctionalityTest, APassShowsOneAlertAndLeavesAnEmptyInt32TreeInPlaceOfTheUsersPairs) {
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  ASSERT_NO_FATAL_FAILURE(AddPair("1.5", "2.5"));
  ASSERT_NO_FATAL_FAILURE(AddPair("3.5", "4.5"));
  ASSERT_EQ(CountText(), "2");
  ASSERT_NO_FATAL_FAILURE(WaitForRedraw());
  ASSERT_GT(BoxPixels(), 0) << "the user's pairs are not drawn";

  // While the verdict is up the window redraws from a picture that no
  // longer holds the user's freed pairs.
  const BRect TreeFrame = FrameInWindow("AVLTreeView");
  EXPECT_EQ(RunFunctionalityTest([&] {
              EXPECT_TRUE(WaitFor([&] { return BoxPixelsIn(TreeFrame) == 0; }))
                  << "the window still draws the freed pairs while the alert is up";
            }),
            std::vector<std::string>{Message(FT_PASSED)});

  EXPECT_EQ(CountText(), "0");
  EXPECT_TRUE(TreePairs().empty());
  ExpectInt32TreeNamed("Functions");
  EXPECT_EQ(LaidOutLevels(), 0);
  ASSERT_NO_FATAL_FAILURE(WaitForRedraw());
  EXPECT_EQ(BoxPixels(), 0) << "the picture is not empty";
}

TEST_F(FunctionalityTest, TwoRunsInOneProcessContinueTheGeneratorsSequenceAndBothPass) {
  // The program never seeds the generator: the second run shuffles with
  // the draws after the first run's, and so adds in another order.
  const unsigned Seed = 20240611;
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  srand(Seed);
  EXPECT_EQ(RunFunctionalityTest(), std::vector<std::string>{Message(FT_PASSED)});
  EXPECT_EQ(RunFunctionalityTest(), std::vector<std::string>{Message(FT_PASSED)});
  const int NextDraw = rand();
  EXPECT_EQ(CountText(), "0");

  srand(Seed);
  for (int i = 0; i < 2 * kFunctionalityPairs; i++) rand();
  EXPECT_EQ(NextDraw, rand()) << "the runs did not take one draw per key from the generator";
  EXPECT_NE(ReferenceShuffle(Seed), ReferenceShuffle(Seed, kFunctionalityPairs));
}

// The pairs the test tree holds, as (key, value), in value order: the
// value is the step that added the pair.
std::vector<std::pair<int, int>> PairsByStep(const std::vector<std::string> &Pairs) {
  std::vector<std::pair<int, int>> ByStep;
  for (const std::string &Pair : Pairs) {
    const size_t Slash = Pair.find('/');
    ByStep.emplace_back(std::atoi(Pair.substr(0, Slash).c_str()),
                        std::atoi(Pair.substr(Slash + 1).c_str()));
  }
  std::sort(ByStep.begin(), ByStep.end(),
            [](const auto &A, const auto &B) { return A.second < B.second; });
  return ByStep;
}

// How the library allocates for a tree like the test's: the allocations
// the tree itself takes, and the last step of a full run whose add
// allocates, with the allocations the adds before it make. The library
// may take node records from larger blocks, so not every add allocates.
struct AllocationPlan {
  long perTree = 0;
  int lastAllocatingStep = -1;
  long beforeThatStep = 0;  // allocations of the adds before it
};

AllocationPlan MeasureAllocations() {
  AllocationPlan Plan;
  const long Before = AVLDupTestGetAllocationCount();
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "Functions", 0);
  const long AfterTree = AVLDupTestGetAllocationCount();
  Plan.perTree = AfterTree - Before;
  AVLDupThingUnion Key = {}, Value = {};
  for (int Step = 0; Step < kFunctionalityPairs; Step++) {
    Key.int32Thing = Step;
    Value.int32Thing = Step;
    const long BeforeAdd = AVLDupTestGetAllocationCount();
    AVLDupAdd(Tree, &Key, &Value);
    if (AVLDupTestGetAllocationCount() > BeforeAdd) {
      Plan.lastAllocatingStep = Step;
      Plan.beforeThatStep = BeforeAdd - AfterTree;
    }
  }
  AVLDupFreeTree(Tree);
  return Plan;
}

constexpr int kLostStep = 500;  // 0-based step of the add that loses its pair

struct FaultCase {
  const char *name;
  std::function<void()> arm;  // makes the library misbehave from now on
  std::vector<FunctionalityTestMessages> alerts;
  int failingStep;  // the pairs of the steps before it are left; -1: no tree
};

TEST_F(FunctionalityTest, CatchesALibraryThatFailsOrLosesAPair) {
  SKIP_WITHOUT_HOOKS();
  const AllocationPlan Plan = MeasureAllocations();
  ASSERT_GT(Plan.perTree, 0);
  ASSERT_GE(Plan.lastAllocatingStep, 0) << "no add allocates";
  const FaultCase Cases[] = {
      {"the tree cannot be allocated",
       [] { AVLDupTestSetAllocationCountdown(1); },
       {FT_ADD_PHASE_FAILED},
       -1},
      // The last add that needs memory; part way through the run whenever
      // the library allocates after the first add.
      {"an add runs out of memory",
       [&] {
         AVLDupTestSetAllocationCountdown(static_cast<int>(Plan.perTree + Plan.beforeThatStep + 1));
       },
       {FT_ADD_PHASE_FAILED},
       Plan.lastAllocatingStep},
      // The walk right after the lossy add notices; the steps before stay.
      {"an add reports success without storing its pair",
       [] { AVLDupTestSetLostAddCountdown(kLostStep + 1); },
       {FT_ADD_COUNT_MISMATCH, FT_ADD_PHASE_FAILED},
       kLostStep},
  };
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  unsigned Seed = 7;
  for (const FaultCase &Case : Cases) {
    SCOPED_TRACE(Case.name);
    srand(++Seed);
    Case.arm();
    std::vector<std::string> Expected;
    for (FunctionalityTestMessages Id : Case.alerts) Expected.push_back(Message(Id));
    EXPECT_EQ(RunFunctionalityTest(), Expected);
    AVLDupTestSetAllocationCountdown(0);
    AVLDupTestSetLostAddCountdown(0);

    EXPECT_EQ(CountText(), Case.failingStep < 0 ? "No Tree" : std::to_string(Case.failingStep));
    EXPECT_EQ(MenuLabel("Key Type MenuBar"), "B_INT32_TYPE");
    EXPECT_EQ(MenuLabel("Value Type MenuBar"), "B_INT32_TYPE");
    if (Case.failingStep < 0) continue;
    // What is left is the first steps' pairs, keyed in the shuffled order.
    const std::vector<int> Order = ReferenceShuffle(Seed);
    const std::vector<std::pair<int, int>> Left = PairsByStep(TreePairs());
    ASSERT_EQ(Left.size(), size_t(Case.failingStep));
    for (int Step = 0; Step < Case.failingStep; Step++) {
      EXPECT_EQ(Left[Step], std::make_pair(Order[Step], Step)) << "step " << Step;
    }
    if (Case.failingStep == 0) continue;
    // The picture is laid out from them (too wide to show a box at the
    // scroll view's top left corner).
    EXPECT_GT(LaidOutLevels(), 0) << "the picture was not brought up to date";
  }
}

// ---------------------------------------------------------------------------
// The order walk's callback, on its own: each rule it checks, in its order.
// ---------------------------------------------------------------------------

struct OrderCase {
  const char *name;
  int previousKey;
  int key, value;
  bool alreadySeen;     // the value's entry of the checked array
  const char *message;  // NULL: the pair is accepted
};

TEST_F(FunctionalityTest, TheOrderWalkRejectsEachKindOfWrongPairWithItsOwnMessage) {
  // The record: values 0 .. 3 were added with keys 10, 20, 30, 40; the tree
  // must hold 3 pairs, so value 3 is out of bounds.
  int RandomArray[4] = {10, 20, 30, 40};
  const OrderCase Cases[] = {
      {"a good pair", 10, 20, 1, false, nullptr},
      {"the first pair", -1, 10, 0, false, nullptr},
      {"a negative value", -1, 10, -1, false, "Value is corrupt, out of bounds."},
      {"a value at the tree's size", -1, 40, 3, false, "Value is corrupt, out of bounds."},
      {"another step's key", -1, 30, 1, false, "Key doesn't match value."},
      {"a key equal to the last", 20, 20, 1, false,
       "Key is out of order, should be always increasing."},
      {"a key below the last", 30, 20, 1, false,
       "Key is out of order, should be always increasing."},
      {"a value seen before", 10, 20, 1, true, "Duplicated index, something is wrong."},
      // The bounds come first: no array is read with a bad value.
      {"a bad value and a bad key", 50, 99, 7, false, "Value is corrupt, out of bounds."},
  };
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  for (const OrderCase &Case : Cases) {
    SCOPED_TRACE(Case.name);
    bool CheckedArray[3] = {false, false, false};
    if (Case.alreadySeen) CheckedArray[Case.value] = true;
    OrderRecord Order = {Case.previousKey, 5, RandomArray, CheckedArray, 3};
    AVLDupThingUnion Key = {}, Value = {};
    Key.int32Thing = Case.key;
    Value.int32Thing = Case.value;
    bool Result = true;
    if (Case.message == nullptr) {
      Result = CheckOrderCallback(&Key, &Value, &Order);
      EXPECT_FALSE(AlertShown());
      EXPECT_TRUE(Result);
      EXPECT_EQ(Order.previousKey, Case.key);
      EXPECT_EQ(Order.totalCount, 6);
      EXPECT_TRUE(CheckedArray[Case.value]);
      continue;
    }
    const AlertSeen Alert =
        ShowAndAnswer([&] { Result = CheckOrderCallback(&Key, &Value, &Order); });
    EXPECT_EQ(Alert.text, Case.message);
    EXPECT_FALSE(Result);
    EXPECT_EQ(Order.previousKey, Case.previousKey) << "a rejected pair changed the walk";
    EXPECT_EQ(Order.totalCount, 5);
  }
}

}  // namespace
}  // namespace application_test
