// The C++ face as a standard container: the read view and its iterators as
// ranges (range-for, std::ranges algorithms, std::views::reverse), its
// lookups against a std::multiset of pairs with many pairs per key, insert
// results, the three erase forms, size, contains and count, trees of
// std::string, and what a thread that holds a view may and may not do with
// its tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <ranges>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/AVLDupTree.hpp"
#include "tests/library/RandomPairs.h"

namespace {

using IntTree = avldup::Tree<std::int32_t, std::int32_t>;
using TextTree = avldup::Tree<std::string, std::string>;
using IntPair = std::pair<std::int32_t, std::int32_t>;
using Bound = IntTree::Bound;

// Stepping both ways is what std::views::reverse needs, and the tests below pipe the view into it.
static_assert(std::ranges::bidirectional_range<IntTree::ReadView>);
static_assert(std::ranges::common_range<IntTree::ReadView>);
static_assert(std::ranges::sized_range<IntTree::ReadView>);
static_assert(std::bidirectional_iterator<IntTree::iterator>);
static_assert(std::ranges::bidirectional_range<TextTree::ReadView>);
// Iterating a tree of std::string yields string views, so reading a pair doesn't copy its texts.
static_assert(std::same_as<std::iter_value_t<TextTree::iterator>,
                           std::pair<std::string_view, std::string_view>>);
// A view can be handed on but not duplicated; a second view comes from another call of read().
static_assert(std::movable<IntTree::ReadView> && !std::copyable<IntTree::ReadView>);

constexpr std::int32_t kKeys = 10, kValues = 30;

// A tree of a random third of the pairs of the domain, and the model.
class ReadViewOnIntTree : public testing::Test {
 protected:
  void SetUp() override {
    const unsigned Seed = random_pairs::SeedFromEnvironment();
    RecordProperty("AVL_TEST_SEED", std::to_string(Seed));
    std::mt19937 Generator(Seed);
    // Makes 100 draws from 300 possible pairs. Some draws repeat, which is how the already-there
    // answer gets exercised, and the tree then ends up with fewer than 100 pairs.
    for (int i = 0; i < kKeys * kValues / 3; i++) {
      const IntPair Pair(static_cast<std::int32_t>(Generator() % kKeys),
                         static_cast<std::int32_t>(Generator() % kValues));
      // The model is asked about the pair before it is updated, so count 0 must go with an added
      // pair and count 1 with one already there.
      const avldup::InsertResult Result = tree_.insert(Pair);
      // The model holds every pair once, as the tree does.
      ASSERT_EQ(static_cast<bool>(Result), model_.count(Pair) == 0);
      ASSERT_EQ(Result.AlreadyThere(), model_.count(Pair) == 1);
      if (Result) model_.insert(Pair);
    }
  }

  std::vector<IntPair> Model() const { return {model_.begin(), model_.end()}; }
  // Spans all pairs of a key by searching from the smallest to the largest possible value. A key
  // that isn't stored gives two equal iterators and so 0.
  std::size_t CountOfKey(std::int32_t Key) const {
    return static_cast<std::size_t>(
        std::distance(model_.lower_bound({Key, INT32_MIN}), model_.upper_bound({Key, INT32_MAX})));
  }

  IntTree tree_{"view", 2};
  std::multiset<IntPair> model_;
};

TEST_F(ReadViewOnIntTree, RangeForRangesAlgorithmsAndReverseSeeThePairsInOrder) {
  // Held to the end of the test, so every pass below reads the same pairs.
  const IntTree::ReadView View = tree_.read();
  ASSERT_TRUE(View);
  EXPECT_EQ(View.size(), model_.size());
  std::vector<IntPair> Seen;
  for (auto [Key, Value] : View) Seen.emplace_back(Key, Value);
  EXPECT_EQ(Seen, Model());

  std::vector<IntPair> Reversed;
  for (auto [Key, Value] : View | std::views::reverse) Reversed.emplace_back(Key, Value);
  std::vector<IntPair> Expected(model_.rbegin(), model_.rend());
  EXPECT_EQ(Reversed, Expected);
  // The view's own reverse iterators have to agree with the std::views::reverse pass above.
  EXPECT_TRUE(std::ranges::equal(View.rbegin(), View.rend(), Expected.begin(), Expected.end()));

  EXPECT_EQ(std::ranges::distance(View), static_cast<std::ptrdiff_t>(model_.size()));
  EXPECT_EQ(std::ranges::count_if(View, [](IntPair P) { return P.second % 2 == 0; }),
            std::ranges::count_if(model_, [](IntPair P) { return P.second % 2 == 0; }));
  // Looks for a value of 27 or more. Since the search goes in key order, it finds the first such
  // pair by key and not the largest value.
  const auto Big = std::ranges::find_if(View, [](IntPair P) { return P.second >= kValues - 3; });
  const auto ModelBig =
      std::ranges::find_if(model_, [](IntPair P) { return P.second >= kValues - 3; });
  // Checked before either iterator is read, so that a miss on one side only fails here instead of
  // reading through an end iterator.
  ASSERT_EQ(Big == View.end(), ModelBig == model_.end());
  if (ModelBig != model_.end()) EXPECT_EQ(*Big, *ModelBig);
  // Filtered and transformed views compose with it.
  std::vector<std::int32_t> Keys;
  // The filter keeps the pairs with key 3 and the transform passes on their values, so both Keys
  // and ExpectedKeys hold values, in ascending order.
  for (std::int32_t Key : View | std::views::filter([](IntPair P) { return P.first == 3; }) |
                              std::views::transform([](IntPair P) { return P.second; })) {
    Keys.push_back(Key);
  }
  std::vector<std::int32_t> ExpectedKeys;
  for (const IntPair &P : model_) {
    if (P.first == 3) ExpectedKeys.push_back(P.second);
  }
  EXPECT_EQ(Keys, ExpectedKeys);
}

TEST_F(ReadViewOnIntTree, LookupsMatchTheModelForEveryKeyAndPair) {
  const IntTree::ReadView View = tree_.read();
  // Turns an iterator into a pair that can be compared, with (-100, -100) for the end. No stored
  // pair is negative, so a miss can't be mistaken for a hit, and the end is never read.
  auto PairOf = [&View](IntTree::iterator It) {
    return It == View.end() ? IntPair(-100, -100) : IntPair((*It).first, (*It).second);
  };
  auto ModelPairOf = [this](std::multiset<IntPair>::const_iterator It) {
    return It == model_.end() ? IntPair(-100, -100) : *It;
  };
  // Runs one step past the domain on both sides: keys -1 and 10 are never stored, so bounds before
  // the first and after the last pair are covered too.
  for (std::int32_t Key = -1; Key <= kKeys; Key++) {
    SCOPED_TRACE(Key);
    // A lookup by key alone equals a pair lookup with the lowest possible value, and the upper
    // bound below equals one with the highest, which puts it on the first pair of a later key.
    EXPECT_EQ(PairOf(View.lower_bound(Key)), ModelPairOf(model_.lower_bound({Key, INT32_MIN})));
    EXPECT_EQ(PairOf(View.upper_bound(Key)), ModelPairOf(model_.upper_bound({Key, INT32_MAX})));
    const std::size_t Count = CountOfKey(Key);
    EXPECT_EQ(View.count(Key), Count);
    EXPECT_EQ(std::ranges::distance(View.equal_range(Key)), static_cast<std::ptrdiff_t>(Count));
    EXPECT_EQ(View.find(Key) == View.end(), Count == 0);
    // Of the many pairs with one key, find gives the first.
    if (Count > 0) EXPECT_EQ(View.find(Key), View.lower_bound(Key));
    for (std::int32_t Value = -1; Value <= kValues; Value++) {
      const IntPair Pair(Key, Value);
      EXPECT_EQ(PairOf(View.lower_bound(Key, Value)), ModelPairOf(model_.lower_bound(Pair)));
      EXPECT_EQ(PairOf(View.upper_bound(Key, Value)), ModelPairOf(model_.upper_bound(Pair)));
      // A pair that is missing must give the end and not the next larger pair, which is what
      // lower_bound would give.
      EXPECT_EQ(PairOf(View.find(Key, Value)), model_.count(Pair) ? Pair : IntPair(-100, -100));
    }
  }
}

// Counts and lookups of the tree itself: through the library's own count
// and walk, and, while this thread holds a view, through the view.
TEST_F(ReadViewOnIntTree, TheTreeCountsAndFindsWithAndWithoutAViewHeld) {
  // The index of each bound is what the conditions on L and H below go by, so these arrays and
  // those conditions have to be changed together.
  const Bound Lows[] = {Bound::Open(), Bound::AtKey(2), Bound::AtPair(2, 10, true),
                        Bound::AtPair(2, 10, false), Bound::AtKey(8)};
  const Bound Highs[] = {Bound::Open(), Bound::AtKey(6), Bound::AtPair(6, 20, true),
                         Bound::AtPair(6, 20, false), Bound::AtKey(1)};
  for (const bool HoldAView : {false, true}) {
    SCOPED_TRACE(HoldAView ? "with a view held" : "without a view");
    std::optional<IntTree::ReadView> View;
    // The optional lets the view exist in the second pass only and keeps it alive to the end of
    // that pass, so the same checks run on both paths.
    if (HoldAView) View.emplace(tree_.read());
    for (int L = 0; L < 5; L++) {
      for (int H = 0; H < 5; H++) {
        std::size_t Expected = 0;
        for (const IntPair &P : model_) {
          // Spells out each bound by hand: index 2 takes in (2, 10) itself and index 3 starts
          // after it. Low index 4 with high index 4 asks for keys from 8 up to 1 and must count 0.
          const bool AfterLow = L == 0 || (L == 1 && P.first >= 2) ||
                                (L == 2 && P >= IntPair(2, 10)) || (L == 3 && P > IntPair(2, 10)) ||
                                (L == 4 && P.first >= 8);
          const bool BeforeHigh = H == 0 || (H == 1 && P.first <= 6) ||
                                  (H == 2 && P <= IntPair(6, 20)) ||
                                  (H == 3 && P < IntPair(6, 20)) || (H == 4 && P.first <= 1);
          // The condition adds 1 for a pair inside both bounds and 0 otherwise.
          Expected += AfterLow && BeforeHigh;
        }
        EXPECT_EQ(tree_.count(Lows[L], Highs[H]), Expected) << L << ", " << H;
      }
    }
    for (std::int32_t Key = -1; Key <= kKeys; Key++) {
      EXPECT_EQ(tree_.count(Key), CountOfKey(Key)) << Key;
      EXPECT_EQ(tree_.contains(Key), CountOfKey(Key) > 0) << Key;
      for (std::int32_t Value = -1; Value <= kValues; Value++) {
        EXPECT_EQ(tree_.contains(Key, Value), model_.count({Key, Value}) == 1);
      }
    }
  }
}

TEST_F(ReadViewOnIntTree, IteratorsStepBothWaysAndEndIsBetweenTheLastAndTheFirst) {
  const IntTree::ReadView View = tree_.read();
  IntTree::iterator It = View.end();
  // Stepping back from the end lands on the last pair, which reverse iteration depends on.
  --It;
  EXPECT_EQ(*It, *model_.rbegin());
  EXPECT_EQ(It->first, model_.rbegin()->first);
  // The postfix step returns the old position, so Before stays on the last pair while It moves to
  // the one ahead of it. The model needs at least two pairs for this.
  IntTree::iterator Before = It--;
  EXPECT_EQ(*Before, *model_.rbegin());
  EXPECT_EQ(*It, *std::next(model_.rbegin()));
  EXPECT_EQ(IntTree::iterator(), View.end()) << "a default iterator is on no pair";
  IntTree::iterator First = View.begin();
  // Reads the first pair and leaves First on the second.
  EXPECT_EQ(*First++, *model_.begin());
  EXPECT_EQ(*First, *std::next(model_.begin()));
}

TEST_F(ReadViewOnIntTree, EraseRemovesAPairAKeyOrARangeAndSaysHowMany) {
  // Taken from the middle of the model, so it is a pair that is certainly stored.
  const IntPair Some = *std::next(model_.begin(), static_cast<std::ptrdiff_t>(model_.size() / 2));
  EXPECT_EQ(tree_.erase(Some.first, Some.second), 1u);
  EXPECT_EQ(tree_.erase(Some.first, Some.second), 0u);
  // The model has to follow at once: the removed pair may have key 4, and the count below would
  // then be one too high.
  model_.erase(Some);

  const std::size_t OfKey4 = static_cast<std::size_t>(
      std::distance(model_.lower_bound({4, INT32_MIN}), model_.upper_bound({4, INT32_MAX})));
  EXPECT_EQ(tree_.erase(4), OfKey4);
  EXPECT_EQ(tree_.erase(4), 0u);
  model_.erase(model_.lower_bound({4, INT32_MIN}), model_.upper_bound({4, INT32_MAX}));

  // Found after key 4 has left the model, so the distance counts only what the tree still holds.
  // First is the first pair from (1, 15) on, and Last is just past key 7, matching a high bound
  // that takes in the whole key.
  const auto First = model_.lower_bound({1, 15}), Last = model_.upper_bound({7, INT32_MAX});
  EXPECT_EQ(tree_.erase(Bound::AtPair(1, 15, true), Bound::AtKey(7)),
            static_cast<std::size_t>(std::distance(First, Last)));
  model_.erase(First, Last);
  EXPECT_EQ(tree_.size(), model_.size());
  std::vector<IntPair> Seen;
  // The temporary view lives for the length of the loop and is gone after it. If it were still
  // held, the erase below would be refused.
  for (auto [Key, Value] : tree_.read()) Seen.emplace_back(Key, Value);
  EXPECT_EQ(Seen, Model());
  // Two open bounds cover the whole tree, and the answer is the number of pairs that were left.
  EXPECT_EQ(tree_.erase(Bound::Open(), Bound::Open()), model_.size());
  EXPECT_TRUE(tree_.empty());
}

// A write on the thread that holds a view would wait for the view's unit:
// it is refused.  Reads share the unit, even on a tree of one.
TEST(ReadViewOnItsThread, WritesAreRefusedAndReadsShareTheView) {
  // With a single unit, a read that took one of its own while the view is held would have nothing
  // to take.
  IntTree Tree("one unit", 1);
  ASSERT_TRUE(Tree.insert(1, 1));
  ASSERT_TRUE(Tree.insert(2, 2));
  {
    const IntTree::ReadView View = Tree.read();
    // The standard-style writes report the refusal by an exception, in all three erase forms too,
    // while Add and Delete below report it by returning false.
    EXPECT_THROW(Tree.insert(3, 3), std::logic_error);
    EXPECT_THROW(Tree.erase(1, 1), std::logic_error);
    EXPECT_THROW(Tree.erase(1), std::logic_error);
    EXPECT_THROW(Tree.erase(Bound::Open(), Bound::Open()), std::logic_error);
    EXPECT_FALSE(Tree.Add(3, 3));
    EXPECT_FALSE(Tree.Delete(1, 1));
    // Without sharing, each of these would queue for the tree's one unit.
    const IntTree::ReadView Second = Tree.read();
    EXPECT_TRUE(Second);
    EXPECT_EQ(std::ranges::distance(Second), 2);
    EXPECT_TRUE(Tree.contains(2));
    EXPECT_TRUE(Tree.Contains(2, 2));
    EXPECT_EQ(Tree.count(1), 1u);
    EXPECT_EQ(Tree.count(Bound::Open(), Bound::Open()), 2u);
    // Still the two pairs from the start, so none of the refused writes left a trace.
    EXPECT_EQ(Tree.size(), 2u);
  }
  // Once the views are gone, the unit is free for writers again.
  EXPECT_TRUE(Tree.insert(3, 3));
  // Key 1 had one pair; of the three pairs now stored, 2 and 3 remain.
  EXPECT_EQ(Tree.erase(1), 1u);
  EXPECT_EQ(Tree.size(), 2u);
}

TEST(ReadViewOfNoTree, HoldsNothingAndShowsNoPair) {
  IntTree Tree;
  // Moving from Tree leaves it without a tree, which is the state the rest of the test works on.
  IntTree Other(std::move(Tree));
  const IntTree::ReadView View = Tree.read();
  EXPECT_FALSE(View);
  EXPECT_EQ(View.begin(), View.end());
  EXPECT_EQ(View.size(), 0u);
  EXPECT_EQ(View.find(1), View.end());
  EXPECT_EQ(View.count(1), 0u);
  // Without a tree a write doesn't throw: the insert says it failed, and the erase says it removed
  // nothing.
  EXPECT_TRUE(Tree.insert(1, 1).Failed());
  EXPECT_EQ(Tree.erase(1), 0u);
}

TEST(InsertResult, TellsAddedFromAlreadyThereFromFailed) {
  avldup::Tree<std::string_view, std::int32_t> Tree;
  const avldup::InsertResult Added = Tree.insert("key", 1);
  EXPECT_TRUE(Added);
  EXPECT_TRUE(Added.Added());
  const avldup::InsertResult Again = Tree.insert("key", 1);
  EXPECT_FALSE(Again);
  EXPECT_TRUE(Again.AlreadyThere());
  using namespace std::string_literals;
  // The s suffix matters: it makes a std::string of three characters, while a plain literal would
  // end at the zero byte. Such a text can't be a key, and the result is a failure, not a pair
  // already there.
  const avldup::InsertResult WithNul = Tree.insert("k\0y"s, 1);
  EXPECT_FALSE(WithNul);
  EXPECT_TRUE(WithNul.Failed());
  EXPECT_EQ(WithNul.GetStatus(), avldup::InsertResult::Status::kFailed);
  EXPECT_EQ(Tree.size(), 1u);
  // An erase, count or lookup with such a key finds nothing and raises no error.
  EXPECT_EQ(Tree.erase("k\0y"s), 0u);
  EXPECT_EQ(Tree.count("k\0y"s), 0u);
  EXPECT_EQ(Tree.read().find("k\0y"s), Tree.read().end());
}

// The tree owns its copies of std::string keys and values: the caller's
// strings may go away at once; iterators give views of the tree's copies.
TEST(StringTree, OwnsItsTextsAndHandsOutViews) {
  TextTree Tree("texts");
  // Keys are inserted from the longest, with 20 letters k, to the shortest, with 4. Each gets two
  // values, which makes ten pairs.
  for (int i = 5; i >= 1; i--) {
    std::string Key = "key " + std::string(static_cast<std::size_t>(i) * 4, 'k');
    std::string Value = "value " + std::to_string(i);
    ASSERT_TRUE(Tree.insert(Key, Value));
    ASSERT_TRUE(Tree.insert(Key, Value + " second"));
    // Overwrites the caller's key in place at the same length, so a tree that had kept a pointer
    // to it would show # signs in the checks below.
    Key.assign(Key.size(), '#');  // the tree's copies do not change
    Value.clear();
  }
  EXPECT_EQ(Tree.size(), 10u);
  std::vector<std::string> Seen;
  for (auto [Key, Value] : Tree.read()) {
    static_assert(std::same_as<decltype(Key), std::string_view>);
    Seen.push_back(std::string(Key.substr(0, 5)) + "/" + std::string(Value));
  }
  // A text sorts before any longer one that begins with it, so the four-letter key comes first
  // although it was inserted last, and "value 1" comes before "value 1 second".
  EXPECT_EQ(Seen.front(), "key k/value 1");
  EXPECT_EQ(Seen[1], "key k/value 1 second");
  EXPECT_EQ(Seen.back(), "key k/value 5 second");
  // Twelve letters make this the key inserted for i = 3.
  const std::string Third = "key " + std::string(12, 'k');
  EXPECT_EQ(Tree.count(Third), 2u);
  // Leaving out (Third, "value 3") keeps that key's second pair and the two pairs each of the two
  // longer keys: 1 + 4 = 5.
  EXPECT_EQ(Tree.count(TextTree::Bound::AtPair(Third, "value 3", false), TextTree::Bound::Open()),
            5u);
  // Starting at the whole key takes both of its pairs as well, so 2 + 4 = 6 go, and the two
  // shorter keys keep their four pairs.
  EXPECT_EQ(Tree.erase(TextTree::Bound::AtKey(Third), TextTree::Bound::Open()), 6u);
  EXPECT_EQ(Tree.size(), 4u);
  EXPECT_TRUE(Tree.Contains("key " + std::string(8, 'k'), "value 2"));
}

}  // namespace
