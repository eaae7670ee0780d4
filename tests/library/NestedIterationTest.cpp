// An iteration started from inside an iteration callback on the same tree.
// On a locked tree the nested walk asks for a second reader unit while the
// outer walk holds one. Waiters are served first come, first served, so a
// writer that queued between the two (it waits for every unit, the outer
// walk's included) puts the nested walk behind itself: neither can ever go
// on, whatever the number of units. The deadlock is seen in the semaphore's
// count (free units minus the units waiters ask for) and broken by deleting
// the semaphore, which makes both waiters give up, so the suite never
// hangs. The safe forms run to their end.
//
// Linked into library_lock_tests, whose semaphore calls are recorded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "library/AVLDupTree.h"
#include "platform/kernel/KernelKit.h"
#include "tests/library/LockWaiting.h"
#include "tests/library/TreeStructure.h"

namespace {

using inspection::Int32Thing;
using namespace std::chrono_literals;

using lock_waiting::Eventually;
using lock_waiting::kPatience;
using lock_waiting::SemaphoreCount;

constexpr int kPairs = 5;

// A tree of the keys (and values) 0 to kPairs - 1.
AVLDupTreePointer TreeOfPairs(uint32 ReaderUnits) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "nested", ReaderUnits);
  EXPECT_NE(Tree, nullptr);
  for (int32 Number = 0; Number < kPairs; ++Number) {
    AVLDupThingUnion K = Int32Thing(Number);
    EXPECT_TRUE(AVLDupAdd(Tree, &K, &K));
  }
  return Tree;
}

bool CountPair(AVLDupThingConstPointer, AVLDupThingConstPointer, void *ExtraData) {
  ++*static_cast<int *>(ExtraData);
  return true;
}

// The outer walk's callback: at its first pair it lets the test go on, waits
// until it may nest (NULL: at once), and walks the whole tree again.
struct OuterWalk {
  AVLDupTreePointer tree = nullptr;
  std::atomic<bool> inside{false};
  std::atomic<bool> *mayNest = nullptr;
  std::atomic<int> nestedResult{-1};
  int nestedPairs = 0;
  int outerPairs = 0;

  static bool Visit(AVLDupThingConstPointer, AVLDupThingConstPointer, void *ExtraData) {
    OuterWalk *Self = static_cast<OuterWalk *>(ExtraData);
    if (Self->outerPairs++ > 0) return true;
    Self->inside = true;
    if (Self->mayNest != nullptr) Eventually([Self] { return Self->mayNest->load(); });
    Self->nestedResult = AVLDupIterate(Self->tree, nullptr, nullptr, false, nullptr, nullptr, false,
                                       CountPair, &Self->nestedPairs);
    return true;
  }
};

class NestedIterationDeadlock : public testing::TestWithParam<uint32> {};

TEST_P(NestedIterationDeadlock, AWriterQueuedBetweenTheTwoWalksStopsAllThreeForGood) {
  const int32 Units = static_cast<int32>(GetParam());
  AVLDupTreePointer Tree = TreeOfPairs(GetParam());
  std::atomic<bool> WriterQueued{false};
  OuterWalk Outer;
  Outer.tree = Tree;
  Outer.mayNest = &WriterQueued;
  std::atomic<int> OuterResult{-1}, WriterResult{-1};
  std::thread Reader([&] {
    OuterResult = AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                                OuterWalk::Visit, &Outer);
  });
  ASSERT_TRUE(Eventually([&] { return Outer.inside.load(); }));
  std::thread Writer([&] {
    AVLDupThingUnion K = Int32Thing(kPairs);
    WriterResult = AVLDupAdd(Tree, &K, &K);
  });
  // The outer walk holds one unit; the writer waits for all of them.
  const bool Queued = Eventually([&] { return SemaphoreCount(Tree) == (Units - 1) - Units; });
  WriterQueued = true;
  // The nested walk now waits for one unit more, behind the writer: the
  // only holder waits, so no unit is ever given back.
  const bool Stuck = Queued && Eventually([&] { return SemaphoreCount(Tree) == -2; });
  const int NestedBefore = Outer.nestedResult.load(), WriterBefore = WriterResult.load();

  // Breaking the deadlock: both waiters give up.
  ASSERT_EQ(delete_sem(inspection::View(Tree)->accessSemaphoreID), B_OK);
  Reader.join();
  Writer.join();
  EXPECT_TRUE(Queued) << "the writer did not wait for the outer walk";
  EXPECT_TRUE(Stuck) << "the nested walk did not wait behind the writer";
  EXPECT_EQ(NestedBefore, -1) << "the nested walk ended although the writer had queued";
  EXPECT_EQ(WriterBefore, -1) << "the writer ran inside the outer walk";
  EXPECT_EQ(Outer.nestedResult.load(), 0);
  EXPECT_EQ(Outer.nestedPairs, 0);
  EXPECT_EQ(WriterResult.load(), 0);
  EXPECT_EQ(OuterResult.load(), 1);
  EXPECT_EQ(Outer.outerPairs, kPairs);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), static_cast<uint32>(kPairs)) << "the writer changed the tree";
  AVLDupFreeTree(
      Tree);  // its acquisition fails on the deleted semaphore; its status is not looked at
}

INSTANTIATE_TEST_SUITE_P(ReaderUnits, NestedIterationDeadlock, testing::Values(1u, 2u, 3u, 8u),
                         [](const testing::TestParamInfo<uint32> &Info) {
                           return std::to_string(Info.param) + "Units";
                         });

// Safe: nesting while no thread can change the tree, on a tree of two or
// more units or one without a lock.
TEST(NestedIteration, NestingWhileNoWriterCanQueueRunsBothWalksToTheirEnd) {
  for (uint32 Units : {0u, 2u, 5u}) {
    SCOPED_TRACE(std::to_string(Units) + " reader units");
    AVLDupTreePointer Tree = TreeOfPairs(Units);
    OuterWalk Outer;
    Outer.tree = Tree;
    EXPECT_TRUE(AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                              OuterWalk::Visit, &Outer));
    EXPECT_EQ(Outer.nestedResult.load(), 1);
    EXPECT_EQ(Outer.nestedPairs, kPairs);
    EXPECT_EQ(Outer.outerPairs, kPairs);
    if (Units > 0) {
      EXPECT_EQ(SemaphoreCount(Tree), static_cast<int32>(Units)) << "every unit is back";
    }
    AVLDupFreeTree(Tree);
  }
}

// Safe whatever the writers do: the callback only collects, and the second
// walk runs after the first has ended. A writer that queued meanwhile runs
// in between.
TEST(NestedIteration, ASecondWalkAfterTheFirstHasEndedNeverWaitsForItself) {
  AVLDupTreePointer Tree = TreeOfPairs(2);
  struct Collector {
    AVLDupTreePointer tree;
    std::atomic<bool> inside{false};
    std::atomic<bool> writerQueued{false};
    std::vector<int32> keys;
    static bool Visit(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer, void *ExtraData) {
      Collector *Self = static_cast<Collector *>(ExtraData);
      Self->inside = true;
      Eventually([Self] { return Self->writerQueued.load(); });
      Self->keys.push_back(KeyPntr->int32Thing);
      return true;
    }
  } First{Tree};
  std::atomic<int> FirstResult{-1}, WriterResult{-1};
  std::thread Reader([&] {
    FirstResult = AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                                Collector::Visit, &First);
  });
  ASSERT_TRUE(Eventually([&] { return First.inside.load(); }));
  std::thread Writer([&] {
    AVLDupThingUnion K = Int32Thing(kPairs);
    WriterResult = AVLDupAdd(Tree, &K, &K);
  });
  EXPECT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == -1; }));
  First.writerQueued = true;
  Reader.join();
  Writer.join();
  EXPECT_EQ(FirstResult.load(), 1);
  EXPECT_EQ(WriterResult.load(), 1);
  EXPECT_EQ(First.keys, std::vector<int32>({0, 1, 2, 3, 4}));
  int Second = 0;
  EXPECT_TRUE(
      AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false, CountPair, &Second));
  EXPECT_EQ(Second, kPairs + 1);
  EXPECT_EQ(SemaphoreCount(Tree), 2) << "every unit is back";
  AVLDupFreeTree(Tree);
}

}  // namespace
