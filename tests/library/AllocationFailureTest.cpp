// Every allocation the library makes can fail; each failure must leave the
// tree (or the things) exactly as they were and leak nothing.  The leak
// checker of the sanitizer build catches anything left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeTesting.h"
#include "platform/kernel/KernelKit.h"
#include "tests/library/TreeStructure.h"

namespace {

#ifdef AVL_FAULT_INJECTION
constexpr bool kHookBuilt = true;
#else
constexpr bool kHookBuilt = false;
void AVLDupTestSetAllocationCountdown(int) {}
long AVLDupTestGetAllocationCount() {
  return 0;
}
int AVLDupTestGetNodesPerPoolSlab() {
  return 0;
}
int AVLDupTestGetPoolSlabCount(AVLDupTreePointer) {
  return 0;
}
#endif

#define SKIP_WITHOUT_HOOK() \
  if (!kHookBuilt) GTEST_SKIP() << "built without AVL_FAULT_INJECTION"

// Everything observable about a tree: the root, the count, and every node's
// address, bytes of key and value, links and height, in order.
std::vector<unsigned char> Snapshot(AVLDupTreePointer Tree) {
  std::vector<unsigned char> Bytes;
  auto Append = [&Bytes](const void *Data, size_t Size) {
    const unsigned char *P = static_cast<const unsigned char *>(Data);
    Bytes.insert(Bytes.end(), P, P + Size);
  };
  const inspection::Tree *View = inspection::View(Tree);
  Append(&View->rootPntr, sizeof(View->rootPntr));
  Append(&View->count, sizeof(View->count));
  for (const inspection::Node *Node : inspection::InOrder(Tree)) {
    Append(&Node, sizeof(Node));
    Append(Node, sizeof(*Node));
  }
  return Bytes;
}

AVLDupThingUnion StringThing(const std::string &Text) {
  AVLDupThingUnion Thing = {};
  EXPECT_TRUE(AVLDupConvertStringToThing(Text.c_str(), &Thing, B_STRING_TYPE));
  return Thing;
}

class AllocationFailure : public ::testing::Test {
 protected:
  void TearDown() override { AVLDupTestSetAllocationCountdown(0); }
};

TEST_F(AllocationFailure, TreeCreationFailsCleanlyAtTheRecordAndTheName) {
  SKIP_WITHOUT_HOOK();
  for (uint32 Readers : {0u, 3u}) {
    const sem_id Before = create_sem(0, "marker");
    AVLDupTestSetAllocationCountdown(1);
    EXPECT_EQ(AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "name", Readers), nullptr);
    AVLDupTestSetAllocationCountdown(2);
    EXPECT_EQ(AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "name", Readers), nullptr);
    const sem_id After = create_sem(0, "marker");
    EXPECT_EQ(After, Before + 1) << "a failed creation made a semaphore";
    delete_sem(Before);
    delete_sem(After);
  }
  const long CountBefore = AVLDupTestGetAllocationCount();
  AVLDupTreePointer Unnamed = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, nullptr, 3);
  EXPECT_NE(Unnamed, nullptr);
  EXPECT_EQ(AVLDupTestGetAllocationCount() - CountBefore, 1) << "an unnamed tree is one record";
  AVLDupFreeTree(Unnamed);
}

// The two adds: AVLDupAdd(), and AVLDupAddWithResult(), which must tell a
// failure from an add.
enum class AddForm { kPlain, kTelling };

bool AddInForm(AddForm Form, AVLDupTreePointer Tree, const AVLDupThingUnion &Key,
               const AVLDupThingUnion &Value) {
  if (Form == AddForm::kPlain) return AVLDupAdd(Tree, &Key, &Value);
  const AVLDupAddResultEnum Result = AVLDupAddWithResult(Tree, &Key, &Value);
  EXPECT_NE(Result, AVLDUP_ALREADY_IN_TREE) << "a new pair was found stored";
  return Result == AVLDUP_ADDED_A_PAIR;
}

// Adds (Key, Value) with the n-th allocation failing, for n = 1, 2, ...
// until the add succeeds; every failure must leave the tree as it was.
// Returns the number of failure points met.
int FailEveryAllocationOfAnAdd(AVLDupTreePointer Tree, const AVLDupThingUnion &Key,
                               const AVLDupThingUnion &Value, AddForm Form = AddForm::kPlain) {
  for (int N = 1; N < 10; N++) {
    const std::vector<unsigned char> Before = Snapshot(Tree);
    const long CountBefore = AVLDupTestGetAllocationCount();
    AVLDupTestSetAllocationCountdown(N);
    const bool Added = AddInForm(Form, Tree, Key, Value);
    AVLDupTestSetAllocationCountdown(0);
    if (Added) {
      EXPECT_EQ(AVLDupTestGetAllocationCount() - CountBefore, N - 1)
          << "the add made more allocations than the failures met";
      return N - 1;
    }
    EXPECT_EQ(Snapshot(Tree), Before) << "failure at allocation " << N << " changed the tree";
    inspection::CheckStructure(Tree);
  }
  ADD_FAILURE() << "the add never succeeded";
  return -1;
}

// Adds the pairs (Prefix + i, "v") for i = 0 .. Count-1.
void AddNumberedPairs(AVLDupTreePointer Tree, const std::string &Prefix, int Count) {
  for (int i = 0; i < Count; i++) {
    AVLDupThingUnion K = StringThing(Prefix + std::to_string(i)), V = StringThing("v");
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &V));
    AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
    AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);
  }
}

// Node records come from a pool of slabs: an add allocates a slab only when
// the slabs it has are full, then one block per long-string copy.
// Adds into a tree's first slab and into a second one, failing each
// allocation of each add in turn.
void FailEveryAllocationOfAddsIntoOneAndTwoSlabs(AddForm Form);

TEST_F(AllocationFailure, AddFailsCleanlyAtThePoolSlabTheKeyCopyAndTheValueCopy) {
  SKIP_WITHOUT_HOOK();
  for (const AddForm Form : {AddForm::kPlain, AddForm::kTelling}) {
    SCOPED_TRACE(Form == AddForm::kPlain ? "AVLDupAdd" : "AVLDupAddWithResult");
    FailEveryAllocationOfAddsIntoOneAndTwoSlabs(Form);
  }
}

// An add that finds its pair stored allocates nothing and tells so, however
// soon an allocation would fail.
TEST_F(AllocationFailure, AnAddOfAStoredPairAllocatesNothing) {
  SKIP_WITHOUT_HOOK();
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, nullptr, 1);
  ASSERT_NE(Tree, nullptr);
  AVLDupThingUnion K = StringThing(std::string(40, 'k')), V = StringThing(std::string(40, 'v'));
  ASSERT_EQ(AVLDupAddWithResult(Tree, &K, &V), AVLDUP_ADDED_A_PAIR);
  const std::vector<unsigned char> Before = Snapshot(Tree);
  const long CountBefore = AVLDupTestGetAllocationCount();
  AVLDupTestSetAllocationCountdown(1);
  EXPECT_EQ(AVLDupAddWithResult(Tree, &K, &V), AVLDUP_ALREADY_IN_TREE);
  EXPECT_EQ(AVLDupTestGetAllocationCount(), CountBefore);
  EXPECT_EQ(Snapshot(Tree), Before);
  AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
  AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);
  AVLDupFreeTree(Tree);
}

// The range removal allocates nothing, so no failure can stop it partway:
// with every allocation armed to fail it removes exactly the range, and so
// it does for ranges of every size.  Counts, backward walks and cursors
// allocate nothing either.
TEST_F(AllocationFailure, RangeDeletesCountsBackwardWalksAndCursorsAllocateNothing) {
  SKIP_WITHOUT_HOOK();
  const std::string Long(40, 'r');
  for (int Removed : {0, 1, 7, 200}) {
    SCOPED_TRACE(Removed);
    AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, nullptr, 2);
    ASSERT_NE(Tree, nullptr);
    AddNumberedPairs(Tree, Long, 300);  // keys Long + "0" to Long + "299"
    AVLDupThingUnion From = StringThing(Long + "1"), To = StringThing(Long + "1");
    AVLDupThingUnion Value = StringThing("v");
    // Keys sort as text: Long + "1", Long + "10", Long + "100" ... are the
    // first Removed of them from Long + "1" on.
    std::vector<std::string> Keys;
    for (int i = 0; i < 300; i++) Keys.push_back(Long + std::to_string(i));
    std::sort(Keys.begin(), Keys.end());
    const auto First = std::find(Keys.begin(), Keys.end(), Long + "1");
    if (Removed > 0) {
      AVLDupFreeThingArray(&To, B_STRING_TYPE, 1);
      To = StringThing(*(First + Removed - 1));
    }
    const long CountBefore = AVLDupTestGetAllocationCount();
    AVLDupTestSetAllocationCountdown(1);
    uint32 Count = 0;
    AVLDupCursorRecord Cursor;
    ASSERT_TRUE(AVLDupOpenCursor(Tree, &Cursor));
    EXPECT_TRUE(AVLDupMoveCursorToBound(&Cursor, &From, &Value, AVLDUP_AT_OR_AFTER));
    EXPECT_TRUE(AVLDupMoveCursorToPrevious(&Cursor));
    AVLDupCloseCursor(&Cursor);
    EXPECT_TRUE(AVLDupCountRange(Tree, &From, nullptr, false, &To, nullptr, false, &Count));
    EXPECT_EQ(Count, Removed == 0 ? 1u : static_cast<uint32>(Removed));
    int Walked = 0;
    EXPECT_TRUE(AVLDupIterateBackward(
        Tree, &From, nullptr, false, &To, nullptr, false,
        [](AVLDupThingConstPointer, AVLDupThingConstPointer, void *Data) {
          return ++*static_cast<int *>(Data) > 0;
        },
        &Walked));
    EXPECT_EQ(Walked, static_cast<int>(Count));
    // With Removed 0 the range is the one pair after Long + "1" excluded:
    // (Long + "1", "v") itself is the start, left out.
    EXPECT_TRUE(AVLDupDeleteRange(Tree, &From, &Value, Removed != 0, &To, &Value, true, &Count));
    EXPECT_EQ(Count, static_cast<uint32>(Removed));
    EXPECT_EQ(AVLDupTestGetAllocationCount(), CountBefore) << "an allocation was attempted";
    AVLDupTestSetAllocationCountdown(0);
    EXPECT_EQ(AVLDupGetTreeCount(Tree), 300u - Removed);
    inspection::CheckStructure(Tree);
    for (AVLDupThingUnion *Thing : {&From, &To, &Value})
      AVLDupFreeThingArray(Thing, B_STRING_TYPE, 1);
    AVLDupFreeTree(Tree);
  }
}

void FailEveryAllocationOfAddsIntoOneAndTwoSlabs(AddForm Form) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, "strings", 0);
  ASSERT_NE(Tree, nullptr);
  const std::string Long(3 * sizeof(AVLDupThingUnion), 'z');
  // Two ascending pairs: a third one on the same side would rotate.
  for (const char *Text : {"k1", "k2"}) {
    AVLDupThingUnion K = StringThing(Text), V = StringThing(Long);
    ASSERT_TRUE(AVLDupAdd(Tree, &K, &V));
    AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
    AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);
  }
  const struct {
    const char *name;
    std::string key, value;
    int failurePoints;  // one per long-string copy: the first slab has room
  } Cases[] = {
      {"long key, long value", "k3" + Long, Long, 2},
      {"short key, long value", "k4", Long, 1},
      {"long key, short value", "k5" + Long, "v", 1},
      {"short key, short value", "k6", "v", 0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.name);
    AVLDupThingUnion K = StringThing(Case.key), V = StringThing(Case.value);
    const uint32 CountBefore = AVLDupGetTreeCount(Tree);
    EXPECT_EQ(FailEveryAllocationOfAnAdd(Tree, K, V, Form), Case.failurePoints);
    EXPECT_EQ(AVLDupGetTreeCount(Tree), CountBefore + 1);
    AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
    AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);
  }
  EXPECT_EQ(AVLDupTestGetPoolSlabCount(Tree), 1);

  // Fill the slab to its last record; the next add needs a second slab.
  AddNumberedPairs(Tree, "fill", AVLDupTestGetNodesPerPoolSlab() - 6);
  EXPECT_EQ(AVLDupTestGetPoolSlabCount(Tree), 1);
  // The first add fails at the new slab; the next one finds room in it.
  for (const auto &Case : {std::pair<std::string, int>{"s1", 1}, {"s2" + Long, 2}}) {
    SCOPED_TRACE(Case.first);
    AVLDupThingUnion K = StringThing(Case.first), V = StringThing(Case.second == 2 ? Long : "v");
    EXPECT_EQ(FailEveryAllocationOfAnAdd(Tree, K, V, Form), Case.second);
    EXPECT_EQ(AVLDupTestGetPoolSlabCount(Tree), 2);
    AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
    AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);
  }
  inspection::CheckStructure(Tree);
  AVLDupFreeTree(Tree);
}

// The pool holds memory only while the tree holds pairs.
TEST_F(AllocationFailure, AnEmptyTreeHoldsNoPoolSlab) {
  SKIP_WITHOUT_HOOK();
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, nullptr, 0);
  ASSERT_NE(Tree, nullptr);
  EXPECT_EQ(AVLDupTestGetPoolSlabCount(Tree), 0);
  // A first add that fails at its slab, its key or its value leaves none.
  const std::string Long(40, 'q');
  AVLDupThingUnion K = StringThing(Long + "k"), V = StringThing(Long + "v");
  for (int N = 1; N <= 3; N++) {
    SCOPED_TRACE(N);
    AVLDupTestSetAllocationCountdown(N);
    EXPECT_FALSE(AVLDupAdd(Tree, &K, &V));
    AVLDupTestSetAllocationCountdown(0);
    EXPECT_EQ(AVLDupTestGetPoolSlabCount(Tree), 0);
    EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  }
  AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
  AVLDupFreeThingArray(&V, B_STRING_TYPE, 1);

  // More pairs than one slab holds, deleted again in another order: the
  // slabs go when the last pair goes, and a second round starts afresh.
  const int Pairs = AVLDupTestGetNodesPerPoolSlab() + 10;
  for (int Round = 0; Round < 2; Round++) {
    SCOPED_TRACE(Round);
    AddNumberedPairs(Tree, "p", Pairs);
    EXPECT_EQ(AVLDupTestGetPoolSlabCount(Tree), 2);
    for (int i = Pairs - 1; i >= 0; i -= 2) {
      AVLDupThingUnion Key = StringThing("p" + std::to_string(i)), Value = StringThing("v");
      EXPECT_TRUE(AVLDupDelete(Tree, &Key, &Value));
    }
    for (int i = Pairs - 2; i >= 0; i -= 2) {
      EXPECT_EQ(AVLDupTestGetPoolSlabCount(Tree), 2);
      AVLDupThingUnion Key = StringThing("p" + std::to_string(i)), Value = StringThing("v");
      EXPECT_TRUE(AVLDupDelete(Tree, &Key, &Value));
    }
    EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
    EXPECT_EQ(AVLDupTestGetPoolSlabCount(Tree), 0);
  }
  AVLDupFreeTree(Tree);
}

TEST_F(AllocationFailure, DeleteAndIterateAllocateNothing) {
  SKIP_WITHOUT_HOOK();
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_INT32_TYPE, nullptr, 0);
  const std::string Long(40, 'd');
  AVLDupThingUnion K = StringThing(Long), V = inspection::Int32Thing(1);
  ASSERT_TRUE(AVLDupAdd(Tree, &K, &V));
  const long Before = AVLDupTestGetAllocationCount();
  AVLDupTestSetAllocationCountdown(1);
  int Calls = 0;
  EXPECT_TRUE(AVLDupIterate(
      Tree, &K, &V, true, &K, &V, true,
      [](AVLDupThingConstPointer, AVLDupThingConstPointer, void *Data) {
        return ++*static_cast<int *>(Data) > 0;
      },
      &Calls));
  EXPECT_EQ(Calls, 1);
  EXPECT_TRUE(AVLDupDelete(Tree, &K, &V));
  EXPECT_EQ(AVLDupTestGetAllocationCount(), Before);
  AVLDupFreeThingArray(&K, B_STRING_TYPE, 1);
  AVLDupFreeTree(Tree);
}

TEST_F(AllocationFailure, CopyArrayRollsBackEveryCopyItMade) {
  SKIP_WITHOUT_HOOK();
  const std::string Long(30, 'r');
  AVLDupThingUnion Source[4] = {StringThing(Long + "0"), StringThing("short"),
                                StringThing(Long + "2"), StringThing(Long + "3")};
  // The n-th allocation belongs to element FailingElement[n - 1].
  const int FailingElement[] = {0, 2, 3};
  for (int N = 1; N <= 3; N++) {
    SCOPED_TRACE(N);
    AVLDupThingUnion Dest[4];
    std::memset(Dest, 0xEE, sizeof(Dest));
    AVLDupTestSetAllocationCountdown(N);
    EXPECT_FALSE(AVLDupCopyThingArray(Dest, Source, B_STRING_TYPE, 4));
    const int Failed = FailingElement[N - 1];
    for (int i = 0; i < 4; i++) {
      const unsigned char *Bytes = reinterpret_cast<const unsigned char *>(&Dest[i]);
      const unsigned char Expected = i <= Failed ? 0 : 0xEE;
      for (size_t b = 0; b < sizeof(Dest[i]); b++) {
        ASSERT_EQ(Bytes[b], Expected) << "element " << i << " byte " << b;
      }
    }
  }
  AVLDupThingUnion Dest[4];
  AVLDupTestSetAllocationCountdown(4);
  EXPECT_TRUE(AVLDupCopyThingArray(Dest, Source, B_STRING_TYPE, 4));
  AVLDupFreeThingArray(Dest, B_STRING_TYPE, 4);
  AVLDupFreeThingArray(Source, B_STRING_TYPE, 4);
}

TEST_F(AllocationFailure, StringConversionGivesTheEmptyStringWhenMemoryRunsOut) {
  SKIP_WITHOUT_HOOK();
  AVLDupThingUnion Thing;
  std::memset(&Thing, 0xEE, sizeof(Thing));
  AVLDupTestSetAllocationCountdown(1);
  EXPECT_FALSE(
      AVLDupConvertStringToThing("a text far too long to be stored inline", &Thing, B_STRING_TYPE));
  const AVLDupThingUnion Zero = {};
  EXPECT_EQ(std::memcmp(&Thing, &Zero, sizeof(Thing)), 0);
}

TEST(TreeCreation, AnUnsupportedTypeDeletesTheSemaphoreAndNameItMade) {
  const sem_id Before = create_sem(0, "marker");
  EXPECT_EQ(AVLDupAllocTree(B_INT32_TYPE, B_INT16_TYPE, "a name", 2), nullptr);
  const sem_id After = create_sem(0, "marker");
  ASSERT_EQ(After, Before + 2) << "the tree should have made exactly one semaphore";
  int32 Count = 0;
  EXPECT_EQ(get_sem_count(Before + 1, &Count), B_BAD_SEM_ID) << "its semaphore is still alive";
  delete_sem(Before);
  delete_sem(After);
}

}  // namespace
