// Thousands of random adds, deletes and range walks over every combination
// of key and value types, checked after every step against a std::set of
// pairs and against the AVL invariants.  The seed is printed; set
// AVL_TEST_SEED to replay a run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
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

using pair_model::InsideEnd;
using pair_model::InsideStart;
using pair_model::Model;
using pair_model::ModelPair;
using pair_model::ModelWalk;
using pair_model::RangeBound;
using pair_model::SamePair;
using random_pairs::OwnedThing;
using random_pairs::SeedFromEnvironment;
using random_pairs::ValueSource;

// Applies each random operation to the tree and to a std::set model, then compares the two. The
// caller's generator feeds both the choices made here and source_, so adding, dropping or
// reordering a draw changes every later step of a replayed seed.
class RandomisedTree {
 public:
  RandomisedTree(type_code KeyType, type_code ValueType, std::mt19937 *Generator)
      : keyType_(KeyType), valueType_(ValueType), generator_(Generator), source_(Generator) {
    tree_ = AVLDupAllocTree(KeyType, ValueType, "randomised", 0);
  }
  ~RandomisedTree() { AVLDupFreeTree(tree_); }

  // Allocation failure is reported here because a gtest ASSERT cannot be used in a constructor.
  bool Ready() const { return tree_ != nullptr; }

  void Step() {
    // Six adds to four deletes on average, so the tree tends to grow while deletes still happen
    // often.
    if ((*generator_)() % 10 < 6) {
      Add();
    } else {
      Delete();
    }
    CheckAgainstModel();
    CheckRandomRange();
  }

 private:
  // Braced initialisation evaluates left to right, so the key is always drawn before the value and
  // a seed replays the same pairs.
  ModelPair DrawPair() { return {source_.Draw(keyType_), source_.Draw(valueType_)}; }

  void Release(AVLDupThingUnion *K, AVLDupThingUnion *V) {
    AVLDupFreeThingArray(K, keyType_, 1);
    AVLDupFreeThingArray(V, valueType_, 1);
  }

  void Add() {
    ModelPair Pair = DrawPair();
    AVLDupThingUnion K = OwnedThing(Pair.first), V = OwnedThing(Pair.second);
    // A pair that is already stored must also report success; the set ignores the second insert,
    // so the count check then demands an unchanged tree.
    EXPECT_TRUE(AVLDupAdd(tree_, &K, &V));
    model_.insert(Pair);
    // Later checks read the nodes after this release, so the tree must hold its own copies of long
    // strings.
    Release(&K, &V);
  }

  void Delete() {
    // Mostly a stored pair, sometimes one that may well be absent.
    ModelPair Pair = DrawPair();
    // The empty test comes first, which also keeps the modulo below from dividing by zero.
    if (!model_.empty() && (*generator_)() % 4 != 0) {
      auto It = model_.begin();
      std::advance(It, (*generator_)() % model_.size());
      Pair = *It;
    }
    AVLDupThingUnion K = OwnedThing(Pair.first), V = OwnedThing(Pair.second);
    // Erasing from the model first yields the expected answer: 1 erased means the delete must
    // succeed, 0 that it must fail.
    bool Expected = model_.erase(Pair) == 1;
    EXPECT_EQ(AVLDupDelete(tree_, &K, &V), Expected);
    Release(&K, &V);
  }

  void CheckAgainstModel() {
    inspection::CheckStructure(tree_);
    ASSERT_EQ(AVLDupGetTreeCount(tree_), model_.size());
    std::vector<const inspection::Node *> Nodes = inspection::InOrder(tree_);
    // Equal sizes keep It from reaching the end of the set inside the loop below.
    ASSERT_EQ(Nodes.size(), model_.size());
    auto It = model_.begin();
    for (const inspection::Node *Node : Nodes) {
      ModelPair Stored{Model::FromThing(keyType_, Node->key),
                       Model::FromThing(valueType_, Node->value)};
      // Compares by order, not by bits: -0.0 matches a stored 0.0, and any NaN matches another.
      ASSERT_TRUE(SamePair(Stored, *It)) << "tree and model differ in contents or order";
      ++It;
    }
  }

  void CheckRandomRange() {
    // The ends are drawn independently, so they may be crossed; the walk must then succeed and
    // report nothing.
    RangeBound Start = source_.DrawBound(keyType_, valueType_),
               End = source_.DrawBound(keyType_, valueType_);
    AVLDupThingUnion StartKey = OwnedThing(Start.pair.first),
                     StartValue = OwnedThing(Start.pair.second);
    AVLDupThingUnion EndKey = OwnedThing(End.pair.first), EndValue = OwnedThing(End.pair.second);
    ModelWalk Walk{keyType_, valueType_, {}};
    // The include flags matter only with a value: a start at (5, 2) without include skips (5, 2)
    // but takes (5, 3) and every pair with key 6.
    EXPECT_TRUE(AVLDupIterate(tree_, Start.present ? &StartKey : nullptr,
                              Start.withValue ? &StartValue : nullptr, Start.include,
                              End.present ? &EndKey : nullptr, End.withValue ? &EndValue : nullptr,
                              End.include, ModelWalk::Collect, &Walk));
    std::vector<ModelPair> Expected;
    for (const ModelPair &Pair : model_) {
      if (InsideStart(Start, Pair) && InsideEnd(End, Pair)) Expected.push_back(Pair);
    }
    EXPECT_EQ(Walk.pairs.size(), Expected.size()) << "range walk reported a different number";
    // A size mismatch does not end the function, so the loop stops at the shorter list.
    for (size_t i = 0; i < Walk.pairs.size() && i < Expected.size(); i++) {
      EXPECT_TRUE(SamePair(Walk.pairs[i], Expected[i])) << "range walk differs at " << i;
    }
    Release(&StartKey, &StartValue);
    Release(&EndKey, &EndValue);
  }

  type_code keyType_, valueType_;
  std::mt19937 *generator_;
  ValueSource source_;
  AVLDupTreePointer tree_ = nullptr;
  // Ordered by key, then value, through Model's operator<, which ranks NaN consistently as a set
  // requires.
  std::set<ModelPair> model_;
};

TEST(Randomised, MixedAddsAndDeletesMatchASetOfPairs) {
  const unsigned Seed = SeedFromEnvironment();
  std::printf("AVL_TEST_SEED=%u\n", Seed);
  RecordProperty("AVL_TEST_SEED", std::to_string(Seed));
  std::mt19937 Generator(Seed);
  const type_code Types[] = {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE,
                             B_STRING_TYPE};
  for (type_code KeyType : Types) {
    for (type_code ValueType : Types) {
      SCOPED_TRACE(testing::Message() << "seed " << Seed << ", key type " << std::hex << KeyType
                                      << ", value type " << ValueType);
      RandomisedTree Tree(KeyType, ValueType, &Generator);
      ASSERT_TRUE(Tree.Ready());
      for (int Step = 0; Step < 400; Step++) {
        Tree.Step();
        // A failed ASSERT leaves only the helper it is in, so the test has to stop itself here.
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
