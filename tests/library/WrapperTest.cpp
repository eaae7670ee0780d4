// The C++ face of the tree library (AVLDupTree.hpp): typed pairs of each of
// the five thing types, range walks as AVLDupIterate() defines them, early
// stops and exceptions from the callback, ownership and moves, and the
// texts that cannot be things.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "library/AVLDupTree.hpp"
#ifdef AVL_FAULT_INJECTION
#include "library/AVLDupTreeTesting.h"
#endif

namespace {

template <typename Key, typename Value>
using Pairs = std::vector<std::pair<Key, Value>>;

// Every pair a walk reports, in the order reported; texts are copied out
// while the callback runs, since the views die with it.
template <typename Key, typename Value>
Pairs<Key, Value> Walk(const avldup::Tree<Key, Value> &Tree) {
  Pairs<Key, Value> Seen;
  EXPECT_TRUE(Tree.ForEach([&](Key K, Value V) {
    Seen.emplace_back(K, V);
    return true;
  }));
  return Seen;
}

Pairs<std::string, std::string> WalkTexts(
    const avldup::Tree<std::string_view, std::string_view> &Tree) {
  Pairs<std::string, std::string> Seen;
  EXPECT_TRUE(Tree.ForEach([&](std::string_view K, std::string_view V) {
    Seen.emplace_back(std::string(K), std::string(V));
    return true;
  }));
  return Seen;
}

// Three values of each thing type in ascending order, extremes included; the
// texts are empty, inline and long.
template <typename T>
struct Ascending;
template <>
struct Ascending<std::int32_t> {
  static constexpr std::int32_t kValues[3] = {std::numeric_limits<std::int32_t>::min(), -1,
                                              std::numeric_limits<std::int32_t>::max()};
};
template <>
struct Ascending<std::int64_t> {
  static constexpr std::int64_t kValues[3] = {std::numeric_limits<std::int64_t>::min(), 0,
                                              std::numeric_limits<std::int64_t>::max()};
};
template <>
struct Ascending<float> {
  static constexpr float kValues[3] = {-2.5f, 0.0f, std::numeric_limits<float>::infinity()};
};
template <>
struct Ascending<double> {
  static constexpr double kValues[3] = {-1e300, 0.5, 1e300};
};
template <>
struct Ascending<std::string_view> {
  static constexpr std::string_view kValues[3] = {"", "inline", "the text too long to be inline"};
};

template <typename T>
class WrapperOfEachType : public testing::Test {};
using ThingTypes = testing::Types<std::int32_t, std::int64_t, float, double, std::string_view>;
TYPED_TEST_SUITE(WrapperOfEachType, ThingTypes);

// Pairs of one type added out of order come back ordered by key, then by
// value; exact lookup and deletion find exactly the stored pairs.
TYPED_TEST(WrapperOfEachType, AddsLooksUpWalksAndDeletesTypedPairs) {
  const auto &[Low, Middle, High] = Ascending<TypeParam>::kValues;
  avldup::Tree<TypeParam, TypeParam> Tree("typed");
  ASSERT_TRUE(Tree);
  for (auto [K, V] :
       Pairs<TypeParam, TypeParam>{{High, Low}, {Low, High}, {Low, Middle}, {Middle, Middle}}) {
    ASSERT_TRUE(Tree.Add(K, V));
  }
  EXPECT_TRUE(Tree.Add(Low, High));  // a duplicate is not stored twice
  EXPECT_EQ(Tree.Count(), 4u);
  EXPECT_EQ(Walk(Tree), (Pairs<TypeParam, TypeParam>{
                            {Low, Middle}, {Low, High}, {Middle, Middle}, {High, Low}}));

  EXPECT_TRUE(Tree.Contains(Low, High));
  EXPECT_FALSE(Tree.Contains(Low, Low));
  EXPECT_FALSE(Tree.Contains(High, High));

  EXPECT_TRUE(Tree.Delete(Low, High));
  EXPECT_FALSE(Tree.Delete(Low, High));
  EXPECT_FALSE(Tree.Contains(Low, High));
  EXPECT_EQ(Walk(Tree),
            (Pairs<TypeParam, TypeParam>{{Low, Middle}, {Middle, Middle}, {High, Low}}));
}

// Keys 1 to 5, each with the values 10 and 20.
avldup::Tree<std::int32_t, std::int32_t> FiveKeysTwoValuesEach() {
  avldup::Tree<std::int32_t, std::int32_t> Tree;
  for (std::int32_t K = 5; K >= 1; --K) {
    EXPECT_TRUE(Tree.Add(K, 20));
    EXPECT_TRUE(Tree.Add(K, 10));
  }
  return Tree;
}

using IntTree = avldup::Tree<std::int32_t, std::int32_t>;
struct RangeCase {
  const char *name;
  IntTree::Bound lower;
  IntTree::Bound upper;
  Pairs<std::int32_t, std::int32_t> expected;
};

TEST(WrapperRange, ReportsThePairsBetweenItsBoundsAsAVLDupIterateDefinesThem) {
  using Bound = IntTree::Bound;
  const RangeCase Cases[] = {
      {"open at both ends",
       Bound::Open(),
       Bound::Open(),
       {{1, 10}, {1, 20}, {2, 10}, {2, 20}, {3, 10}, {3, 20}, {4, 10}, {4, 20}, {5, 10}, {5, 20}}},
      {"keys alone take in every pair with the key",
       Bound::AtKey(2),
       Bound::AtKey(3),
       {{2, 10}, {2, 20}, {3, 10}, {3, 20}}},
      {"exclusive pairs",
       Bound::AtPair(2, 10, false),
       Bound::AtPair(3, 20, false),
       {{2, 20}, {3, 10}}},
      {"inclusive pairs",
       Bound::AtPair(2, 10, true),
       Bound::AtPair(3, 20, true),
       {{2, 10}, {2, 20}, {3, 10}, {3, 20}}},
      {"pairs that are not stored",
       Bound::AtPair(2, 15, true),
       Bound::AtPair(4, 5, true),
       {{2, 20}, {3, 10}, {3, 20}}},
      {"open below", Bound::Open(), Bound::AtKey(1), {{1, 10}, {1, 20}}},
      {"open above", Bound::AtKey(5), Bound::Open(), {{5, 10}, {5, 20}}},
      {"start after the end", Bound::AtKey(4), Bound::AtKey(2), {}},
  };
  const IntTree Tree = FiveKeysTwoValuesEach();
  for (const RangeCase &Case : Cases) {
    Pairs<std::int32_t, std::int32_t> Seen;
    EXPECT_TRUE(Tree.ForEach(Case.lower, Case.upper, [&](std::int32_t K, std::int32_t V) {
      Seen.emplace_back(K, V);
      return true;
    })) << Case.name;
    EXPECT_EQ(Seen, Case.expected) << Case.name;
  }
}

TEST(WrapperWalk, StopsWhenTheCallbackSaysSoAndThenReportsFalse) {
  const IntTree Tree = FiveKeysTwoValuesEach();
  int Calls = 0;
  // Any result convertible to bool says whether to go on.
  EXPECT_FALSE(Tree.ForEach([&](std::int32_t, std::int32_t) { return ++Calls < 3 ? 1 : 0; }));
  EXPECT_EQ(Calls, 3);
}

TEST(WrapperWalk, TakesACallableObjectWithItsOwnState) {
  struct SumOfKeys {
    std::int64_t sum = 0;
    bool operator()(std::int32_t K, std::int32_t) {
      sum += K;
      return true;
    }
  };
  const IntTree Tree = FiveKeysTwoValuesEach();
  SumOfKeys Sum;
  EXPECT_TRUE(Tree.ForEach(Sum));
  EXPECT_EQ(Sum.sum, 2 * (1 + 2 + 3 + 4 + 5));
}

// Plain functions as callbacks keep what they saw here.
Pairs<std::int32_t, std::int32_t> g_SeenByFunction;

bool NoteEveryPair(std::int32_t K, std::int32_t V) {
  g_SeenByFunction.emplace_back(K, V);
  return true;
}

bool NoteThreePairs(std::int32_t K, std::int32_t V) noexcept {
  g_SeenByFunction.emplace_back(K, V);
  return g_SeenByFunction.size() < 3;
}

bool ThrowAtTheSecondPair(std::int32_t K, std::int32_t V) {
  g_SeenByFunction.emplace_back(K, V);
  if (g_SeenByFunction.size() == 2) throw std::runtime_error("from a plain function");
  return true;
}

// A function named as it is, not only its address, is a callable: the
// walk calls it through a pointer it keeps itself.  This file is also
// compiled by clang where there is one (LibraryWrapperCompilesWithClang).
TEST(WrapperWalk, TakesAPlainFunctionByNameOrThroughAReference) {
  const IntTree Tree = FiveKeysTwoValuesEach();
  const Pairs<std::int32_t, std::int32_t> All = Walk(Tree);
  using Bound = IntTree::Bound;

  g_SeenByFunction.clear();
  EXPECT_TRUE(Tree.ForEach(NoteEveryPair));
  EXPECT_EQ(g_SeenByFunction, All);

  g_SeenByFunction.clear();
  bool (&Reference)(std::int32_t, std::int32_t) = NoteEveryPair;
  EXPECT_TRUE(Tree.ForEach(Bound::AtKey(2), Bound::AtKey(3), Reference));
  EXPECT_EQ(g_SeenByFunction,
            (Pairs<std::int32_t, std::int32_t>{{2, 10}, {2, 20}, {3, 10}, {3, 20}}));

  g_SeenByFunction.clear();
  EXPECT_FALSE(Tree.ForEach(NoteThreePairs));
  EXPECT_EQ(g_SeenByFunction, (Pairs<std::int32_t, std::int32_t>(All.begin(), All.begin() + 3)));

  g_SeenByFunction.clear();
  EXPECT_THROW(Tree.ForEach(ThrowAtTheSecondPair), std::runtime_error);
  EXPECT_EQ(g_SeenByFunction.size(), 2u);
}

// The exception must leave through ForEach, after the library has given
// back the reader unit: with one unit, a later writer would wait forever.
TEST(WrapperWalk, AnExceptionFromTheCallbackStopsTheWalkAndGivesTheLockBack) {
  IntTree Tree("locked", 1);
  ASSERT_TRUE(Tree);
  ASSERT_TRUE(Tree.Add(1, 1));
  ASSERT_TRUE(Tree.Add(2, 2));
  int Calls = 0;
  EXPECT_THROW(Tree.ForEach([&](std::int32_t, std::int32_t) -> bool {
    ++Calls;
    throw std::runtime_error("from the callback");
  }),
               std::runtime_error);
  EXPECT_EQ(Calls, 1);
  EXPECT_TRUE(Tree.Add(3, 3));
  EXPECT_EQ(Walk(Tree), (Pairs<std::int32_t, std::int32_t>{{1, 1}, {2, 2}, {3, 3}}));
}

// A walk of another tree inside a walk's callback that throws: the
// exception leaves both walks, and no later walk sees it again.
TEST(WrapperWalk, AnExceptionFromANestedWalkLeavesBothWalksAndOnlyOnce) {
  IntTree Outer("outer", 2);
  const IntTree Inner = FiveKeysTwoValuesEach();
  ASSERT_TRUE(Outer.Add(1, 1));
  EXPECT_THROW(Outer.ForEach([&](std::int32_t, std::int32_t) {
    return Inner.ForEach([](std::int32_t K, std::int32_t) -> bool {
      if (K == 3) throw std::logic_error("from the inner walk");
      return true;
    });
  }),
               std::logic_error);
  int Calls = 0;
  EXPECT_FALSE(Outer.ForEach([&](std::int32_t, std::int32_t) { return ++Calls > 1; }));
  EXPECT_EQ(Calls, 1);
  EXPECT_TRUE(Outer.Add(2, 2));
}

TEST(WrapperTree, IsMoveOnlyAndAMovedFromTreeHoldsNothing) {
  static_assert(!std::is_copy_constructible_v<IntTree> && !std::is_copy_assignable_v<IntTree>);
  static_assert(std::is_nothrow_move_constructible_v<IntTree> &&
                std::is_nothrow_move_assignable_v<IntTree>);
  IntTree First("first");
  ASSERT_TRUE(First.Add(1, 1));
  const AVLDupTreePointer Handle = First.Handle();

  IntTree Second(std::move(First));
  EXPECT_EQ(Second.Handle(), Handle);
  EXPECT_STREQ(Second.Name(), "first");
  EXPECT_FALSE(First);  // the moved-from state is part of the contract
  EXPECT_EQ(First.Count(), 0u);
  EXPECT_FALSE(First.Add(2, 2));
  EXPECT_FALSE(First.Contains(1, 1));
  EXPECT_FALSE(First.ForEach([](std::int32_t, std::int32_t) { return true; }));

  // Assignment frees the tree the target held (the leak checker of the
  // sanitizer build would see it otherwise) and takes the other's.
  IntTree Third("third");
  ASSERT_TRUE(Third.Add(9, 9));
  Third = std::move(Second);
  EXPECT_EQ(Third.Handle(), Handle);
  EXPECT_EQ(Walk(Third), (Pairs<std::int32_t, std::int32_t>{{1, 1}}));
  Third = std::move(Third);
  EXPECT_EQ(Third.Handle(), Handle);
}

TEST(WrapperTree, ItsHandleIsTheCTreeItOwns) {
  avldup::Tree<double, std::int64_t> Tree("shared with C");
  ASSERT_TRUE(Tree.Add(0.5, 7));
  AVLDupThingUnion Key{};
  Key.doubleThing = 0.5;
  AVLDupThingUnion Value{};
  Value.int64Thing = 8;
  EXPECT_TRUE(AVLDupAdd(Tree.Handle(), &Key, &Value));
  EXPECT_EQ(AVLDupGetTreeCount(Tree.Handle()), 2u);
  EXPECT_EQ(Walk(Tree), (Pairs<double, std::int64_t>{{0.5, 7}, {0.5, 8}}));
}

// Texts up to the inline length stay inline in the stored thing, longer
// ones go to the heap; both come back intact.
TEST(WrapperText, InlineAndLongTextsAreStoredInTheirFormsAndComeBackIntact) {
  const std::string Inline(AVLDUP_MAX_INLINE_STRING_LENGTH, 'i');
  const std::string Long(AVLDUP_MAX_INLINE_STRING_LENGTH + 1, 'l');
  avldup::Tree<std::string_view, std::string_view> Tree;
  ASSERT_TRUE(Tree.Add(Inline, Long));
  ASSERT_TRUE(Tree.Add(Long, Inline));
  EXPECT_EQ(WalkTexts(Tree), (Pairs<std::string, std::string>{{Inline, Long}, {Long, Inline}}));
  EXPECT_TRUE(Tree.Contains(Long, Inline));

  std::vector<int> FormsOfKeys;
  AVLDupIterate(
      Tree.Handle(), nullptr, nullptr, false, nullptr, nullptr, false,
      [](AVLDupThingConstPointer K, AVLDupThingConstPointer, void *Forms) {
        static_cast<std::vector<int> *>(Forms)->push_back(K->longStringThing.isLongString != 0);
        return true;
      },
      &FormsOfKeys);
  EXPECT_EQ(FormsOfKeys, (std::vector<int>{0, 1}));
}

TEST(WrapperText, ATextWithANulInsideIsNoThingAndChangesNothing) {
  using namespace std::string_literals;
  const std::string WithNul = "ab\0cd"s;
  const std::string LongWithNul = "a long text with a \0 in the middle"s;
  avldup::Tree<std::string_view, std::int32_t> Tree;
  ASSERT_TRUE(Tree.Add("ab", 1));
  for (const std::string &Text : {WithNul, LongWithNul}) {
    EXPECT_FALSE(Tree.Add(Text, 1));
    EXPECT_FALSE(Tree.Contains(Text, 1));
    EXPECT_FALSE(Tree.Delete(Text, 1));
    int Calls = 0;
    using Bound = decltype(Tree)::Bound;
    EXPECT_FALSE(
        Tree.ForEach(Bound::AtKey(Text), Bound::Open(), [&](std::string_view, std::int32_t) {
          ++Calls;
          return true;
        }));
    EXPECT_EQ(Calls, 0);
  }
  EXPECT_EQ(Tree.Count(), 1u);
  EXPECT_TRUE(Tree.Contains("ab", 1));
}

#ifdef AVL_FAULT_INJECTION
TEST(WrapperTree, AFailedCreationGivesAnEmptyTreeOnWhichEveryOperationFails) {
  AVLDupTestSetAllocationCountdown(1);
  avldup::Tree<std::int32_t, std::string_view> Tree("never made");
  AVLDupTestSetAllocationCountdown(0);
  EXPECT_FALSE(Tree);
  EXPECT_EQ(Tree.Handle(), nullptr);
  EXPECT_EQ(Tree.Name(), nullptr);
  EXPECT_FALSE(Tree.Add(1, "one"));
  EXPECT_FALSE(Tree.Delete(1, "one"));
  EXPECT_FALSE(Tree.ForEach([](std::int32_t, std::string_view) { return true; }));
}
#endif

}  // namespace
