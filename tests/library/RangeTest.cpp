// Ranges beyond the ascending walk: the backward walk, the count and the
// delete of a range, against a std::multiset of pairs, over every form of
// the two ends; the AVL invariants after every delete, and every pair left
// in the node record it had.  Then a randomised run over every combination
// of thing types, adds telling what they did, with the invariants checked
// after every operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/PairModel.h"
#include "tests/library/RandomPairs.h"
#include "tests/library/TreeStructure.h"

namespace {

using inspection::Int32Thing;
using IntPair = std::pair<int32, int32>;

// One end of a range: absent, a key alone, or a key and a value included
// or not.
struct End {
  // A key alone takes in every pair with it, whatever its flag says.
  enum Form { kNone, kKey, kKeyIncluded, kPairIncluded, kPairExcluded } form;
  // The defaults matter only to the forms that don't read them: kNone uses neither field, and the
  // two key forms never look at value.
  int32 key = 0, value = 0;
};

// EveryRange crosses this list with itself, so a new form has to be added here as well as to the
// enum, and AfterStart, BeforeEnd and RangeArguments have to learn it.
const End::Form kForms[] = {End::kNone, End::kKey, End::kKeyIncluded, End::kPairIncluded,
                            End::kPairExcluded};

// Says whether a pair lies on the inner side of the start, and with BeforeEnd serves as the
// reference for what the library should report. Key forms compare the key alone, so for start key
// 3 the pair (3, 0) is inside. Pair forms use the lexicographic order of std::pair, so for an
// excluded (3, 5) the pair (3, 6) is inside and (3, 5) is not.
bool AfterStart(const End &Start, const IntPair &Pair) {
  switch (Start.form) {
    case End::kNone:
      return true;
    case End::kKey:
    case End::kKeyIncluded:
      return Pair.first >= Start.key;
    case End::kPairIncluded:
      return Pair >= IntPair(Start.key, Start.value);
    default:
      // Reached by kPairExcluded alone, as the other four forms have their cases above.
      return Pair > IntPair(Start.key, Start.value);
  }
}

// Mirror of AfterStart: an end with key 6 alone still takes in (6, 9), while an excluded (6, 4)
// stops at the last pair below it.
bool BeforeEnd(const End &Finish, const IntPair &Pair) {
  switch (Finish.form) {
    case End::kNone:
      return true;
    case End::kKey:
    case End::kKeyIncluded:
      return Pair.first <= Finish.key;
    case End::kPairIncluded:
      return Pair <= IntPair(Finish.key, Finish.value);
    default:
      return Pair < IntPair(Finish.key, Finish.value);
  }
}

// The six range arguments of the library for two ends; the things live in
// the object.
struct RangeArguments {
  // Filled from the constructor's parameters whatever the form is; the accessors below decide
  // whether the library gets to see them or a null pointer.
  AVLDupThingUnion startKey, startValue, endKey, endValue;
  // References, not copies: both ends have to outlive this object. The tests keep to that by
  // building it inside the loop body that holds the ends.
  const End &start, &finish;
  RangeArguments(const End &Start, const End &Finish)
      : startKey(Int32Thing(Start.key)),
        startValue(Int32Thing(Start.value)),
        endKey(Int32Thing(Finish.key)),
        endValue(Int32Thing(Finish.value)),
        start(Start),
        finish(Finish) {}
  const AVLDupThingUnion *StartKey() const {
    return start.form == End::kNone ? nullptr : &startKey;
  }
  // Relies on the order of the enum, where the two pair forms come last. A form added after them
  // would be taken as one with a value.
  const AVLDupThingUnion *StartValue() const {
    return start.form >= End::kPairIncluded ? &startValue : nullptr;
  }
  // kKey and kKeyIncluded differ in nothing but this flag, and AfterStart treats them alike, so a
  // library that let the flag affect a bare key would fail the comparison.
  bool IncludeStart() const {
    return start.form == End::kPairIncluded || start.form == End::kKeyIncluded;
  }
  const AVLDupThingUnion *EndKey() const { return finish.form == End::kNone ? nullptr : &endKey; }
  const AVLDupThingUnion *EndValue() const {
    return finish.form >= End::kPairIncluded ? &endValue : nullptr;
  }
  bool IncludeEnd() const {
    return finish.form == End::kPairIncluded || finish.form == End::kKeyIncluded;
  }
};

// Scans the whole model instead of using its bounds, so that the expected answer doesn't depend on
// range logic like that under test. The multiset is sorted, so the result is ascending and the
// backward tests have to reverse it. Crossed ends give an empty vector.
std::vector<IntPair> Inside(const std::multiset<IntPair> &Model, const End &Start,
                            const End &Finish) {
  std::vector<IntPair> Result;
  for (const IntPair &Pair : Model) {
    if (AfterStart(Start, Pair) && BeforeEnd(Finish, Pair)) Result.push_back(Pair);
  }
  return Result;
}

// Collects reported pairs; stops after stopAfter of them (0: never).
struct Collected {
  std::vector<IntPair> pairs;
  // Compared after the current pair has been stored, so a value of 3 means that the third pair is
  // kept and the callback then returns false.
  size_t stopAfter = 0;
  // Reads the int32 members of both things, so it fits only trees with int32 keys and values. Data
  // has to point to a Collected.
  static bool Collect(AVLDupThingConstPointer K, AVLDupThingConstPointer V, void *Data) {
    Collected *Self = static_cast<Collected *>(Data);
    Self->pairs.emplace_back(K->int32Thing, V->int32Thing);
    return Self->stopAfter == 0 || Self->pairs.size() < Self->stopAfter;
  }
};

// Keys 0 to 9 with values 0 to 9 and every third pair missing: many pairs
// per key, and bounds that fall on stored and on missing pairs.
class RangeOnIntTree : public testing::Test {
 protected:
  void SetUp() override { Fill(); }
  void TearDown() override { AVLDupFreeTree(tree_); }

  // Builds the tree and the model anew from the same pairs. SetUp calls it once, and the delete
  // test calls it after each range. An ASSERT in here ends Fill alone, not the test that called
  // it.
  void Fill() {
    // On the first call tree_ is still null; on later ones it is the tree left over from the last
    // range.
    AVLDupFreeTree(tree_);
    model_.clear();
    tree_ = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "ranges", 3);
    ASSERT_NE(tree_, nullptr);
    for (int32 i = 99; i >= 0; i--) {
      // Leaves 67 of the 100 pairs. Key 0 keeps the values 0, 2, 3, 5, 6, 8 and 9, while key 1
      // keeps 1, 2, 4, 5, 7 and 8, so the gaps shift from key to key.
      if (i % 3 == 1) continue;
      const AVLDupThingUnion K = Int32Thing(i / 10), V = Int32Thing(i % 10);
      // The pairs are all different, so any answer but an added pair means the add itself went
      // wrong.
      ASSERT_EQ(AVLDupAddWithResult(tree_, &K, &V), AVLDUP_ADDED_A_PAIR);
      model_.insert({i / 10, i % 10});
    }
  }

  // Every pair of ends: each form, with keys and values around the domain.
  static std::vector<std::pair<End, End>> EveryRange() {
    std::vector<std::pair<End, End>> Ranges;
    for (End::Form StartForm : kForms) {
      for (End::Form EndForm : kForms) {
        // -1 and 10 lie just outside the stored keys 0 to 9. Since start and end keys are chosen
        // independently, some ranges are crossed, such as 9 to 3, and have to come out empty.
        for (int32 StartKey : {-1, 0, 3, 9, 10}) {
          for (int32 EndKey : {-1, 3, 6, 9, 10}) {
            for (int32 Value : {0, 1, 5, 9}) {
              // The end gets the mirrored value, so within one key both wide and crossed ranges
              // occur: value 0 gives (3, 0) to (3, 9), and value 9 gives (3, 9) to (3, 0). In all
              // this makes 5 * 5 * 5 * 5 * 4 = 2500 ranges.
              Ranges.push_back({End{StartForm, StartKey, Value}, End{EndForm, EndKey, 9 - Value}});
            }
          }
        }
      }
    }
    return Ranges;
  }

  AVLDupTreePointer tree_ = nullptr;
  // Holds each pair once, which matters because erase by value removes every equal element.
  std::multiset<IntPair> model_;
};

TEST_F(RangeOnIntTree, TheBackwardWalkReportsTheRangeInDescendingOrder) {
  // The vector returned by EveryRange lives until the loop ends, so the references that Args keeps
  // to Start and Finish stay valid.
  for (const auto &[Start, Finish] : EveryRange()) {
    const RangeArguments Args(Start, Finish);
    std::vector<IntPair> Expected = Inside(model_, Start, Finish);
    std::reverse(Expected.begin(), Expected.end());
    for (size_t StopAfter : {size_t{0}, size_t{1}, size_t{3}}) {
      Collected Seen;
      Seen.stopAfter = StopAfter;
      const bool RanToEnd = AVLDupIterateBackward(
          tree_, Args.StartKey(), Args.StartValue(), Args.IncludeStart(), Args.EndKey(),
          Args.EndValue(), Args.IncludeEnd(), Collected::Collect, &Seen);
      std::vector<IntPair> Wanted = Expected;
      // Equality counts as stopped. With exactly three pairs in the range and StopAfter 3, the
      // callback returns false on the last pair, and the walk has to answer false although nothing
      // was left to report.
      const bool Stopped = StopAfter > 0 && Wanted.size() >= StopAfter;
      if (Stopped) Wanted.resize(StopAfter);
      ASSERT_EQ(Seen.pairs, Wanted)
          << "start form " << Start.form << " (" << Start.key << ", " << Start.value
          << "), end form " << Finish.form << " (" << Finish.key << ", " << Finish.value
          << "), stop after " << StopAfter;
      ASSERT_EQ(RanToEnd, !Stopped);
    }
  }
}

TEST_F(RangeOnIntTree, TheCountOfARangeIsThePairsInsideIt) {
  for (const auto &[Start, Finish] : EveryRange()) {
    const RangeArguments Args(Start, Finish);
    // No range holds more than 67 pairs, so this start value shows up if the call succeeds without
    // writing the count.
    uint32 Count = 12345;
    ASSERT_TRUE(AVLDupCountRange(tree_, Args.StartKey(), Args.StartValue(), Args.IncludeStart(),
                                 Args.EndKey(), Args.EndValue(), Args.IncludeEnd(), &Count));
    ASSERT_EQ(Count, Inside(model_, Start, Finish).size())
        << "start form " << Start.form << " (" << Start.key << ", " << Start.value << "), end form "
        << Finish.form << " (" << Finish.key << ", " << Finish.value << ")";
  }
}

// Every node left after a delete is the one its pair had before.
std::map<IntPair, const inspection::Node *> NodesByPair(AVLDupTreePointer Tree) {
  std::map<IntPair, const inspection::Node *> Nodes;
  for (const inspection::Node *Node : inspection::InOrder(Tree)) {
    Nodes[{Node->key.int32Thing, Node->value.int32Thing}] = Node;
  }
  return Nodes;
}

TEST_F(RangeOnIntTree, ADeleteRemovesExactlyTheRangeAndLeavesABalancedTree) {
  for (const auto &[Start, Finish] : EveryRange()) {
    SCOPED_TRACE(testing::Message() << "start form " << Start.form << " (" << Start.key << ", "
                                    << Start.value << "), end form " << Finish.form << " ("
                                    << Finish.key << ", " << Finish.value << ")");
    const RangeArguments Args(Start, Finish);
    // Both the expected pairs and the node snapshot have to be taken before the delete, while tree
    // and model still agree.
    const std::vector<IntPair> Removed = Inside(model_, Start, Finish);
    const std::map<IntPair, const inspection::Node *> Before = NodesByPair(tree_);
    uint32 Count = 12345;
    ASSERT_TRUE(AVLDupDeleteRange(tree_, Args.StartKey(), Args.StartValue(), Args.IncludeStart(),
                                  Args.EndKey(), Args.EndValue(), Args.IncludeEnd(), &Count));
    ASSERT_EQ(Count, Removed.size());
    for (const IntPair &Pair : Removed) model_.erase(Pair);
    inspection::CheckStructure(tree_);
    // Ends the test on any failure so far, including one from CheckStructure or from the EXPECT
    // below in an earlier round, so that the 2500 ranges don't repeat the same report.
    ASSERT_FALSE(HasFailure());
    const std::map<IntPair, const inspection::Node *> After = NodesByPair(tree_);
    // Equal sizes here, together with finding every model pair in the loop below, prove that the
    // tree holds exactly the model's pairs.
    ASSERT_EQ(After.size(), model_.size());
    for (const IntPair &Pair : model_) {
      ASSERT_EQ(After.count(Pair), 1u) << Pair.first << ", " << Pair.second << " lost";
      EXPECT_EQ(After.at(Pair), Before.at(Pair)) << "a pair left moved to another node record";
    }
    // Each range is tried on the full set of 67 pairs; without the refill the later ranges would
    // meet a tree already emptied by the earlier ones.
    Fill();
  }
}

// Deletes one range after another, each of a random size at a random place,
// until the tree is empty: the joins meet subtrees of every height.
TEST_F(RangeOnIntTree, RangesDeletedOneAfterAnotherEmptyTheTreeAndReleaseItsPool) {
  const unsigned Seed = random_pairs::SeedFromEnvironment();
  RecordProperty("AVL_TEST_SEED", std::to_string(Seed));
  std::mt19937 Generator(Seed);
  // The tree from SetUp is replaced here, and TearDown frees the new one.
  AVLDupFreeTree(tree_);
  tree_ = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "ranges", 0);
  model_.clear();
  for (int32 i = 0; i < 3000; i++) {
    // The loop index as value makes every pair unique, so each add must succeed, while 3000 pairs
    // on 600 keys give about five pairs per key.
    const AVLDupThingUnion K = Int32Thing(static_cast<int32>(Generator() % 600)), V = Int32Thing(i);
    ASSERT_TRUE(AVLDupAdd(tree_, &K, &V));
    model_.insert({K.int32Thing, i});
  }
  while (!model_.empty()) {
    // Start keys run from -10 to 609, so ranges can hang over both edges of the keys 0 to 599 and
    // every key can be hit, which lets the loop come to an end.
    const int32 From = static_cast<int32>(Generator() % 620) - 10;
    const End Start{End::kKey, From, 0},
        Finish{End::kKey, From + static_cast<int32>(Generator() % 40), 0};
    SCOPED_TRACE(testing::Message()
                 << "seed " << Seed << ", keys " << Start.key << " to " << Finish.key);
    const RangeArguments Args(Start, Finish);
    const std::vector<IntPair> Removed = Inside(model_, Start, Finish);
    uint32 Count = 0;
    // Null values and false flags are what the kKey form stands for, so Inside and the library are
    // asked about the same range.
    ASSERT_TRUE(AVLDupDeleteRange(tree_, Args.StartKey(), nullptr, false, Args.EndKey(), nullptr,
                                  false, &Count));
    ASSERT_EQ(Count, Removed.size());
    for (const IntPair &Pair : Removed) model_.erase(Pair);
    ASSERT_EQ(AVLDupGetTreeCount(tree_), model_.size());
    inspection::CheckStructure(tree_);
    ASSERT_FALSE(HasFailure());
  }
  // An empty tree must have no root left, which the pair count alone would not show.
  EXPECT_EQ(inspection::View(tree_)->rootPntr, nullptr);
}

TEST(RangeArgumentsMissing, FailWithoutTouchingTheTree) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, nullptr, 1);
  ASSERT_NE(Tree, nullptr);
  const AVLDupThingUnion K = Int32Thing(1);
  ASSERT_TRUE(AVLDupAdd(Tree, &K, &K));
  // Set to something other than 0 so that the check after the failing call proves the call wrote a
  // zero. The same is done again before the delete.
  uint32 Count = 7;
  EXPECT_FALSE(AVLDupCountRange(nullptr, nullptr, nullptr, false, nullptr, nullptr, false, &Count));
  EXPECT_EQ(Count, 0u);
  // A count needs a place for its result and fails without one, whereas the delete at the end of
  // this test takes a null count and still succeeds.
  EXPECT_FALSE(AVLDupCountRange(Tree, nullptr, nullptr, false, nullptr, nullptr, false, nullptr));
  Count = 7;
  EXPECT_FALSE(
      AVLDupDeleteRange(nullptr, nullptr, nullptr, false, nullptr, nullptr, false, &Count));
  EXPECT_EQ(Count, 0u);
  Collected Seen;
  EXPECT_FALSE(AVLDupIterateBackward(nullptr, nullptr, nullptr, false, nullptr, nullptr, false,
                                     Collected::Collect, &Seen));
  EXPECT_FALSE(AVLDupIterateBackward(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                                     nullptr, &Seen));
  // Neither failed walk may have reported a pair, even though the second one was given a tree with
  // a pair in it.
  EXPECT_TRUE(Seen.pairs.empty());
  EXPECT_EQ(AVLDupAddWithResult(nullptr, &K, &K), AVLDUP_ADD_FAILED);
  EXPECT_EQ(AVLDupAddWithResult(Tree, nullptr, &K), AVLDUP_ADD_FAILED);
  EXPECT_EQ(AVLDupAddWithResult(Tree, &K, nullptr), AVLDUP_ADD_FAILED);
  // The whole range, with no place for the count.
  EXPECT_TRUE(AVLDupDeleteRange(Tree, nullptr, nullptr, false, nullptr, nullptr, false, nullptr));
  // Two absent ends mean the whole tree, so the one pair added at the top is gone.
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  AVLDupFreeTree(Tree);
}

TEST(AddWithResult, ANullStringIsAddedAsTheEmptyStringAndThenAlreadyThere) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, nullptr, 0);
  ASSERT_NE(Tree, nullptr);
  AVLDupThingUnion NoString = {}, Empty = {};
  NoString.longStringThing.isLongString = 1;  // stringPntr NULL
  // The null string is the key here and the value in the next call. The swapped pair is found as
  // already there, so the two forms are equal in both positions, and a single pair is left.
  EXPECT_EQ(AVLDupAddWithResult(Tree, &NoString, &Empty), AVLDUP_ADDED_A_PAIR);
  EXPECT_EQ(AVLDupAddWithResult(Tree, &Empty, &NoString), AVLDUP_ALREADY_IN_TREE);
  EXPECT_EQ(AVLDupAddWithResult(Tree, &Empty, &Empty), AVLDUP_ALREADY_IN_TREE);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 1u);
  AVLDupFreeTree(Tree);
}

// ---- randomised: every combination of types ----

using pair_model::InsideEnd;
using pair_model::InsideStart;
using pair_model::Model;
using pair_model::ModelPair;
using pair_model::ModelWalk;
using pair_model::RangeBound;
using pair_model::SamePair;

// Runs random operations on one tree and on a std::set side by side. Each operation works out its
// expected answer from the set, and Step compares structure and size after every one of them,
// reads included.
class RandomRanges {
 public:
  RandomRanges(type_code KeyType, type_code ValueType, std::mt19937 *Generator)
      : keyType_(KeyType), valueType_(ValueType), generator_(Generator), source_(Generator) {
    // A constructor can't use ASSERT, so a failed allocation is left for the test to find through
    // Ready before the first Step.
    tree_ = AVLDupAllocTree(KeyType, ValueType, "random ranges", 2);
  }
  ~RandomRanges() { AVLDupFreeTree(tree_); }
  bool Ready() const { return tree_ != nullptr; }

  void Step() {
    // Six in ten steps add, one deletes a range, one counts and two walk backward. Adds outweigh
    // the deletes because a single delete can take away many pairs.
    const unsigned What = (*generator_)() % 10;
    if (What < 6) {
      Add();
    } else if (What < 7) {
      DeleteRange();
    } else if (What < 8) {
      Count();
    } else {
      WalkBackward();
    }
    inspection::CheckStructure(tree_);
    ASSERT_EQ(AVLDupGetTreeCount(tree_), model_.size());
  }

 private:
  // A range's two ends and the things for them, released with it.
  struct Range {
    RangeBound start, end;
    // In the order start key, start value, end key, end value. They are filled by DrawRange, which
    // has to run right after construction because the destructor frees all four whether or not the
    // ends use them.
    AVLDupThingUnion things[4];
    type_code keyType, valueType;
    // Keys and values alternate and may differ in type, so each thing is freed as an array of one.
    // A copy of a Range would free the same things again, so it is handed on by pointer or
    // reference.
    ~Range() {
      AVLDupFreeThingArray(&things[0], keyType, 1);
      AVLDupFreeThingArray(&things[1], valueType, 1);
      AVLDupFreeThingArray(&things[2], keyType, 1);
      AVLDupFreeThingArray(&things[3], valueType, 1);
    }
    const AVLDupThingUnion *StartKey() const { return start.present ? &things[0] : nullptr; }
    const AVLDupThingUnion *StartValue() const { return start.withValue ? &things[1] : nullptr; }
    const AVLDupThingUnion *EndKey() const { return end.present ? &things[2] : nullptr; }
    const AVLDupThingUnion *EndValue() const { return end.withValue ? &things[3] : nullptr; }
  };

  // The two ends are drawn independently, so they may be crossed and the range empty. The things
  // are made even for an absent end, which keeps the destructor free of cases.
  void DrawRange(Range *R) {
    R->keyType = keyType_;
    R->valueType = valueType_;
    R->start = source_.DrawBound(keyType_, valueType_);
    R->end = source_.DrawBound(keyType_, valueType_);
    R->things[0] = random_pairs::OwnedThing(R->start.pair.first);
    R->things[1] = random_pairs::OwnedThing(R->start.pair.second);
    R->things[2] = random_pairs::OwnedThing(R->end.pair.first);
    R->things[3] = random_pairs::OwnedThing(R->end.pair.second);
  }

  // Gives the pairs in the order of the set. WalkBackward compares position by position, so that
  // order has to agree with the tree's order for every type.
  std::vector<ModelPair> InsideRange(const Range &R) const {
    std::vector<ModelPair> Result;
    for (const ModelPair &Pair : model_) {
      if (InsideStart(R.start, Pair) && InsideEnd(R.end, Pair)) Result.push_back(Pair);
    }
    return Result;
  }

  void Add() {
    // Braces fix the order of the draws, key before value, so a seed gives the same pairs on each
    // run.
    const ModelPair Pair{source_.Draw(keyType_), source_.Draw(valueType_)};
    AVLDupThingUnion K = random_pairs::OwnedThing(Pair.first);
    AVLDupThingUnion V = random_pairs::OwnedThing(Pair.second);
    // Has to be looked up before the insert below, after which the pair would be present in either
    // case.
    const bool New = model_.count(Pair) == 0;
    EXPECT_EQ(AVLDupAddWithResult(tree_, &K, &V),
              New ? AVLDUP_ADDED_A_PAIR : AVLDUP_ALREADY_IN_TREE);
    model_.insert(Pair);
    // The things remain this method's to free, whether the pair was added or was already there.
    AVLDupFreeThingArray(&K, keyType_, 1);
    AVLDupFreeThingArray(&V, valueType_, 1);
  }

  void DeleteRange() {
    Range R;
    DrawRange(&R);
    // Copied out first, since the model is changed while this list is walked.
    const std::vector<ModelPair> Removed = InsideRange(R);
    uint32 Count = 0;
    EXPECT_TRUE(AVLDupDeleteRange(tree_, R.StartKey(), R.StartValue(), R.start.include, R.EndKey(),
                                  R.EndValue(), R.end.include, &Count));
    EXPECT_EQ(Count, Removed.size());
    for (const ModelPair &Pair : Removed) model_.erase(Pair);
  }

  void Count() {
    Range R;
    DrawRange(&R);
    uint32 Count = 0;
    EXPECT_TRUE(AVLDupCountRange(tree_, R.StartKey(), R.StartValue(), R.start.include, R.EndKey(),
                                 R.EndValue(), R.end.include, &Count));
    EXPECT_EQ(Count, InsideRange(R).size());
  }

  void WalkBackward() {
    Range R;
    DrawRange(&R);
    // The last field is the number of pairs after which the walk stops, 0 to 3, with 0 for a walk
    // that is never stopped.
    ModelWalk Walk{keyType_, valueType_, {}, (*generator_)() % 4};
    const bool RanToEnd =
        AVLDupIterateBackward(tree_, R.StartKey(), R.StartValue(), R.start.include, R.EndKey(),
                              R.EndValue(), R.end.include, ModelWalk::Collect, &Walk);
    std::vector<ModelPair> Expected = InsideRange(R);
    std::reverse(Expected.begin(), Expected.end());
    const bool Stopped = Walk.stopAfter > 0 && Expected.size() >= Walk.stopAfter;
    if (Stopped) Expected.resize(Walk.stopAfter);
    EXPECT_EQ(RanToEnd, !Stopped);
    // Fatal, because the loop below indexes both vectors by the size of one.
    ASSERT_EQ(Walk.pairs.size(), Expected.size());
    for (size_t i = 0; i < Expected.size(); i++) {
      EXPECT_TRUE(SamePair(Walk.pairs[i], Expected[i])) << "backward walk differs at " << i;
    }
  }

  type_code keyType_, valueType_;
  // Not owned, and shared with source_, so operations and values come from one sequence of draws.
  // The generator has to outlive the object.
  std::mt19937 *generator_;
  random_pairs::ValueSource source_;
  AVLDupTreePointer tree_ = nullptr;
  std::set<ModelPair> model_;
};

TEST(RangeRandomised, AddsCountsDeletesAndBackwardWalksMatchASetOfPairs) {
  const unsigned Seed = random_pairs::SeedFromEnvironment();
  std::printf("AVL_TEST_SEED=%u\n", Seed);
  RecordProperty("AVL_TEST_SEED", std::to_string(Seed));
  // One generator serves all 25 type combinations, so a failure in a later one is repeated by
  // running the whole test with the same seed, not that combination alone.
  std::mt19937 Generator(Seed);
  const type_code Types[] = {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE,
                             B_STRING_TYPE};
  for (type_code KeyType : Types) {
    for (type_code ValueType : Types) {
      // The seed is written before std::hex and so stays decimal, as the environment setting shows
      // it; the type codes after it are in hexadecimal.
      SCOPED_TRACE(testing::Message() << "seed " << Seed << ", key type " << std::hex << KeyType
                                      << ", value type " << ValueType);
      RandomRanges Ranges(KeyType, ValueType, &Generator);
      ASSERT_TRUE(Ranges.Ready());
      for (int Step = 0; Step < 400; Step++) {
        Ranges.Step();
        // Once tree and model differ, every later step would fail as well, so the first failure
        // ends the run.
        if (testing::Test::HasFatalFailure() || testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
