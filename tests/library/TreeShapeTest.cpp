// Tree lifecycle, and the shapes that insertion and deletion must produce:
// single and double rotations both ways, a perfectly balanced ascending
// build, and deletion that relinks the successor's own record.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/TreeStructure.h"

namespace {

using inspection::Int32Thing;
using inspection::Shape;
using inspection::View;

// The last argument of 0 asks for a tree without an access semaphore; the name test below sees -1
// as the semaphore ID of a tree made this way. The result isn't checked for NULL here, and the
// caller has to free the tree.
AVLDupTreePointer Int32Tree() {
  return AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, nullptr, 0);
}

// Adds the keys in the order given, since that order decides which rotations happen. The whole
// tree is checked after each key, so a broken invariant is reported at the insertion that caused
// it and not at the end. ASSERT_TRUE needs a void function and leaves only this helper: after a
// failed add the calling test still runs on. A pair already stored also counts as success.
void AddKeys(AVLDupTreePointer Tree, const std::vector<int32> &Keys, int32 Value = 0) {
  for (int32 Key : Keys) {
    AVLDupThingUnion K = Int32Thing(Key), V = Int32Thing(Value);
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &V)) << "key " << Key;
    inspection::CheckStructure(Tree);
  }
}

// Deletion matches key and value together, so Value has to be the one the pair was added with; the
// default of 0 is the same as that of AddKeys. The result is returned unchecked, because some
// tests expect a miss.
bool DeleteKey(AVLDupTreePointer Tree, int32 Key, int32 Value = 0) {
  AVLDupThingUnion K = Int32Thing(Key), V = Int32Thing(Value);
  return AVLDupDelete(Tree, &K, &V);
}

// Stored heights in key order, not level by level: the shape "2(1,3)" gives {1, 2, 1}.
std::vector<uint32> HeightsInOrder(AVLDupTreePointer Tree) {
  std::vector<uint32> Heights;
  for (const inspection::Node *Node : inspection::InOrder(Tree)) Heights.push_back(Node->height);
  return Heights;
}

// --- Lifecycle ---------------------------------------------------------------

TEST(TreeLifecycle, RejectsUnsupportedTypes) {
  // The unsupported type is the key's in the first call and the value's in the second, so that
  // each of the two checks is reached by itself.
  EXPECT_EQ(AVLDupAllocTree(B_INT16_TYPE, B_INT32_TYPE, "name", 0), nullptr);
  EXPECT_EQ(AVLDupAllocTree(B_INT32_TYPE, B_RAW_TYPE, "name", 0), nullptr);
  EXPECT_EQ(AVLDupAllocTree(0, 0, nullptr, 0), nullptr);
}

TEST(TreeLifecycle, KeepsItsOwnCopyOfTheName) {
  char Name[] = "Original";
  AVLDupTreePointer Named = AVLDupAllocTree(B_STRING_TYPE, B_DOUBLE_TYPE, Name, 0);
  AVLDupTreePointer Unnamed = AVLDupAllocTree(B_INT64_TYPE, B_FLOAT_TYPE, nullptr, 0);
  ASSERT_NE(Named, nullptr);
  ASSERT_NE(Unnamed, nullptr);
  // Altering the caller's buffer after the creation tells a copy from a kept pointer: a tree that
  // shared the buffer would now report "Xriginal".
  Name[0] = 'X';
  EXPECT_STREQ(AVLDupGetTreeName(Named), "Original");
  EXPECT_NE(AVLDupGetTreeName(Named), Name);
  EXPECT_EQ(AVLDupGetTreeName(Unnamed), nullptr);
  EXPECT_EQ(AVLDupGetTreeName(nullptr), nullptr);
  EXPECT_EQ(View(Named)->keyType, B_STRING_TYPE);
  EXPECT_EQ(View(Named)->valueType, B_DOUBLE_TYPE);
  EXPECT_EQ(View(Unnamed)->accessSemaphoreID, -1);
  EXPECT_EQ(AVLDupGetTreeCount(Unnamed), 0u);
  EXPECT_EQ(AVLDupGetTreeCount(nullptr), 0u);
  AVLDupFreeTree(Named);
  AVLDupFreeTree(Unnamed);
  AVLDupFreeTree(nullptr);
}

TEST(TreeLifecycle, RefusesNullArguments) {
  AVLDupTreePointer Tree = Int32Tree();
  AVLDupThingUnion K = Int32Thing(1);
  EXPECT_FALSE(AVLDupAdd(nullptr, &K, &K));
  EXPECT_FALSE(AVLDupAdd(Tree, nullptr, &K));
  EXPECT_FALSE(AVLDupAdd(Tree, &K, nullptr));
  // The pair has to be stored before the refused deletions: on an empty tree they would return
  // false for want of a match, whatever the NULL checks did.
  ASSERT_TRUE(AVLDupAdd(Tree, &K, &K));
  EXPECT_FALSE(AVLDupDelete(nullptr, &K, &K));
  EXPECT_FALSE(AVLDupDelete(Tree, nullptr, &K));
  EXPECT_FALSE(AVLDupDelete(Tree, &K, nullptr));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 1u);
  AVLDupFreeTree(Tree);
}

TEST(TreeLifecycle, FreeingReleasesEveryLongStringKeyAndValue) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, "strings", 0);
  ASSERT_NE(Tree, nullptr);
  for (int i = 0; i < 50; i++) {
    // Both texts are longer than a whole thing of two pointers, so neither can be held inline and
    // each has a heap block.
    std::string Key = "a key long enough for a heap block #" + std::to_string(i);
    std::string Value = "and a value just as long, number " + std::to_string(i * 7);
    AVLDupThingUnion K, V;
    ASSERT_TRUE(AVLDupConvertStringToThing(Key.c_str(), &K, B_STRING_TYPE));
    ASSERT_TRUE(AVLDupConvertStringToThing(Value.c_str(), &V, B_STRING_TYPE));
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &V));
    // The caller's blocks are freed right after the add, while the tree lives on, so the tree must
    // hold copies of its own. If it shared these blocks, freeing it would release them a second
    // time.
    AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
    AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);
  }
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 50u);
  AVLDupFreeTree(Tree);  // the leak checker sees any block left behind
}

// --- Insertion ---------------------------------------------------------------

struct ShapeCase {
  const char *name;
  // In order of insertion. With {5, 2, 8, 1, 4, 3}, adding 3 below 4 leaves the root 5 with
  // subtrees of height 3 and 1; node 2 leans the other way, so 4 is lifted over both and the shape
  // becomes "4(2(1,3),5(,8))".
  std::vector<int32> keys;
  std::string shape;
};

TEST(Insertion, RotatesIntoTheExpectedShapes) {
  const ShapeCase Cases[] = {
      {"one pair", {5}, "5"},
      {"single rotation, larger side", {1, 2, 3}, "2(1,3)"},
      {"single rotation, smaller side", {3, 2, 1}, "2(1,3)"},
      {"double rotation, smaller then larger", {3, 1, 2}, "2(1,3)"},
      {"double rotation, larger then smaller", {1, 3, 2}, "2(1,3)"},
      {"rotation below the root", {4, 2, 6, 7, 8}, "4(2,7(6,8))"},
      {"single rotation at the root after a deep insertion", {4, 2, 6, 1, 3, 0}, "2(1(0,),4(3,6))"},
      {"double rotation at the root after a deep insertion", {5, 2, 8, 1, 4, 3}, "4(2(1,3),5(,8))"},
  };
  for (const ShapeCase &Case : Cases) {
    SCOPED_TRACE(Case.name);
    AVLDupTreePointer Tree = Int32Tree();
    AddKeys(Tree, Case.keys);
    EXPECT_EQ(Shape(Tree), Case.shape);
    // Holds only while the keys of a case are distinct, since a repeated pair isn't counted again.
    EXPECT_EQ(AVLDupGetTreeCount(Tree), Case.keys.size());
    AVLDupFreeTree(Tree);
  }
}

TEST(Insertion, FirstPairIsARootOfHeightOne) {
  AVLDupTreePointer Tree = Int32Tree();
  AddKeys(Tree, {42});
  ASSERT_NE(View(Tree)->rootPntr, nullptr);
  EXPECT_EQ(View(Tree)->rootPntr->height, 1u);
  EXPECT_EQ(View(Tree)->count, 1u);
  AVLDupFreeTree(Tree);
}

TEST(Insertion, AscendingBuildOf1023IsPerfectlyBalanced) {
  AVLDupTreePointer Tree = Int32Tree();
  // Adds directly instead of through AddKeys, which would walk the whole tree after each of the
  // 1023 insertions; the structure is checked once, after the loop.
  for (int32 Key = 1; Key <= 1023; Key++) {
    AVLDupThingUnion K = Int32Thing(Key), V = Int32Thing(0);
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &V));
  }
  inspection::CheckStructure(Tree);
  // 1023 is 2^10 - 1, the most nodes that ten levels can hold, so a height of 10 leaves no gap,
  // and the root must be the middle key, 512.
  EXPECT_EQ(View(Tree)->rootPntr->height, 10u);
  EXPECT_EQ(View(Tree)->rootPntr->key.int32Thing, 512);
  inspection::Int32Pairs Walk;
  ASSERT_TRUE(AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                            inspection::Int32Pairs::Collect, &Walk));
  // Must be fatal, as the loop below indexes pairs up to 1022.
  ASSERT_EQ(Walk.pairs.size(), 1023u);
  for (int32 i = 0; i < 1023; i++) EXPECT_EQ(Walk.pairs[i].first, i + 1);
  // Perfect: every leaf is at the bottom level.
  for (const inspection::Node *Node : inspection::InOrder(Tree)) {
    // Picks leaves and nodes with a single child. A node with one child would have a height of at
    // least 2 and fail here.
    if (Node->smallerChildPntr == nullptr || Node->largerChildPntr == nullptr) {
      EXPECT_EQ(Node->height, 1u) << Node->key.int32Thing;
    }
  }
  AVLDupFreeTree(Tree);
}

TEST(Insertion, SameKeyWithTwoValuesStoresBothSmallerValueFirst) {
  AVLDupTreePointer Tree = Int32Tree();
  // The larger value goes in first, so that a tree keeping equal keys in order of arrival would
  // report 20 before 10 and fail.
  AddKeys(Tree, {7}, 20);
  AddKeys(Tree, {7}, 10);
  inspection::Int32Pairs Walk;
  ASSERT_TRUE(AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                            inspection::Int32Pairs::Collect, &Walk));
  const std::vector<std::pair<int32, int32>> Expected = {{7, 10}, {7, 20}};
  EXPECT_EQ(Walk.pairs, Expected);
  AVLDupFreeTree(Tree);
}

TEST(Insertion, AnExactDuplicateReportsTrueAndChangesNothing) {
  AVLDupTreePointer Tree = Int32Tree();
  AddKeys(Tree, {1, 2, 3, 4});
  const std::string Before = Shape(Tree);
  // The shape here is 2(1,3(,4)), so the repeated add of 4 goes down through 2 and 3 to the
  // deepest node. The heights are compared as well as the shape, because raising them on the way
  // would leave the shape as it was.
  const std::vector<uint32> HeightsBefore = HeightsInOrder(Tree);
  AVLDupThingUnion K = Int32Thing(4), V = Int32Thing(0);
  EXPECT_TRUE(AVLDupAdd(Tree, &K, &V));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 4u);
  EXPECT_EQ(Shape(Tree), Before);
  EXPECT_EQ(HeightsInOrder(Tree), HeightsBefore);
  AVLDupFreeTree(Tree);
}

TEST(Insertion, ANullStringIsAddedOnceAsTheEmptyString) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, nullptr, 0);
  AVLDupThingUnion Null = {};
  Null.longStringThing.stringPntr = nullptr;
  // Marks the thing as a long string whose pointer is NULL, whereas Empty is an inline string of
  // no characters. The adds below mix the two forms as key and as value, and they must all compare
  // equal.
  Null.longStringThing.isLongString = 1;
  const AVLDupThingUnion Empty = {};
  EXPECT_TRUE(AVLDupAdd(Tree, &Null, &Null));
  EXPECT_TRUE(AVLDupAdd(Tree, &Null, &Null));
  EXPECT_TRUE(AVLDupAdd(Tree, &Empty, &Null));
  EXPECT_TRUE(AVLDupAdd(Tree, &Null, &Empty));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 1u) << "the same pair was stored twice";
  inspection::CheckStructure(Tree);
  EXPECT_STREQ(inspection::TextOf(View(Tree)->rootPntr->key), "");
  EXPECT_TRUE(AVLDupDelete(Tree, &Empty, &Empty));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  // The pair a NULL string added is deleted with the same arguments.
  EXPECT_TRUE(AVLDupAdd(Tree, &Null, &Null));
  EXPECT_TRUE(AVLDupDelete(Tree, &Null, &Null));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  EXPECT_FALSE(AVLDupDelete(Tree, &Null, &Null));
  AVLDupFreeTree(Tree);
}

// --- Deletion ----------------------------------------------------------------

struct DeleteCase {
  const char *name;
  std::vector<int32> keys;
  int32 deleted;
  std::string shape;
  // Heights of the pairs left, in key order. For {2, 1, 4, 3, 5} without 1, node 2 has subtrees of
  // height 0 and 2, and those of 4 are equal, so one rotation gives "4(2(,3),5)": heights 2, 1, 3,
  // 1 for the keys 2, 3, 4, 5.
  std::vector<uint32> heightsInOrder;
};

TEST(Deletion, RebalancesIntoTheExpectedShapes) {
  const DeleteCase Cases[] = {
      {"the only pair", {1}, 1, "", {}},
      {"single rotation with equal subtrees", {2, 1, 4, 3, 5}, 1, "4(2(,3),5)", {2, 1, 3, 1}},
      {"mirrored single rotation", {4, 5, 2, 3, 1}, 5, "2(1,4(3,))", {1, 3, 1, 2}},
      {"double rotation", {2, 1, 4, 3}, 1, "3(2,4)", {1, 2, 1}},
      {"mirrored double rotation", {3, 4, 1, 2}, 4, "2(1,3)", {1, 2, 1}},
      {"root with two children", {1, 2, 3, 4, 5, 6, 7}, 4, "5(2(1,3),6(,7))", {1, 2, 1, 3, 2, 1}},
      {"successor is the larger child", {2, 1, 3}, 2, "3(1,)", {1, 2}},
      {"leaf", {2, 1, 3}, 3, "2(1,)", {1, 2}},
  };
  for (const DeleteCase &Case : Cases) {
    SCOPED_TRACE(Case.name);
    AVLDupTreePointer Tree = Int32Tree();
    AddKeys(Tree, Case.keys);
    EXPECT_TRUE(DeleteKey(Tree, Case.deleted));
    inspection::CheckStructure(Tree);
    EXPECT_EQ(Shape(Tree), Case.shape);
    EXPECT_EQ(HeightsInOrder(Tree), Case.heightsInOrder);
    EXPECT_EQ(AVLDupGetTreeCount(Tree), Case.keys.size() - 1);
    AVLDupFreeTree(Tree);
  }
}

TEST(Deletion, AKnownKeyWithAnotherValueIsNotFound) {
  AVLDupTreePointer Tree = Int32Tree();
  AddKeys(Tree, {1, 2, 3}, 5);
  // The first call has a stored key with the wrong value, the second a stored value under an
  // unknown key; neither may remove or move anything.
  EXPECT_FALSE(DeleteKey(Tree, 2, 6));
  EXPECT_FALSE(DeleteKey(Tree, 9, 5));
  EXPECT_EQ(Shape(Tree), "2(1,3)");
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 3u);
  AVLDupFreeTree(Tree);
}

TEST(Deletion, EveryOtherPairStaysInItsOwnNodeRecord) {
  // Long string values, so that a copy instead of a relink would show as a
  // changed block address too.
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_STRING_TYPE, nullptr, 0);
  // For each key, the address of its node and of the tree's own text block, taken once all pairs
  // are in.
  std::map<int32, std::pair<const void *, const char *>> Homes;
  for (int32 Key = 1; Key <= 63; Key++) {
    std::string Text = "value for key number " + std::to_string(Key);
    AVLDupThingUnion K = Int32Thing(Key), V;
    ASSERT_TRUE(AVLDupConvertStringToThing(Text.c_str(), &V, B_STRING_TYPE));
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &V));
    AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);
  }
  for (const inspection::Node *Node : inspection::InOrder(Tree)) {
    Homes[Node->key.int32Thing] = {Node, Node->value.longStringThing.stringPntr};
  }
  // Inner nodes first, so that most deletions relink a successor.
  for (int32 Key : {32, 16, 48, 33, 8, 24, 40, 56, 31, 49, 1, 63}) {
    // Rebuilds the text used at insertion, because a deletion has to name the value too.
    std::string Text = "value for key number " + std::to_string(Key);
    AVLDupThingUnion K = Int32Thing(Key), V;
    ASSERT_TRUE(AVLDupConvertStringToThing(Text.c_str(), &V, B_STRING_TYPE));
    ASSERT_TRUE(AVLDupDelete(Tree, &K, &V)) << Key;
    AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);
    Homes.erase(Key);
    inspection::CheckStructure(Tree);
    std::vector<const inspection::Node *> Nodes = inspection::InOrder(Tree);
    // With equal sizes and distinct keys, the lookups below also prove that no other pair was
    // lost: at() throws on a key that should be gone.
    ASSERT_EQ(Nodes.size(), Homes.size());
    for (const inspection::Node *Node : Nodes) {
      const auto &Home = Homes.at(Node->key.int32Thing);
      EXPECT_EQ(static_cast<const void *>(Node), Home.first) << "key " << Node->key.int32Thing;
      EXPECT_EQ(Node->value.longStringThing.stringPntr, Home.second);
    }
  }
  AVLDupFreeTree(Tree);
}

TEST(Deletion, AReleasedNodeRecordIsZeroBesidesItsFreeListLink) {
  AVLDupTreePointer Tree = Int32Tree();
  std::vector<int32> Keys;
  for (int32 Key = 1; Key <= 63; Key++) Keys.push_back(Key);
  // Neither the keys nor the value 7 are zero, so a key or value left behind in a released record
  // would show in the byte check.
  AddKeys(Tree, Keys, 7);
  std::map<int32, const inspection::Node *> Records;
  for (const inspection::Node *Node : inspection::InOrder(Tree)) {
    // The addresses are taken before any deletion and stay right for later keys only because
    // deletions relink records and don't copy pairs between them.
    Records[Node->key.int32Thing] = Node;
  }
  // Inner nodes (relinking a successor), a node with one child, leaves.
  std::vector<const unsigned char *> Released;
  // The order matters: deleting 62 puts its successor 63 in its place with 61 as the only child,
  // so 63, a leaf at first, is the node with one child when its turn comes.
  for (int32 Key : {32, 16, 48, 62, 1, 63}) {
    ASSERT_TRUE(DeleteKey(Tree, Key, 7)) << Key;
    Released.push_back(reinterpret_cast<const unsigned char *>(Records.at(Key)));
  }
  // The slots stay in the tree's pool (no pair was added since), so their
  // bytes can still be read: every byte of the record, the child-height
  // cache in its padding included, is zero except the link to the next free
  // slot (the slot released before it, or none).
  const size_t Link = offsetof(inspection::Node, smallerChildPntr);
  for (size_t i = 0; i < Released.size(); i++) {
    SCOPED_TRACE("released slot " + std::to_string(i));
    const void *Next = nullptr;
    std::memcpy(&Next, Released[i] + Link, sizeof(Next));
    // The last slot released comes first in the list: the slot of 16 links to that of 32, which
    // was released first and links to nothing.
    EXPECT_EQ(Next, i == 0 ? nullptr : static_cast<const void *>(Released[i - 1]));
    for (size_t Byte = 0; Byte < sizeof(inspection::Node); Byte++) {
      if (Byte >= Link && Byte < Link + sizeof(void *)) continue;
      EXPECT_EQ(Released[i][Byte], 0) << "byte " << Byte;
    }
  }
  AVLDupFreeTree(Tree);
}

TEST(Deletion, DeletingEveryPairEmptiesTheTree) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, nullptr, 0);
  std::vector<std::string> Keys;
  // 17 and 40 share no factor, so i * 17 modulo 40 gives each number from 0 to 39 once, in
  // scattered order: 0, 17, 34, 11 and so on.
  for (int i = 0; i < 40; i++) Keys.push_back("key " + std::to_string((i * 17) % 40) + " padded");
  for (const std::string &Text : Keys) {
    AVLDupThingUnion K;
    ASSERT_TRUE(AVLDupConvertStringToThing(Text.c_str(), &K, B_STRING_TYPE));
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &K));
    AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
  }
  // The test comes before the decrement, so the unsigned i runs from 39 down to 0 without
  // wrapping. The step of 7 shares no factor with 40 either, so each key is deleted exactly once,
  // in an order unlike that of insertion; the first is Keys[33], "key 1 padded".
  for (size_t i = Keys.size(); i-- > 0;) {
    AVLDupThingUnion K;
    ASSERT_TRUE(AVLDupConvertStringToThing(Keys[(i * 7) % Keys.size()].c_str(), &K, B_STRING_TYPE));
    EXPECT_TRUE(AVLDupDelete(Tree, &K, &K));
    AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
    inspection::CheckStructure(Tree);
  }
  EXPECT_EQ(View(Tree)->rootPntr, nullptr);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  AVLDupFreeTree(Tree);
}

}  // namespace
