// The lost-add hook of fault-injection builds: the chosen add says it
// succeeded yet leaves the tree exactly as it was; the adds before and after
// it store their pairs.  Callers' tests rely on this to show that they catch
// a library that reports success wrongly.
#include <gtest/gtest.h>

#include <vector>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeTesting.h"
#include "tests/library/TreeStructure.h"

namespace {

#ifdef AVL_FAULT_INJECTION

class LostAdd : public ::testing::Test {
 protected:
  void TearDown() override { AVLDupTestSetLostAddCountdown(0); }
};

std::vector<int32> KeysInOrder(AVLDupTreePointer Tree) {
  std::vector<int32> Keys;
  for (const inspection::Node *Node : inspection::InOrder(Tree))
    Keys.push_back(Node->key.int32Thing);
  return Keys;
}

TEST_F(LostAdd, OnlyTheChosenAddLosesItsPairAndStillReportsSuccess) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "lossy", 0);
  ASSERT_NE(Tree, nullptr);
  AVLDupTestSetLostAddCountdown(3);
  for (int32 Key = 1; Key <= 5; Key++) {
    AVLDupThingUnion K = inspection::Int32Thing(Key), V = inspection::Int32Thing(0);
    EXPECT_TRUE(AVLDupAdd(Tree, &K, &V)) << "key " << Key;
  }
  EXPECT_EQ(KeysInOrder(Tree), (std::vector<int32>{1, 2, 4, 5}));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 4u);
  inspection::CheckStructure(Tree);
  AVLDupFreeTree(Tree);
}

TEST_F(LostAdd, RefusedAddsDoNotUseUpTheCountdown) {
  // An add without a tree fails as always and leaves the loss for the next
  // real add; 0 disarms the hook.
  AVLDupThingUnion K = inspection::Int32Thing(7), V = inspection::Int32Thing(0);
  AVLDupTestSetLostAddCountdown(1);
  EXPECT_FALSE(AVLDupAdd(nullptr, &K, &V));
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "lossy", 0);
  ASSERT_NE(Tree, nullptr);
  EXPECT_TRUE(AVLDupAdd(Tree, &K, &V));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  AVLDupTestSetLostAddCountdown(1);
  AVLDupTestSetLostAddCountdown(0);
  EXPECT_TRUE(AVLDupAdd(Tree, &K, &V));
  EXPECT_EQ(KeysInOrder(Tree), (std::vector<int32>{7}));
  AVLDupFreeTree(Tree);
}

TEST_F(LostAdd, DeletesNeitherTriggerNorUseUpTheLoss) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "lossy", 0);
  ASSERT_NE(Tree, nullptr);
  AVLDupThingUnion One = inspection::Int32Thing(1), Two = inspection::Int32Thing(2);
  ASSERT_TRUE(AVLDupAdd(Tree, &One, &One));
  AVLDupTestSetLostAddCountdown(1);
  EXPECT_TRUE(AVLDupDelete(Tree, &One, &One));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  EXPECT_TRUE(AVLDupAdd(Tree, &Two, &Two));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  AVLDupFreeTree(Tree);
}

#else

TEST(LostAdd, NeedsTheFaultInjectionBuild) {
  GTEST_SKIP() << "built without AVL_FAULT_INJECTION";
}

#endif

}  // namespace
