// The steps of one change, derived from the tree's structure by node
// identity before and after a real Add or Delete of the library: a table of
// small trees, each with one change. For each, the derived search path, the
// rotations (kind, the node turned about, the node that rises) and the
// structure the steps end in are checked; the end must be the tree's own
// structure after the change, node for node.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "application/AVLDupTreeRecords.h"
#include "application/TreeChangeSteps.h"

namespace {

struct Pair {
  int32 key;
  int32 value;
};

struct Rotation {
  RotationKind kind;
  int32 about;  // key of the node turned about
  int32 rises;  // key of the node that takes its place
};

struct Case {
  const char *name;
  std::vector<Pair> pairs;  // added in this order
  bool add;
  Pair change;
  std::vector<Pair> path;  // the nodes the search visits
  std::vector<Rotation> rotations;
  std::vector<ChangeStep::Kind> alsoSeen;  // kinds of step that must be among the steps
};

std::vector<Pair> Keys(std::initializer_list<int32> keys) {
  std::vector<Pair> pairs;
  for (int32 key : keys) pairs.push_back({key, 0});
  return pairs;
}

class StepsOfOneChange : public ::testing::TestWithParam<Case> {};

TEST_P(StepsOfOneChange, AreWhatTheLibraryDid) {
  const Case &c = GetParam();
  AVLDupTreePointer tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "Steps", 0);
  ASSERT_NE(tree, nullptr);
  for (const Pair &pair : c.pairs) {
    AVLDupThingRecord key = {}, value = {};
    key.int32Thing = pair.key;
    value.int32Thing = pair.value;
    ASSERT_TRUE(AVLDupAdd(tree, &key, &value));
  }
  AVLDupThingRecord key = {}, value = {};
  key.int32Thing = c.change.key;
  value.int32Thing = c.change.value;

  const TreeShape before = TreeShape::Of(tree->rootPntr);
  // Keys and values by index, read while every node is alive.
  std::vector<Pair> pairOf;
  for (const AVLDupNodeStruct *node : before.nodes)
    pairOf.push_back({node->key.int32Thing, node->value.int32Thing});
  const std::vector<SearchStep> path = SearchPath(
      before, &key, &value,
      reinterpret_cast<AVLDupComparisonFunctionPointer>(tree->keyComparisonFunctionPntr),
      reinterpret_cast<AVLDupComparisonFunctionPointer>(tree->valueComparisonFunctionPntr));
  const bool changed = c.add ? AVLDupAdd(tree, &key, &value) : AVLDupDelete(tree, &key, &value);
  const TreeShape after = TreeShape::Of(tree->rootPntr);
  const ChangeSteps steps = DeriveChangeSteps(before, path, after, c.add);
  if (steps.nodes.size() > pairOf.size()) pairOf.push_back(c.change);  // the new node

  EXPECT_TRUE(steps.matchesTree) << "the replay did not end in the tree's structure";
  std::vector<std::pair<int32, int32>> visited, expectedPath;
  std::vector<std::tuple<RotationKind, int32, int32>> rotations, expectedRotations;
  std::vector<ChangeStep::Kind> kinds;
  for (const ChangeStep &step : steps.steps) {
    kinds.push_back(step.kind);
    if (step.kind == ChangeStep::kCompare)
      visited.push_back({pairOf[step.node].key, pairOf[step.node].value});
    if (step.kind == ChangeStep::kRotation)
      rotations.push_back({step.rotation, pairOf[step.node].key, pairOf[step.other].key});
  }
  for (const Pair &pair : c.path) expectedPath.push_back({pair.key, pair.value});
  for (const Rotation &r : c.rotations) expectedRotations.push_back({r.kind, r.about, r.rises});
  EXPECT_EQ(visited, expectedPath);
  EXPECT_EQ(rotations, expectedRotations);
  for (ChangeStep::Kind kind : c.alsoSeen)
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "step kind " << kind;

  // The last step's structure is the tree's, translated by identity; the
  // first ones start from the structure before.
  ASSERT_FALSE(steps.steps.empty());
  const ChangeStep &last = steps.steps.back();
  ASSERT_EQ(last.root < 0, after.root < 0);
  if (after.root >= 0) EXPECT_EQ(steps.nodes[last.root], after.nodes[after.root]);
  for (size_t i = 0; i < after.nodes.size(); ++i) {
    const auto at = std::find(steps.nodes.begin(), steps.nodes.end(), after.nodes[i]);
    ASSERT_NE(at, steps.nodes.end());
    EXPECT_EQ(last.links[at - steps.nodes.begin()].height, after.links[i].height);
  }
  EXPECT_EQ(steps.rootBefore, before.root);
  if (steps.steps.front().kind == ChangeStep::kCompare)
    EXPECT_EQ(steps.steps.front().root, before.root);

  // Nothing changed exactly where the steps say so.
  const bool nothing =
      kinds.back() == ChangeStep::kAlreadyStored || kinds.back() == ChangeStep::kNotStored;
  EXPECT_EQ(nothing, after.SameAs(before));
  if (!c.add) EXPECT_EQ(changed, !nothing);
  AVLDupFreeTree(tree);
}

const Case kCases[] = {
    {"AddSingleLeft",
     Keys({1, 2}),
     true,
     {3, 0},
     Keys({1, 2}),
     {{RotationKind::kSingleLeft, 1, 2}},
     {ChangeStep::kLinkedIn}},
    {"AddSingleRight",
     Keys({3, 2}),
     true,
     {1, 0},
     Keys({3, 2}),
     {{RotationKind::kSingleRight, 3, 2}},
     {ChangeStep::kLinkedIn}},
    {"AddDoubleLeftRight",
     Keys({3, 1}),
     true,
     {2, 0},
     Keys({3, 1}),
     {{RotationKind::kDoubleLeftRight, 3, 2}},
     {ChangeStep::kLinkedIn}},
    {"AddDoubleRightLeft",
     Keys({1, 3}),
     true,
     {2, 0},
     Keys({1, 3}),
     {{RotationKind::kDoubleRightLeft, 1, 2}},
     {ChangeStep::kLinkedIn}},
    {"DeleteSingleLeftWithEqualHeightsBelow",
     Keys({2, 1, 4, 3, 5}),
     false,
     {1, 0},
     Keys({2, 1}),
     {{RotationKind::kSingleLeft, 2, 4}},
     {ChangeStep::kRemoved}},
    {"DeleteSingleRight",
     Keys({4, 5, 2, 3, 1}),
     false,
     {5, 0},
     Keys({4, 5}),
     {{RotationKind::kSingleRight, 4, 2}},
     {ChangeStep::kRemoved}},
    {"DeleteDoubleRightLeft",
     Keys({2, 1, 4, 3}),
     false,
     {1, 0},
     Keys({2, 1}),
     {{RotationKind::kDoubleRightLeft, 2, 3}},
     {ChangeStep::kRemoved}},
    {"DeleteDoubleLeftRight",
     Keys({3, 4, 1, 2}),
     false,
     {4, 0},
     Keys({3, 4}),
     {{RotationKind::kDoubleLeftRight, 3, 2}},
     {ChangeStep::kRemoved}},
    {"DeleteRelinksTheSuccessor",
     Keys({1, 2, 3, 4, 5, 6, 7}),
     false,
     {4, 0},
     Keys({4}),
     {},
     {ChangeStep::kSuccessor, ChangeStep::kRemoved, ChangeStep::kHeight}},
    {"DeleteRotatesTwiceOnTheWayBack",
     Keys({26, 2, 12, 8, 7, 4, 18, 24, 6, 29, 9, 5}),
     false,
     {12, 0},
     Keys({12}),
     {{RotationKind::kSingleLeft, 24, 26}, {RotationKind::kSingleRight, 18, 7}},
     {ChangeStep::kSuccessor, ChangeStep::kRemoved}},
    {"AddDecidedByTheValueAmongEqualKeys",
     {{5, 0}, {5, 10}},
     true,
     {5, 5},
     {{5, 0}, {5, 10}},
     {{RotationKind::kDoubleRightLeft, 5, 5}},
     {ChangeStep::kLinkedIn}},
    {"AddOfAStoredPairChangesNothing",
     Keys({1, 2, 3}),
     true,
     {2, 0},
     Keys({2}),
     {},
     {ChangeStep::kAlreadyStored}},
    {"DeleteOfAnAbsentPairChangesNothing",
     Keys({1, 2, 3}),
     false,
     {3, 7},
     {{2, 0}, {3, 0}},
     {},
     {ChangeStep::kNotStored}},
    {"AddToAnEmptyTree", {}, true, {1, 0}, {}, {}, {ChangeStep::kLinkedIn}},
};

INSTANTIATE_TEST_SUITE_P(Table, StepsOfOneChange, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                           return std::string(info.param.name);
                         });

// Among equal keys the value decides, and the steps say it was the value.
TEST(StepsOfOneChangeSearch, SaysWhenTheValueDecided) {
  AVLDupTreePointer tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "Steps", 0);
  ASSERT_NE(tree, nullptr);
  for (Pair pair : std::vector<Pair>{{5, 0}, {3, 0}, {5, 10}}) {
    AVLDupThingRecord key = {}, value = {};
    key.int32Thing = pair.key;
    value.int32Thing = pair.value;
    ASSERT_TRUE(AVLDupAdd(tree, &key, &value));
  }
  AVLDupThingRecord key = {}, value = {};
  key.int32Thing = 5;
  value.int32Thing = 7;
  const TreeShape before = TreeShape::Of(tree->rootPntr);
  const std::vector<SearchStep> path = SearchPath(
      before, &key, &value,
      reinterpret_cast<AVLDupComparisonFunctionPointer>(tree->keyComparisonFunctionPntr),
      reinterpret_cast<AVLDupComparisonFunctionPointer>(tree->valueComparisonFunctionPntr));
  ASSERT_EQ(path.size(), 2u);  // root 5/0, then its larger child 5/10
  EXPECT_TRUE(path[0].byValue);
  EXPECT_GT(path[0].order, 0);
  EXPECT_TRUE(path[1].byValue);
  EXPECT_LT(path[1].order, 0);
  key.int32Thing = 3;
  const std::vector<SearchStep> byKey = SearchPath(
      before, &key, &value,
      reinterpret_cast<AVLDupComparisonFunctionPointer>(tree->keyComparisonFunctionPntr),
      reinterpret_cast<AVLDupComparisonFunctionPointer>(tree->valueComparisonFunctionPntr));
  ASSERT_EQ(byKey.size(), 2u);
  EXPECT_FALSE(byKey[0].byValue);
  EXPECT_TRUE(byKey[1].byValue);  // 3/7 against 3/0: the keys are equal
  AVLDupFreeTree(tree);
}

}  // namespace
