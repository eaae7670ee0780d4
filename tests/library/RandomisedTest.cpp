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
#include "tests/library/TreeStructure.h"

namespace {

using pair_model::InsideEnd;
using pair_model::InsideStart;
using pair_model::Model;
using pair_model::ModelPair;
using pair_model::ModelWalk;
using pair_model::RangeBound;
using pair_model::SamePair;

// A thing holding the model's value; string things own a copy (release it).
AVLDupThingUnion OwnedThing(const Model &Value) {
  // Only a string is converted again: the borrowed thing may point into the model's own text,
  // which must not be released. The conversion overwrites it with a copy, and nothing is lost
  // because the borrowed thing owns no block.
  AVLDupThingUnion Result = Value.Borrowed();
  if (Value.type == B_STRING_TYPE) {
    EXPECT_TRUE(AVLDupConvertStringToThing(Value.text.c_str(), &Result, B_STRING_TYPE));
  }
  return Result;
}

// Draws values from a small domain so that keys repeat often, with the
// limits of every type, NaN, signed zeros and strings on both sides of the
// inline limit.
class ValueSource {
 public:
  explicit ValueSource(std::mt19937 *Generator) : generator_(Generator) {}

  Model Draw(type_code Type) {
    Model Result;
    Result.type = Type;
    // One number from 0 to 15 decides the whole value, so a pair often comes up again and
    // duplicate adds and successful deletes are frequent. For integers, 0 to 3 pick a limit or
    // special value and 4 to 15 give -4 to 7.
    int Pick = static_cast<int>((*generator_)() % 16);
    switch (Type) {
      case B_INT32_TYPE: {
        const int64 Specials[] = {INT32_MIN, INT32_MAX, -1, 0};
        Result.integer = Pick < 4 ? Specials[Pick] : Pick - 8;
        break;
      }
      case B_INT64_TYPE: {
        const int64 Specials[] = {INT64_MIN, INT64_MAX, int64{1} << 40, -(int64{1} << 40)};
        Result.integer = Pick < 4 ? Specials[Pick] : Pick - 8;
        break;
      }
      case B_FLOAT_TYPE:
      case B_DOUBLE_TYPE: {
        const double Inf = std::numeric_limits<double>::infinity();
        const double Specials[] = {std::numeric_limits<double>::quiet_NaN(), -Inf, Inf, -0.0, 0.0};
        // Picks 5 to 15 give -2.5 to 2.5 in steps of a half. A float holds these exactly, so the
        // model's double still equals the value read back from a float thing.
        Result.floating = Pick < 5 ? Specials[Pick] : (Pick - 10) * 0.5;
        break;
      }
      default: {
        // Lengths around the inline limit, and some long ones.
        const int Lengths[] = {
            0, 1, 2, AVLDUP_MAX_INLINE_STRING_LENGTH, AVLDUP_MAX_INLINE_STRING_LENGTH + 1, 40};
        // The pick sets length, letter and last digit together. Pick 9 gives length index 3 (the
        // inline limit), letter 'b' and a final '0'. Picks 0, 6 and 12 all give the empty string.
        int Length = Lengths[Pick % 6];
        char Letter = static_cast<char>('a' + Pick / 6);
        Result.text = std::string(Length, Letter);
        if (Length > 0) Result.text.back() = static_cast<char>('0' + Pick % 3);
        break;
      }
    }
    return Result;
  }

 private:
  std::mt19937 *generator_;
};

unsigned SeedFromEnvironment() {
  const char *Text = std::getenv("AVL_TEST_SEED");
  if (Text != nullptr && *Text != '\0')
    return static_cast<unsigned>(std::strtoul(Text, nullptr, 10));
  return std::random_device{}();
}

class RandomisedTree {
 public:
  // The generator is borrowed and shared with source_, so it must outlive this object. Values and
  // choices of operation come from one sequence, which is what lets a single seed replay a run.
  RandomisedTree(type_code KeyType, type_code ValueType, std::mt19937 *Generator)
      : keyType_(KeyType), valueType_(ValueType), generator_(Generator), source_(Generator) {
    tree_ = AVLDupAllocTree(KeyType, ValueType, "randomised", 0);
  }
  ~RandomisedTree() { AVLDupFreeTree(tree_); }

  bool Ready() const { return tree_ != nullptr; }

  void Step() {
    if ((*generator_)() % 10 < 6) {
      Add();
    } else {
      Delete();
    }
    CheckAgainstModel();
    CheckRandomRange();
  }

 private:
  ModelPair DrawPair() { return {source_.Draw(keyType_), source_.Draw(valueType_)}; }

  void Release(AVLDupThingUnion *K, AVLDupThingUnion *V) {
    AVLDupFreeThingArray(K, keyType_, 1);
    AVLDupFreeThingArray(V, valueType_, 1);
  }

  void Add() {
    ModelPair Pair = DrawPair();
    AVLDupThingUnion K = OwnedThing(Pair.first), V = OwnedThing(Pair.second);
    // Adding a pair that is already stored must also return true. The set ignores the repeat, so
    // the later count check fails if the tree keeps it twice.
    EXPECT_TRUE(AVLDupAdd(tree_, &K, &V));
    model_.insert(Pair);
    // The things are released straight after the add, while later checks still read the stored
    // strings, so a tree that merely borrowed the caller's block would be caught.
    Release(&K, &V);
  }

  void Delete() {
    // Mostly a stored pair, sometimes one that may well be absent.
    ModelPair Pair = DrawPair();
    // The empty test comes first because the modulo below needs a size above zero. Otherwise three
    // deletes in four take a stored pair.
    if (!model_.empty() && (*generator_)() % 4 != 0) {
      auto It = model_.begin();
      std::advance(It, (*generator_)() % model_.size());
      Pair = *It;
    }
    AVLDupThingUnion K = OwnedThing(Pair.first), V = OwnedThing(Pair.second);
    // The set erases by the model's order, so -0.0 removes a stored 0.0 and one NaN removes
    // another; the tree must agree on both.
    bool Expected = model_.erase(Pair) == 1;
    EXPECT_EQ(AVLDupDelete(tree_, &K, &V), Expected);
    Release(&K, &V);
  }

  void CheckAgainstModel() {
    inspection::CheckStructure(tree_);
    // Equal sizes are required before the walk below, since the set's iterator advances once per
    // node and would otherwise run past the end.
    ASSERT_EQ(AVLDupGetTreeCount(tree_), model_.size());
    std::vector<const inspection::Node *> Nodes = inspection::InOrder(tree_);
    ASSERT_EQ(Nodes.size(), model_.size());
    auto It = model_.begin();
    for (const inspection::Node *Node : Nodes) {
      ModelPair Stored{Model::FromThing(keyType_, Node->key),
                       Model::FromThing(valueType_, Node->value)};
      ASSERT_TRUE(SamePair(Stored, *It)) << "tree and model differ in contents or order";
      ++It;
    }
  }

  RangeBound DrawBound() {
    RangeBound Bound;
    // Kind 0 leaves the end open, 1 gives a key alone, 2 and 3 a key with a value. The include
    // flag is drawn in every case, so it must have no effect without a value.
    unsigned Kind = (*generator_)() % 4;
    Bound.present = Kind != 0;
    Bound.withValue = Kind >= 2;
    Bound.include = (*generator_)() % 2 == 0;
    Bound.pair = DrawPair();
    return Bound;
  }

  void CheckRandomRange() {
    // The two ends are drawn independently, so the start may lie after the end. The expected list
    // is then empty, and the walk must still return true.
    RangeBound Start = DrawBound(), End = DrawBound();
    AVLDupThingUnion StartKey = OwnedThing(Start.pair.first),
                     StartValue = OwnedThing(Start.pair.second);
    AVLDupThingUnion EndKey = OwnedThing(End.pair.first), EndValue = OwnedThing(End.pair.second);
    ModelWalk Walk{keyType_, valueType_, {}};
    EXPECT_TRUE(AVLDupIterate(tree_, Start.present ? &StartKey : nullptr,
                              Start.withValue ? &StartValue : nullptr, Start.include,
                              End.present ? &EndKey : nullptr, End.withValue ? &EndValue : nullptr,
                              End.include, ModelWalk::Collect, &Walk));
    std::vector<ModelPair> Expected;
    for (const ModelPair &Pair : model_) {
      if (InsideStart(Start, Pair) && InsideEnd(End, Pair)) Expected.push_back(Pair);
    }
    EXPECT_EQ(Walk.pairs.size(), Expected.size()) << "range walk reported a different number";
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
        // A failed ASSERT inside a helper returns only from that helper, so the loop has to look
        // for it here before taking another step.
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
