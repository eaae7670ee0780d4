// Cursors against a std::multiset of pairs: every placement (first, last,
// and each of the four placements against a key alone and against a key and
// a value), followed by steps in both directions to past the end and round
// the ring, on trees with many pairs per key; then a randomised run of
// placements and mixed steps over every combination of thing types.  Also
// what a cursor does outside its ordinary use: a copy, a closed cursor,
// missing arguments, and a tree changed without a lock.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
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
using IntModel = std::multiset<IntPair>;

// Keys 0 to kKeys - 1 and values 0 to kValues - 1: with about half of the
// pairs stored, every key holds many values.
constexpr int32 kKeys = 12, kValues = 40;

// The pair a cursor is on, or nothing.
std::optional<IntPair> PairAt(const AVLDupCursorRecord &Cursor) {
  EXPECT_EQ(Cursor.keyPntr == nullptr, Cursor.valuePntr == nullptr);
  if (Cursor.keyPntr == nullptr) return std::nullopt;
  return IntPair(Cursor.keyPntr->int32Thing, Cursor.valuePntr->int32Thing);
}

// An int32 tree of a random half of the pairs of the domain, and the same
// pairs in the model.  Each add tells whether it added, as the model does.
class CursorOnIntTree : public testing::Test {
 protected:
  void SetUp() override {
    const unsigned Seed = random_pairs::SeedFromEnvironment();
    RecordProperty("AVL_TEST_SEED", std::to_string(Seed));
    SCOPED_TRACE(testing::Message() << "AVL_TEST_SEED=" << Seed);
    std::mt19937 Generator(Seed);
    tree_ = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "cursor", 2);
    ASSERT_NE(tree_, nullptr);
    for (int i = 0; i < kKeys * kValues; i++) {
      const IntPair Pair(static_cast<int32>(Generator() % kKeys),
                         static_cast<int32>(Generator() % kValues));
      const AVLDupThingUnion K = Int32Thing(Pair.first), V = Int32Thing(Pair.second);
      const bool New = model_.count(Pair) == 0;
      ASSERT_EQ(AVLDupAddWithResult(tree_, &K, &V),
                New ? AVLDUP_ADDED_A_PAIR : AVLDUP_ALREADY_IN_TREE);
      if (New) model_.insert(Pair);
    }
    ASSERT_EQ(AVLDupGetTreeCount(tree_), model_.size());
    inspection::CheckStructure(tree_);
  }
  void TearDown() override { AVLDupFreeTree(tree_); }

  AVLDupTreePointer tree_ = nullptr;
  IntModel model_;
};

enum class Start { kFirst, kLast, kBound };

struct PlacementCase {
  const char *name;
  Start start;
  AVLDupCursorPlacementEnum placement;
  bool withValue;
};

const PlacementCase kPlacements[] = {
    {"first", Start::kFirst, AVLDUP_AT_OR_AFTER, false},
    {"last", Start::kLast, AVLDUP_AT_OR_AFTER, false},
    {"at or after a key", Start::kBound, AVLDUP_AT_OR_AFTER, false},
    {"after a key", Start::kBound, AVLDUP_AFTER, false},
    {"at or before a key", Start::kBound, AVLDUP_AT_OR_BEFORE, false},
    {"before a key", Start::kBound, AVLDUP_BEFORE, false},
    {"at or after a pair", Start::kBound, AVLDUP_AT_OR_AFTER, true},
    {"after a pair", Start::kBound, AVLDUP_AFTER, true},
    {"at or before a pair", Start::kBound, AVLDUP_AT_OR_BEFORE, true},
    {"before a pair", Start::kBound, AVLDUP_BEFORE, true},
};

// Where the model says the placement lands: an element, or end() for none.
// A key alone stands for every pair with it: below its smallest value, or
// above its largest (the domain's values lie strictly between the limits).
IntModel::const_iterator ExpectedPlace(const IntModel &Model, const PlacementCase &Case, int32 Key,
                                       int32 Value) {
  if (Case.start == Start::kFirst) return Model.begin();
  if (Case.start == Start::kLast) return Model.empty() ? Model.end() : std::prev(Model.end());
  const IntPair Low(Key, Case.withValue ? Value : INT32_MIN);
  const IntPair High(Key, Case.withValue ? Value : INT32_MAX);
  auto Before = [&Model](IntModel::const_iterator It) {
    return It == Model.begin() ? Model.end() : std::prev(It);
  };
  switch (Case.placement) {
    case AVLDUP_AT_OR_AFTER:
      return Model.lower_bound(Low);
    case AVLDUP_AFTER:
      return Model.upper_bound(High);
    case AVLDUP_AT_OR_BEFORE:
      return Before(Model.upper_bound(High));
    default:
      return Before(Model.lower_bound(Low));
  }
}

bool Place(AVLDupCursorRecord *Cursor, const PlacementCase &Case, int32 Key, int32 Value) {
  if (Case.start == Start::kFirst) return AVLDupMoveCursorToFirst(Cursor);
  if (Case.start == Start::kLast) return AVLDupMoveCursorToLast(Cursor);
  const AVLDupThingUnion K = Int32Thing(Key), V = Int32Thing(Value);
  return AVLDupMoveCursorToBound(Cursor, &K, Case.withValue ? &V : nullptr, Case.placement);
}

// From the placement, steps in one direction must meet the model's pairs
// one by one to the end, then leave the cursor on no pair; one more step
// comes round to the other end.
void CheckStepsFrom(AVLDupCursorRecord *Cursor, const IntModel &Model,
                    IntModel::const_iterator Place, bool Forward) {
  size_t Steps = 0;
  for (auto It = Place; It != Model.end(); Steps++) {
    ASSERT_EQ(PairAt(*Cursor), std::optional<IntPair>(*It)) << "after " << Steps << " steps";
    It = Forward ? std::next(It) : (It == Model.begin() ? Model.end() : std::prev(It));
    const bool OnAPair =
        Forward ? AVLDupMoveCursorToNext(Cursor) : AVLDupMoveCursorToPrevious(Cursor);
    ASSERT_EQ(OnAPair, It != Model.end());
  }
  EXPECT_EQ(PairAt(*Cursor), std::nullopt);
  const bool Round = Forward ? AVLDupMoveCursorToNext(Cursor) : AVLDupMoveCursorToPrevious(Cursor);
  ASSERT_EQ(Round, !Model.empty());
  if (!Model.empty()) {
    EXPECT_EQ(PairAt(*Cursor), Forward ? *Model.begin() : *Model.rbegin()) << "round the ring";
  }
}

TEST_F(CursorOnIntTree, EveryPlacementAndBothDirectionsMatchTheModel) {
  AVLDupCursorRecord Cursor;
  ASSERT_TRUE(AVLDupOpenCursor(tree_, &Cursor));
  for (const PlacementCase &Case : kPlacements) {
    const bool Bound = Case.start == Start::kBound;
    // Bounds below, among and above the stored keys and values.
    for (int32 Key = Bound ? -1 : 0; Key <= (Bound ? kKeys : 0); Key++) {
      for (int32 Value = Case.withValue ? -1 : 0; Value <= (Case.withValue ? kValues : 0);
           Value++) {
        for (const bool Forward : {true, false}) {
          SCOPED_TRACE(testing::Message() << Case.name << " (" << Key << ", " << Value << "), "
                                          << (Forward ? "next" : "previous"));
          const auto Expected = ExpectedPlace(model_, Case, Key, Value);
          ASSERT_EQ(Place(&Cursor, Case, Key, Value), Expected != model_.end());
          CheckStepsFrom(&Cursor, model_, Expected, Forward);
        }
      }
    }
  }
  AVLDupCloseCursor(&Cursor);
}

TEST_F(CursorOnIntTree, AFreshCursorStepsFromBetweenTheEnds) {
  for (const bool Forward : {true, false}) {
    AVLDupCursorRecord Cursor;
    ASSERT_TRUE(AVLDupOpenCursor(tree_, &Cursor));
    EXPECT_EQ(PairAt(Cursor), std::nullopt);
    std::vector<IntPair> Seen;
    while (Forward ? AVLDupMoveCursorToNext(&Cursor) : AVLDupMoveCursorToPrevious(&Cursor)) {
      Seen.push_back(*PairAt(Cursor));
    }
    std::vector<IntPair> Expected(model_.begin(), model_.end());
    if (!Forward) Expected.assign(model_.rbegin(), model_.rend());
    EXPECT_EQ(Seen, Expected) << (Forward ? "next" : "previous");
    AVLDupCloseCursor(&Cursor);
  }
}

// Steps back and forth in turns visit the neighbours the model has.
TEST_F(CursorOnIntTree, TurningBackReturnsToTheNeighbourItCameFrom) {
  AVLDupCursorRecord Cursor;
  ASSERT_TRUE(AVLDupOpenCursor(tree_, &Cursor));
  ASSERT_TRUE(AVLDupMoveCursorToFirst(&Cursor));
  for (auto It = model_.begin(); std::next(It) != model_.end(); ++It) {
    ASSERT_TRUE(AVLDupMoveCursorToNext(&Cursor));
    ASSERT_EQ(PairAt(Cursor), *std::next(It));
    ASSERT_TRUE(AVLDupMoveCursorToPrevious(&Cursor));
    ASSERT_EQ(PairAt(Cursor), *It);
    ASSERT_TRUE(AVLDupMoveCursorToNext(&Cursor));
  }
  AVLDupCloseCursor(&Cursor);
}

// A copy of an open cursor is a second position: each moves on its own,
// and closing one of them gives the shared unit back.
TEST_F(CursorOnIntTree, ACopyIsASecondPositionSharingTheUnit) {
  AVLDupCursorRecord First;
  ASSERT_TRUE(AVLDupOpenCursor(tree_, &First));
  ASSERT_TRUE(AVLDupMoveCursorToFirst(&First));
  AVLDupCursorRecord Second = First;
  ASSERT_TRUE(AVLDupMoveCursorToLast(&Second));
  EXPECT_EQ(PairAt(First), *model_.begin());
  EXPECT_EQ(PairAt(Second), *model_.rbegin());
  ASSERT_TRUE(AVLDupMoveCursorToNext(&First));
  ASSERT_TRUE(AVLDupMoveCursorToPrevious(&Second));
  EXPECT_EQ(PairAt(First), *std::next(model_.begin()));
  EXPECT_EQ(PairAt(Second), *std::next(model_.rbegin()));
  AVLDupCloseCursor(&First);
  // Both units are free again: a writer does not wait.
  const AVLDupThingUnion K = Int32Thing(kKeys), V = Int32Thing(0);
  EXPECT_EQ(AVLDupAddWithResult(tree_, &K, &V), AVLDUP_ADDED_A_PAIR);
}

// (A placement that is none of the four, which only C can pass without
// undefined behaviour, is tried by the C program HeaderFromC.c.)
TEST_F(CursorOnIntTree, ABoundWithoutAKeyLeavesTheCursorWhereItWas) {
  AVLDupCursorRecord Cursor;
  ASSERT_TRUE(AVLDupOpenCursor(tree_, &Cursor));
  ASSERT_TRUE(AVLDupMoveCursorToLast(&Cursor));
  const AVLDupThingUnion K = Int32Thing(3);
  EXPECT_FALSE(AVLDupMoveCursorToBound(&Cursor, nullptr, &K, AVLDUP_AT_OR_AFTER));
  EXPECT_FALSE(AVLDupMoveCursorToBound(&Cursor, nullptr, nullptr, AVLDUP_BEFORE));
  EXPECT_EQ(PairAt(Cursor), *model_.rbegin());
  AVLDupCloseCursor(&Cursor);
}

TEST(Cursor, AClosedOrNeverOpenedCursorMovesNowhere) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, nullptr, 1);
  ASSERT_NE(Tree, nullptr);
  const AVLDupThingUnion K = Int32Thing(1);
  ASSERT_TRUE(AVLDupAdd(Tree, &K, &K));
  AVLDupCursorRecord Cursor = {};
  EXPECT_FALSE(AVLDupOpenCursor(nullptr, &Cursor));
  EXPECT_FALSE(AVLDupOpenCursor(Tree, nullptr));
  ASSERT_TRUE(AVLDupOpenCursor(Tree, &Cursor));
  ASSERT_TRUE(AVLDupMoveCursorToFirst(&Cursor));
  AVLDupCloseCursor(&Cursor);
  EXPECT_EQ(PairAt(Cursor), std::nullopt) << "a closed cursor shows no pair";
  EXPECT_FALSE(AVLDupMoveCursorToFirst(&Cursor));
  EXPECT_FALSE(AVLDupMoveCursorToLast(&Cursor));
  EXPECT_FALSE(AVLDupMoveCursorToNext(&Cursor));
  EXPECT_FALSE(AVLDupMoveCursorToPrevious(&Cursor));
  EXPECT_FALSE(AVLDupMoveCursorToBound(&Cursor, &K, nullptr, AVLDUP_AT_OR_AFTER));
  AVLDupCloseCursor(&Cursor);  // a second close gives back nothing more
  AVLDupCloseCursor(nullptr);
  EXPECT_FALSE(AVLDupMoveCursorToNext(nullptr));
  // The one unit is free: a writer does not wait.
  EXPECT_TRUE(AVLDupDelete(Tree, &K, &K));
  AVLDupFreeTree(Tree);
}

TEST(Cursor, OnAnEmptyTreeEveryMoveFindsNoPair) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_DOUBLE_TYPE, B_STRING_TYPE, nullptr, 0);
  ASSERT_NE(Tree, nullptr);
  AVLDupCursorRecord Cursor;
  ASSERT_TRUE(AVLDupOpenCursor(Tree, &Cursor));
  AVLDupThingUnion K = {};
  K.doubleThing = 1.5;
  EXPECT_FALSE(AVLDupMoveCursorToFirst(&Cursor));
  EXPECT_FALSE(AVLDupMoveCursorToLast(&Cursor));
  EXPECT_FALSE(AVLDupMoveCursorToNext(&Cursor));
  EXPECT_FALSE(AVLDupMoveCursorToPrevious(&Cursor));
  for (AVLDupCursorPlacementEnum Placement :
       {AVLDUP_AT_OR_AFTER, AVLDUP_AFTER, AVLDUP_AT_OR_BEFORE, AVLDUP_BEFORE}) {
    EXPECT_FALSE(AVLDupMoveCursorToBound(&Cursor, &K, nullptr, Placement));
    EXPECT_EQ(Cursor.keyPntr, nullptr);
  }
  AVLDupCloseCursor(&Cursor);
  AVLDupFreeTree(Tree);
}

// Without a lock the caller may change the tree while a cursor is open;
// the cursor's path is stale then, and a placement starts it afresh from
// the root.
TEST(Cursor, OnATreeWithoutALockAPlacementAfterAChangeFindsTheNewNeighbours) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, nullptr, 0);
  ASSERT_NE(Tree, nullptr);
  for (int32 Key = 1; Key <= 64; Key++) {
    const AVLDupThingUnion K = Int32Thing(Key);
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &K));
  }
  AVLDupCursorRecord Cursor;
  ASSERT_TRUE(AVLDupOpenCursor(Tree, &Cursor));
  // Delete every even pair while walking: after each deletion, go on from
  // the pair just handled.
  std::vector<int32> Kept;
  for (bool On = AVLDupMoveCursorToFirst(&Cursor); On;) {
    const AVLDupThingUnion K = *Cursor.keyPntr, V = *Cursor.valuePntr;
    if (K.int32Thing % 2 == 0) {
      ASSERT_TRUE(AVLDupDelete(Tree, &K, &V));
      On = AVLDupMoveCursorToBound(&Cursor, &K, &V, AVLDUP_AFTER);
    } else {
      Kept.push_back(K.int32Thing);
      On = AVLDupMoveCursorToNext(&Cursor);
    }
  }
  AVLDupCloseCursor(&Cursor);
  EXPECT_EQ(Kept.size(), 32u);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 32u);
  for (size_t i = 0; i < Kept.size(); i++) EXPECT_EQ(Kept[i], static_cast<int32>(2 * i + 1));
  inspection::CheckStructure(Tree);
  AVLDupFreeTree(Tree);
}

// ---- randomised: every combination of types ----

using pair_model::InsideEnd;
using pair_model::InsideStart;
using pair_model::Model;
using pair_model::ModelPair;
using pair_model::RangeBound;
using pair_model::SamePair;

TEST(CursorRandomised, PlacementsAndMixedStepsMatchAModelOfEveryTypeCombination) {
  const unsigned Seed = random_pairs::SeedFromEnvironment();
  std::printf("AVL_TEST_SEED=%u\n", Seed);
  RecordProperty("AVL_TEST_SEED", std::to_string(Seed));
  std::mt19937 Generator(Seed);
  random_pairs::ValueSource Source(&Generator);
  const type_code Types[] = {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE,
                             B_STRING_TYPE};
  const AVLDupCursorPlacementEnum Placements[] = {AVLDUP_AT_OR_AFTER, AVLDUP_AFTER,
                                                  AVLDUP_AT_OR_BEFORE, AVLDUP_BEFORE};
  for (type_code KeyType : Types) {
    for (type_code ValueType : Types) {
      SCOPED_TRACE(testing::Message() << "seed " << Seed << ", key type " << std::hex << KeyType
                                      << ", value type " << ValueType);
      AVLDupTreePointer Tree = AVLDupAllocTree(KeyType, ValueType, "random", 1);
      ASSERT_NE(Tree, nullptr);
      std::set<ModelPair> Model;
      for (int i = 0; i < 120; i++) {
        const ModelPair Pair{Source.Draw(KeyType), Source.Draw(ValueType)};
        AVLDupThingUnion K = random_pairs::OwnedThing(Pair.first);
        AVLDupThingUnion V = random_pairs::OwnedThing(Pair.second);
        ASSERT_TRUE(AVLDupAdd(Tree, &K, &V));
        Model.insert(Pair);
        AVLDupFreeThingArray(&K, KeyType, 1);
        AVLDupFreeThingArray(&V, ValueType, 1);
      }
      const std::vector<ModelPair> Pairs(Model.begin(), Model.end());
      const long Count = static_cast<long>(Pairs.size());
      AVLDupCursorRecord Cursor;
      ASSERT_TRUE(AVLDupOpenCursor(Tree, &Cursor));
      for (int Round = 0; Round < 200; Round++) {
        RangeBound At;
        At.present = At.include = true;
        At.withValue = Generator() % 2 == 0;
        At.pair = {Source.Draw(KeyType), Source.Draw(ValueType)};
        const AVLDupCursorPlacementEnum Placement = Placements[Generator() % 4];
        AVLDupThingUnion K = random_pairs::OwnedThing(At.pair.first);
        AVLDupThingUnion V = random_pairs::OwnedThing(At.pair.second);
        long Index = pair_model::PlacementIndex(Pairs, At, Placement);
        ASSERT_EQ(AVLDupMoveCursorToBound(&Cursor, &K, At.withValue ? &V : nullptr, Placement),
                  Index >= 0)
            << "round " << Round;
        AVLDupFreeThingArray(&K, KeyType, 1);
        AVLDupFreeThingArray(&V, ValueType, 1);
        // Mixed steps; -1 is the place between the ends.
        for (int Step = 0; Step < 12; Step++) {
          if (Index < 0) {
            ASSERT_EQ(Cursor.keyPntr, nullptr);
          } else {
            const ModelPair Seen{Model::FromThing(KeyType, *Cursor.keyPntr),
                                 Model::FromThing(ValueType, *Cursor.valuePntr)};
            ASSERT_TRUE(SamePair(Seen, Pairs[Index])) << "round " << Round << " step " << Step;
          }
          const bool Forward = Generator() % 2 == 0;
          if (Forward) {
            Index = Index < 0 ? (Count > 0 ? 0 : -1) : (Index + 1 < Count ? Index + 1 : -1);
          } else {
            Index = Index < 0 ? Count - 1 : Index - 1;
          }
          ASSERT_EQ(Forward ? AVLDupMoveCursorToNext(&Cursor) : AVLDupMoveCursorToPrevious(&Cursor),
                    Index >= 0);
        }
      }
      AVLDupCloseCursor(&Cursor);
      AVLDupFreeTree(Tree);
    }
  }
}

}  // namespace
