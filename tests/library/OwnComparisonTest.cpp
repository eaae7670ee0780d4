// Every operation orders pairs by the tree record's own comparison pointers.
// A tree whose key comparison pointer a caller has replaced must add, find,
// walk and delete in the order of that function, not in the order of its
// key type's usual comparison.
#include <gtest/gtest.h>

#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/TreeStructure.h"

namespace {

int g_Calls = 0;

// Larger int32 keys first: the reverse of the type's own order.
int DescendingInt32(AVLDupThingConstPointer A, AVLDupThingConstPointer B) {
  g_Calls++;
  return A->int32Thing > B->int32Thing ? -1 : A->int32Thing < B->int32Thing ? 1 : 0;
}

bool CollectKey(AVLDupThingConstPointer Key, AVLDupThingConstPointer, void *Data) {
  static_cast<std::vector<int32> *>(Data)->push_back(Key->int32Thing);
  return true;
}

TEST(OwnComparison, AReplacedKeyComparisonOrdersEveryOperation) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, nullptr, 0);
  ASSERT_NE(Tree, nullptr);
  const_cast<inspection::Tree *>(inspection::View(Tree))->keyComparisonFunctionPntr =
      reinterpret_cast<void *>(&DescendingInt32);
  const AVLDupThingUnion Value = inspection::Int32Thing(0);
  for (int32 Key : {5, 1, 9, 3, 7}) {
    const AVLDupThingUnion K = inspection::Int32Thing(Key);
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &Value));
  }
  EXPECT_GT(g_Calls, 0);
  inspection::CheckStructure(Tree);

  std::vector<int32> Keys;
  EXPECT_TRUE(
      AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false, CollectKey, &Keys));
  EXPECT_EQ(Keys, (std::vector<int32>{9, 7, 5, 3, 1}));

  // A range from 7 to 3 in that order, and one exact pair.
  const AVLDupThingUnion Seven = inspection::Int32Thing(7), Three = inspection::Int32Thing(3);
  Keys.clear();
  EXPECT_TRUE(AVLDupIterate(Tree, &Seven, nullptr, true, &Three, nullptr, true, CollectKey, &Keys));
  EXPECT_EQ(Keys, (std::vector<int32>{7, 5, 3}));
  Keys.clear();
  EXPECT_TRUE(AVLDupIterate(Tree, &Three, &Value, true, &Three, &Value, true, CollectKey, &Keys));
  EXPECT_EQ(Keys, (std::vector<int32>{3}));

  EXPECT_TRUE(AVLDupDelete(Tree, &Seven, &Value));
  EXPECT_FALSE(AVLDupDelete(Tree, &Seven, &Value));
  inspection::CheckStructure(Tree);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 4u);
  AVLDupFreeTree(Tree);
}

}  // namespace
