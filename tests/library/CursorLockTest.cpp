// The lock and the operations added beside the first ones: a cursor holds
// one reader unit from opening to closing and writers wait for it; an
// opening that waits while the tree is freed fails as an iteration does;
// backward walks and counts are readers, range deletes and adds that tell
// are writers; a tree without a lock makes no semaphore call for any of
// them.  (Linked into the lock tests' executable, whose semaphore calls are
// recorded: see LockTest.cpp.)
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "library/AVLDupTree.h"
#include "platform/kernel/KernelKit.h"
#include "tests/library/LockWaiting.h"
#include "tests/library/TreeStructure.h"

namespace {

using inspection::Int32Thing;
using lock_waiting::Eventually;
using lock_waiting::HeldReaders;
using lock_waiting::SemaphoreCount;

// A locked tree of the pairs (k, k) for k = 1 to Pairs.
AVLDupTreePointer LockedTree(uint32 Readers, int32 Pairs) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "cursor lock", Readers);
  EXPECT_NE(Tree, nullptr);
  for (int32 Key = 1; Key <= Pairs; Key++) {
    const AVLDupThingUnion K = Int32Thing(Key);
    EXPECT_TRUE(AVLDupAdd(Tree, &K, &K));
  }
  return Tree;
}

// The keys a cursor meets stepping forward, then backward, from its opening.
std::vector<int32> WalkBothWays(AVLDupCursorRecord *Cursor) {
  std::vector<int32> Keys;
  while (AVLDupMoveCursorToNext(Cursor)) Keys.push_back(Cursor->keyPntr->int32Thing);
  while (AVLDupMoveCursorToPrevious(Cursor)) Keys.push_back(Cursor->keyPntr->int32Thing);
  return Keys;
}

TEST(CursorLock, AnOpenCursorHoldsOneUnitAndWritersWaitUntilItCloses) {
  AVLDupTreePointer Tree = LockedTree(2, 20);
  AVLDupCursorRecord Cursor;
  ASSERT_TRUE(AVLDupOpenCursor(Tree, &Cursor));
  EXPECT_EQ(SemaphoreCount(Tree), 1);

  std::atomic<int> AddResult = -2, RemovedCount = -1;
  std::thread Adder([&] {
    const AVLDupThingUnion K = Int32Thing(21);
    AddResult = AVLDupAddWithResult(Tree, &K, &K);
  });
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 2; }));
  std::thread Remover([&] {
    const AVLDupThingUnion From = Int32Thing(1), To = Int32Thing(10);
    uint32 Removed = 0;
    AVLDupDeleteRange(Tree, &From, nullptr, false, &To, nullptr, false, &Removed);
    RemovedCount = static_cast<int>(Removed);
  });
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 4; }));

  // The writers wait; the cursor sees the tree as it was, both ways.
  std::vector<int32> Expected;
  for (int32 Key = 1; Key <= 20; Key++) Expected.push_back(Key);
  for (int32 Key = 20; Key >= 1; Key--) Expected.push_back(Key);
  EXPECT_EQ(WalkBothWays(&Cursor), Expected);
  EXPECT_EQ(AddResult, -2) << "a writer ran while a cursor was open";
  EXPECT_EQ(RemovedCount, -1) << "a writer ran while a cursor was open";

  AVLDupCloseCursor(&Cursor);
  Adder.join();
  Remover.join();
  EXPECT_EQ(AddResult, AVLDUP_ADDED_A_PAIR);
  EXPECT_EQ(RemovedCount, 10);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 11u);
  EXPECT_EQ(SemaphoreCount(Tree), 2) << "every unit is back";
  AVLDupFreeTree(Tree);
}

// A copy of the cursor shares its unit: with one unit a second opening
// would wait for itself, the copy does not.
TEST(CursorLock, ACopyOfACursorTakesNoUnitOfItsOwn) {
  AVLDupTreePointer Tree = LockedTree(1, 5);
  AVLDupCursorRecord First;
  ASSERT_TRUE(AVLDupOpenCursor(Tree, &First));
  AVLDupCursorRecord Second = First;
  EXPECT_EQ(SemaphoreCount(Tree), 0);
  EXPECT_EQ(WalkBothWays(&Second).size(), 10u);
  AVLDupCloseCursor(&First);
  EXPECT_EQ(SemaphoreCount(Tree), 1);
  AVLDupFreeTree(Tree);
}

TEST(CursorLock, BackwardWalksAreReadersThatWritersWaitFor) {
  AVLDupTreePointer Tree = LockedTree(2, 3);
  HeldReaders Readers;
  std::atomic<int> ReaderResults[2] = {-1, -1};
  std::thread ReaderThreads[2] = {Readers.Start(Tree, &ReaderResults[0], AVLDupIterateBackward),
                                  Readers.Start(Tree, &ReaderResults[1], AVLDupIterateBackward)};
  ASSERT_TRUE(Readers.WaitUntilInside(2)) << "two backward walks run at once";
  std::atomic<int> WriterResult = -2;
  std::thread Writer([&] {
    const AVLDupThingUnion K = Int32Thing(9);
    WriterResult = AVLDupAddWithResult(Tree, &K, &K);
  });
  EXPECT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == -2; }));
  EXPECT_EQ(WriterResult, -2) << "the writer ran while backward walks held the tree";
  Readers.Release();
  for (std::thread &Thread : ReaderThreads) Thread.join();
  Writer.join();
  EXPECT_EQ(ReaderResults[0], 1);
  EXPECT_EQ(ReaderResults[1], 1);
  EXPECT_EQ(WriterResult, AVLDUP_ADDED_A_PAIR);
  AVLDupFreeTree(Tree);
}

// Queued behind an open cursor: a writer, the release of the tree, then the
// opening of another cursor.  The writer still runs; the opening fails when
// the lock goes away, without touching the tree, and its cursor holds
// nothing.
TEST(CursorLock, AnOpeningStillWaitingWhenTheTreeIsFreedFails) {
  AVLDupTreePointer Tree = LockedTree(2, 4);
  const sem_id Semaphore = inspection::View(Tree)->accessSemaphoreID;
  AVLDupCursorRecord Holder;
  ASSERT_TRUE(AVLDupOpenCursor(Tree, &Holder));

  std::atomic<int> WriterResult = -2, OpenResult = -1, MovesAfterwards = -1;
  std::atomic<bool> Freed = false;
  std::thread Writer([&] {
    const AVLDupThingUnion K = Int32Thing(5);
    WriterResult = AVLDupAddWithResult(Tree, &K, &K);
  });
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 2; }));
  std::thread Freer([&] {
    AVLDupFreeTree(Tree);
    Freed = true;
  });
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 4; }));
  std::thread Opener([&] {
    AVLDupCursorRecord Late;
    OpenResult = AVLDupOpenCursor(Tree, &Late);
    MovesAfterwards = AVLDupMoveCursorToFirst(&Late) + AVLDupMoveCursorToNext(&Late) +
                      AVLDupMoveCursorToLast(&Late) + (Late.keyPntr != nullptr);
    AVLDupCloseCursor(&Late);  // holds nothing: gives nothing back
  });
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 5; }));
  EXPECT_FALSE(Freed) << "the tree was released while a cursor held it";

  AVLDupCloseCursor(&Holder);
  Writer.join();
  Freer.join();
  Opener.join();
  EXPECT_EQ(WriterResult, AVLDUP_ADDED_A_PAIR) << "a writer queued before the release still runs";
  EXPECT_EQ(OpenResult, 0) << "an opening still waiting when the lock went away fails";
  EXPECT_EQ(MovesAfterwards, 0);
  EXPECT_TRUE(Freed);
  int32 Count = 0;
  EXPECT_EQ(get_sem_count(Semaphore, &Count), B_BAD_SEM_ID) << "the semaphore was not deleted";
}

}  // namespace
