// Ordered and range iteration: every form of bound, the include flags, and
// stopping the walk from the callback.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/TreeStructure.h"

namespace {

using inspection::Int32Thing;
using Pairs = std::vector<std::pair<int32, int32>>;

// One end of a range: absent, a key alone, or a key with a value.
struct Bound {
  // An absent key leaves this end of the range open, since Walk then passes a null pointer for it.
  std::optional<int32> key;
  std::optional<int32> value;
  // In the cases below this changes the outcome only when a value is given: a key alone takes in
  // all its pairs with either setting.
  bool include = false;
};

struct RangeCase {
  const char *name;
  Bound start;
  Bound end;
  Pairs expected;
};

// Each TEST_F gets a fresh fixture and so its own tree of ten pairs; nothing one test does to it
// reaches the next.
class Iteration : public ::testing::Test {
 protected:
  // Keys 1 to 5, each with the values 10 and 20.
  void SetUp() override {
    tree_ = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, nullptr, 0);
    ASSERT_NE(tree_, nullptr);
    // Keys and values go in descending, the reverse of the order expected from a walk, so
    // insertion order cannot pass for sorted order.
    for (int32 Key = 5; Key >= 1; Key--) {
      for (int32 Value : {20, 10}) {
        AVLDupThingUnion K = Int32Thing(Key), V = Int32Thing(Value);
        ASSERT_TRUE(AVLDupAdd(tree_, &K, &V));
      }
    }
  }
  void TearDown() override { AVLDupFreeTree(tree_); }

  // Turns two Bounds into the pointer arguments of AVLDupIterate and returns the pairs in the
  // order reported. The 0 from value_or is only a filler: when the optional is empty, a null
  // pointer is passed instead of the thing's address.
  Pairs Walk(const Bound &Start, const Bound &End, bool *ResultPntr = nullptr) {
    AVLDupThingUnion StartKey = Int32Thing(Start.key.value_or(0));
    AVLDupThingUnion StartValue = Int32Thing(Start.value.value_or(0));
    AVLDupThingUnion EndKey = Int32Thing(End.key.value_or(0));
    AVLDupThingUnion EndValue = Int32Thing(End.value.value_or(0));
    inspection::Int32Pairs Collected;
    bool Result =
        AVLDupIterate(tree_, Start.key ? &StartKey : nullptr, Start.value ? &StartValue : nullptr,
                      Start.include, End.key ? &EndKey : nullptr, End.value ? &EndValue : nullptr,
                      End.include, inspection::Int32Pairs::Collect, &Collected);
    if (ResultPntr != nullptr) *ResultPntr = Result;
    return Collected.pairs;
  }

  AVLDupTreePointer tree_ = nullptr;
};

TEST_F(Iteration, ReportsExactlyThePairsInsideEachRange) {
  const Pairs All = {{1, 10}, {1, 20}, {2, 10}, {2, 20}, {3, 10},
                     {3, 20}, {4, 10}, {4, 20}, {5, 10}, {5, 20}};
  // Rows cover open ends, keys alone, full pairs and bounds that match nothing stored. For
  // example, {2, 15} to {2, 25} lies around the stored value 20 and yields just {2, 20}, while a
  // start after the end yields an empty result, not a failure.
  const RangeCase Cases[] = {
      {"no bounds", {}, {}, All},
      {"exact pair, both inclusive", {3, 20, true}, {3, 20, true}, {{3, 20}}},
      {"exact pair, start exclusive", {3, 20, false}, {3, 20, true}, {}},
      {"exact pair, end exclusive", {3, 20, true}, {3, 20, false}, {}},
      {"exact pair, both exclusive", {3, 20, false}, {3, 20, false}, {}},
      {"key alone at both ends, exclusive", {3, {}, false}, {3, {}, false}, {{3, 10}, {3, 20}}},
      {"key alone at both ends, inclusive", {3, {}, true}, {3, {}, true}, {{3, 10}, {3, 20}}},
      {"up to a key, exclusive", {}, {2, {}, false}, {{1, 10}, {1, 20}, {2, 10}, {2, 20}}},
      {"from a key, exclusive", {4, {}, false}, {}, {{4, 10}, {4, 20}, {5, 10}, {5, 20}}},
      {"neighbouring keys",
       {2, {}, false},
       {4, {}, false},
       {{2, 10}, {2, 20}, {3, 10}, {3, 20}, {4, 10}, {4, 20}}},
      {"between pairs, exclusive", {2, 20, false}, {4, 10, false}, {{3, 10}, {3, 20}}},
      {"between pairs, inclusive",
       {2, 20, true},
       {4, 10, true},
       {{2, 20}, {3, 10}, {3, 20}, {4, 10}}},
      {"value not stored", {2, 15, true}, {2, 25, true}, {{2, 20}}},
      {"keys not stored", {0, {}, false}, {6, {}, false}, All},
      {"start after end", {4, {}, true}, {2, {}, true}, {}},
      {"start pair after end pair", {3, 20, true}, {3, 10, true}, {}},
      {"below every key", {}, {0, {}, true}, {}},
      {"above every key", {6, {}, true}, {}, {}},
  };
  for (const RangeCase &Case : Cases) {
    SCOPED_TRACE(Case.name);
    // Starts false so that the check for true below can pass only if the walk itself reported it.
    bool Result = false;
    EXPECT_EQ(Walk(Case.start, Case.end, &Result), Case.expected);
    EXPECT_TRUE(Result) << "a walk that ran to its end reports true";
  }
}

// Counts its calls and returns false at call number stopAt. With stopAt 3 the calls return true,
// true, false. The default of 0 refuses at the very first call, as 1 < 0 is false.
struct StopAfter {
  int calls = 0;
  int stopAt = 0;
  static bool Callback(AVLDupThingConstPointer, AVLDupThingConstPointer, void *ExtraData) {
    StopAfter *Self = static_cast<StopAfter *>(ExtraData);
    return ++Self->calls < Self->stopAt;
  }
};

TEST_F(Iteration, StopsAtOnceWhenTheCallbackSaysSo) {
  // First, middle and last of the ten pairs: stopping at the tenth must still give false, although
  // no pair is left to report.
  for (int StopAt : {1, 3, 10}) {
    StopAfter Stop;
    Stop.stopAt = StopAt;
    EXPECT_FALSE(AVLDupIterate(tree_, nullptr, nullptr, false, nullptr, nullptr, false,
                               StopAfter::Callback, &Stop));
    // An equal count shows that the callback was not called again after it returned false.
    EXPECT_EQ(Stop.calls, StopAt);
  }
  // Keys 2 to 4 hold six pairs, so a stop at the second falls well inside the range.
  StopAfter InRange;
  InRange.stopAt = 2;
  AVLDupThingUnion Two = Int32Thing(2), Four = Int32Thing(4);
  EXPECT_FALSE(AVLDupIterate(tree_, &Two, nullptr, false, &Four, nullptr, false,
                             StopAfter::Callback, &InRange));
  EXPECT_EQ(InRange.calls, 2);
}

TEST_F(Iteration, RefusesANullTreeOrCallback) {
  int Calls = 0;
  EXPECT_FALSE(AVLDupIterate(nullptr, nullptr, nullptr, false, nullptr, nullptr, false,
                             StopAfter::Callback, &Calls));
  EXPECT_FALSE(
      AVLDupIterate(tree_, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, &Calls));
}

TEST(IterationOfAnEmptyTree, CallsNothingAndReportsTrue) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, nullptr, 0);
  // stopAt stays 0, so even one call would return false and show in both the result and the count.
  StopAfter Never;
  EXPECT_TRUE(AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                            StopAfter::Callback, &Never));
  AVLDupThingUnion One = Int32Thing(1);
  // The same pair at both ends, included, is the exact lookup; it too must report true when
  // nothing is found.
  EXPECT_TRUE(AVLDupIterate(Tree, &One, &One, true, &One, &One, true, StopAfter::Callback, &Never));
  EXPECT_EQ(Never.calls, 0);
  AVLDupFreeTree(Tree);
}

// The walk hands over the stored node's own things and passes the extra
// pointer through unchanged.
TEST_F(Iteration, PassesTheNodesOwnThingsAndTheExtraPointer) {
  struct Seen {
    std::vector<AVLDupThingConstPointer> keys;
  } Record;
  // A lambda without captures converts to a plain function pointer, so Record can be reached only
  // through ExtraData.
  auto Callback = [](AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer,
                     void *ExtraData) -> bool {
    static_cast<Seen *>(ExtraData)->keys.push_back(KeyPntr);
    return true;
  };
  ASSERT_TRUE(
      AVLDupIterate(tree_, nullptr, nullptr, false, nullptr, nullptr, false, Callback, &Record));
  std::vector<AVLDupThingConstPointer> NodeKeys;
  for (const inspection::Node *Node : inspection::InOrder(tree_)) NodeKeys.push_back(&Node->key);
  // Compares addresses, not contents: a walk that handed over copies of the keys would fail here.
  // The order must match the in-order node list as well.
  EXPECT_EQ(Record.keys, NodeKeys);
}

}  // namespace
