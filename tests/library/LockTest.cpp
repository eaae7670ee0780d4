// The tree's access lock: readers overlap, a writer waits for them, freeing
// waits for every holder and fails those still waiting, and a tree without a
// lock makes no semaphore call at all.
//
// This executable is linked with --wrap for the four semaphore calls the
// library makes, so that every call is recorded and then passed on to the
// real kernel kit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "library/AVLDupTree.h"
#include "platform/kernel/KernelKit.h"
#include "tests/library/LockWaiting.h"
#include "tests/library/TreeStructure.h"

// --- Recording the semaphore calls -------------------------------------------

namespace {

// One recorded call. Its memberwise equality lets whole lists be compared at once.
struct SemaphoreCall {
  std::string function;
  int32 units;
  uint32 flags;
  bool operator==(const SemaphoreCall &) const = default;
};

// Guards g_Calls, because the library makes its semaphore calls from whichever test thread is
// using a tree.
std::mutex g_CallsMutex;
std::vector<SemaphoreCall> g_Calls;

// The wrappers record before they pass the call on, so an acquisition that blocks or fails is in
// the list too, and the order is that of asking, not of being served.
void Record(const char *Function, int32 Units, uint32 Flags) {
  std::lock_guard<std::mutex> Lock(g_CallsMutex);
  g_Calls.push_back({Function, Units, Flags});
}

// Swapping empties the record under the lock, so each call returns just what was made since the
// previous one. Tests also call it and drop the result to start from a clean list.
std::vector<SemaphoreCall> TakeCalls() {
  std::lock_guard<std::mutex> Lock(g_CallsMutex);
  std::vector<SemaphoreCall> Calls;
  Calls.swap(g_Calls);
  return Calls;
}

}  // namespace

extern "C" {
// With --wrap, the linker sends references to create_sem to __wrap_create_sem and resolves
// __real_create_sem to the kernel kit's own. The names must match exactly, hence the C linkage.
sem_id __real_create_sem(int32 Count, const char *Name);
status_t __real_delete_sem(sem_id Sem);
status_t __real_acquire_sem_etc(sem_id Sem, int32 Count, uint32 Flags, bigtime_t Timeout);
status_t __real_release_sem_etc(sem_id Sem, int32 Count, uint32 Flags);

sem_id __wrap_create_sem(int32 Count, const char *Name) {
  Record("create_sem", Count, 0);
  return __real_create_sem(Count, Name);
}
status_t __wrap_delete_sem(sem_id Sem) {
  // There are no units or flags to record here; the zeros are what the expected lists hold for
  // this call.
  Record("delete_sem", 0, 0);
  return __real_delete_sem(Sem);
}
status_t __wrap_acquire_sem_etc(sem_id Sem, int32 Count, uint32 Flags, bigtime_t Timeout) {
  Record("acquire_sem_etc", Count, Flags);
  return __real_acquire_sem_etc(Sem, Count, Flags, Timeout);
}
status_t __wrap_release_sem_etc(sem_id Sem, int32 Count, uint32 Flags) {
  Record("release_sem_etc", Count, Flags);
  return __real_release_sem_etc(Sem, Count, Flags);
}
}

namespace {

using inspection::Int32Thing;
using namespace std::chrono_literals;

using lock_waiting::Eventually;
using lock_waiting::HeldReaders;
using lock_waiting::kPatience;
using lock_waiting::SemaphoreCount;

// Holds the pair (1, 1). Creating and filling the tree makes semaphore calls of its own, so a test
// that inspects the record must empty it after calling this.
AVLDupTreePointer LockedTreeWithOnePair(uint32 Readers) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "locked", Readers);
  EXPECT_NE(Tree, nullptr);
  AVLDupThingUnion K = Int32Thing(1);
  EXPECT_TRUE(AVLDupAdd(Tree, &K, &K));
  return Tree;
}

TEST(TreeLock, ReadersIterateAtTheSameTime) {
  AVLDupTreePointer Tree = LockedTreeWithOnePair(2);
  // Each callback waits until both are inside: only overlapping readers pass.
  struct Meeting {
    std::mutex mutex;
    std::condition_variable changed;
    // Never counted down, so the condition stays true for a reader that wakes late.
    int inside = 0;
  } Room;
  // Captures nothing, so that it converts to the plain function pointer AVLDupIterate takes; the
  // meeting room travels through Data.
  auto MeetCallback = [](AVLDupThingConstPointer, AVLDupThingConstPointer, void *Data) {
    Meeting *RoomPntr = static_cast<Meeting *>(Data);
    std::unique_lock<std::mutex> Lock(RoomPntr->mutex);
    RoomPntr->inside++;
    RoomPntr->changed.notify_all();
    // Waiting gives up the mutex, which lets the second reader in. If the lock kept readers apart,
    // the first would time out here and return false, which stops its walk and leaves 0 in
    // Results.
    return RoomPntr->changed.wait_for(Lock, kPatience,
                                      [RoomPntr] { return RoomPntr->inside == 2; });
  };
  // -1 means not finished; a finished walk stores 0 or 1.
  std::atomic<int> Results[2] = {-1, -1};
  std::vector<std::thread> Threads;
  for (int i = 0; i < 2; i++) {
    Threads.emplace_back([&, i] {
      Results[i] = AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                                 MeetCallback, &Room);
    });
  }
  for (std::thread &Thread : Threads) Thread.join();
  EXPECT_EQ(Results[0], 1) << "the readers never met inside the tree";
  EXPECT_EQ(Results[1], 1) << "the readers never met inside the tree";
  AVLDupFreeTree(Tree);
}

TEST(TreeLock, AWriterWaitsForEveryReader) {
  AVLDupTreePointer Tree = LockedTreeWithOnePair(2);
  HeldReaders Readers;
  std::atomic<int> ReaderResults[2] = {-1, -1};
  std::thread ReaderThreads[2] = {Readers.Start(Tree, &ReaderResults[0]),
                                  Readers.Start(Tree, &ReaderResults[1])};
  // The writer may start only when both units are taken, otherwise it could get in before a
  // reader.
  ASSERT_TRUE(Readers.WaitUntilInside(2));

  std::atomic<int> WriterResult = -1;
  std::thread Writer([&] {
    AVLDupThingUnion K = Int32Thing(2);
    WriterResult = AVLDupAdd(Tree, &K, &K);
  });
  // Both units are held by readers; the writer waits for two.
  EXPECT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == -2; }));
  // The count of -2 is 2 units, less 2 held by the readers, less 2 asked for by the writer. Having
  // seen it, the test knows that the writer is queued, so a result of -1 means it is waiting and
  // not merely that it has yet to start.
  EXPECT_EQ(WriterResult, -1) << "the writer ran while readers held the tree";

  // Must come before the joins: the writer cannot finish until both readers give back their units.
  Readers.Release();
  for (std::thread &Thread : ReaderThreads) Thread.join();
  Writer.join();
  EXPECT_EQ(ReaderResults[0], 1);
  EXPECT_EQ(ReaderResults[1], 1);
  EXPECT_EQ(WriterResult, 1);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 2u);
  EXPECT_EQ(SemaphoreCount(Tree), 2) << "every unit is back";
  AVLDupFreeTree(Tree);
}

TEST(TreeLock, FreeingWaitsForHoldersAndFailsThoseStillWaiting) {
  AVLDupTreePointer Tree = LockedTreeWithOnePair(2);
  // Copied now because the tree is gone by the time the id is looked up at the end.
  const sem_id Semaphore = inspection::View(Tree)->accessSemaphoreID;
  HeldReaders Reader;
  std::atomic<int> ReaderResult = -1;
  std::thread ReaderThread = Reader.Start(Tree, &ReaderResult);
  ASSERT_TRUE(Reader.WaitUntilInside(1));

  // Queued in this order behind the reader: a writer, the release of the
  // tree, another writer and another reader (waiters are served in order).
  std::atomic<int> EarlyWriterResult = -1, LateWriterResult = -1, LateReaderResult = -1;
  std::atomic<bool> Freed = false;
  std::thread EarlyWriter([&] {
    AVLDupThingUnion K = Int32Thing(2);
    EarlyWriterResult = AVLDupAdd(Tree, &K, &K);
  });
  // The reader holds one of the 2 units, which leaves 1; each waiter then subtracts what it asks
  // for: 2 for a writer or for freeing, 1 for a reader. The count so goes -1, -3, -5, -6. Waiting
  // for each figure before starting the next thread is what fixes the order of the queue.
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 2; }));
  std::thread Freer([&] {
    AVLDupFreeTree(Tree);
    // Set only after AVLDupFreeTree has returned, so it stays false as long as freeing is blocked.
    Freed = true;
  });
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 4; }));
  std::thread LateWriter([&] {
    // The pair (1, 1) is in the tree, so a failed delete points to the lock and not to a missing
    // pair.
    AVLDupThingUnion K = Int32Thing(1);
    LateWriterResult = AVLDupDelete(Tree, &K, &K);
  });
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 6; }));
  std::thread LateReader([&] {
    int Calls = 0;
    LateReaderResult = AVLDupIterate(
        Tree, nullptr, nullptr, false, nullptr, nullptr, false,
        [](AVLDupThingConstPointer, AVLDupThingConstPointer, void *Data) {
          // The incremented count is above 0, so the callback never stops the walk; a false result
          // has to come from the lock.
          return ++*static_cast<int *>(Data) > 0;
        },
        &Calls);
  });
  ASSERT_TRUE(Eventually([&] { return SemaphoreCount(Tree) == 1 - 7; }));
  EXPECT_FALSE(Freed) << "the tree was released while a reader held it";

  // From here the queue runs by itself: the early writer gets both units and returns them, freeing
  // takes them and deletes the semaphore, and that deletion wakes the last two waiters with an
  // error.
  Reader.Release();
  ReaderThread.join();
  EarlyWriter.join();
  Freer.join();
  LateWriter.join();
  LateReader.join();
  EXPECT_EQ(ReaderResult, 1);
  EXPECT_EQ(EarlyWriterResult, 1) << "a writer queued before the release still runs";
  EXPECT_EQ(LateWriterResult, 0) << "a writer still waiting when the lock went away fails";
  EXPECT_EQ(LateReaderResult, 0) << "a reader still waiting when the lock went away fails";
  EXPECT_TRUE(Freed);
  int32 Count = 0;
  EXPECT_EQ(get_sem_count(Semaphore, &Count), B_BAD_SEM_ID) << "the semaphore was not deleted";
}

TEST(TreeLock, AFailedAcquisitionLeavesTheTreeUntouched) {
  AVLDupTreePointer Tree = LockedTreeWithOnePair(1);
  const std::string ShapeBefore = inspection::Shape(Tree);
  // Deleting the semaphore directly, while the tree still keeps its id, makes each later
  // acquisition fail.
  ASSERT_EQ(delete_sem(inspection::View(Tree)->accessSemaphoreID), B_OK);
  // With a working lock both changes would succeed: (2, 2) is absent and can be added, (1, 1) is
  // present and can be deleted. Only the failed acquisition explains the false results.
  AVLDupThingUnion One = Int32Thing(1), Two = Int32Thing(2);
  int Calls = 0;
  EXPECT_FALSE(AVLDupAdd(Tree, &Two, &Two));
  EXPECT_FALSE(AVLDupDelete(Tree, &One, &One));
  EXPECT_FALSE(AVLDupIterate(
      Tree, nullptr, nullptr, false, nullptr, nullptr, false,
      [](AVLDupThingConstPointer, AVLDupThingConstPointer, void *Data) {
        return ++*static_cast<int *>(Data) > 0;
      },
      &Calls));
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 1u);
  // The count alone would miss a change in how the nodes are arranged.
  EXPECT_EQ(inspection::Shape(Tree), ShapeBefore);
  AVLDupFreeTree(Tree);  // its acquisition fails too; the nodes are still released
}

// Runs one of each operation on a fresh tree and returns the semaphore calls
// they made.
std::vector<SemaphoreCall> CallsOfEveryOperation(uint32 Readers) {
  // Drops what earlier tests in this process recorded, so that the list begins with this tree's
  // create_sem.
  TakeCalls();
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "calls", Readers);
  EXPECT_NE(Tree, nullptr);
  AVLDupThingUnion K = Int32Thing(5);
  EXPECT_TRUE(AVLDupAdd(Tree, &K, &K));
  int Calls = 0;
  EXPECT_TRUE(AVLDupIterate(
      Tree, nullptr, nullptr, false, nullptr, nullptr, false,
      [](AVLDupThingConstPointer, AVLDupThingConstPointer, void *Data) {
        return ++*static_cast<int *>(Data) > 0;
      },
      &Calls));
  EXPECT_EQ(Calls, 1);
  EXPECT_TRUE(AVLDupDelete(Tree, &K, &K));
  // Reading the count and the name adds nothing to the record, which is why the expected list has
  // no entry for them.
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  EXPECT_EQ(AVLDupGetTreeName(Tree), std::string("calls"));
  AVLDupFreeTree(Tree);
  // Taken after freeing, so the last acquisition and the deletion are included.
  return TakeCalls();
}

TEST(TreeLock, ReadersTakeOneUnitAndWritersTakeThemAll) {
  const std::vector<SemaphoreCall> Expected = {
      {"create_sem", 3, 0},
      {"acquire_sem_etc", 3, 0},  // add
      {"release_sem_etc", 3, B_DO_NOT_RESCHEDULE},
      {"acquire_sem_etc", 1, 0},  // iterate
      {"release_sem_etc", 1, B_DO_NOT_RESCHEDULE},
      {"acquire_sem_etc", 3, 0},  // delete
      {"release_sem_etc", 3, B_DO_NOT_RESCHEDULE},
      {"acquire_sem_etc", 3, 0},  // free: the units are never given back
      {"delete_sem", 0, 0},
  };
  const std::vector<SemaphoreCall> Calls = CallsOfEveryOperation(3);
  // Stops the test on a length mismatch, which keeps the indexing below within both lists.
  ASSERT_EQ(Calls.size(), Expected.size());
  for (size_t i = 0; i < Calls.size(); i++) {
    EXPECT_EQ(Calls[i].function, Expected[i].function) << i;
    EXPECT_EQ(Calls[i].units, Expected[i].units) << i;
    EXPECT_EQ(Calls[i].flags, Expected[i].flags) << i;
  }
}

TEST(TreeLock, ATreeWithoutALockMakesNoSemaphoreCall) {
  EXPECT_TRUE(CallsOfEveryOperation(0).empty());
  // Nor do the calls that refuse their arguments before locking.
  AVLDupTreePointer Tree = LockedTreeWithOnePair(2);
  // Drops the calls made by creating and filling the tree.
  TakeCalls();
  AVLDupThingUnion K = Int32Thing(1);
  // This tree does have a lock, so an empty record shows that the null key was refused before any
  // acquisition.
  EXPECT_FALSE(AVLDupAdd(Tree, nullptr, &K));
  EXPECT_FALSE(AVLDupDelete(Tree, &K, nullptr));
  EXPECT_FALSE(
      AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr));
  EXPECT_TRUE(TakeCalls().empty());
  AVLDupFreeTree(Tree);
}

// The operations added beside the first ones, one of each, on a fresh
// tree; the semaphore calls they made.
std::vector<SemaphoreCall> CallsOfEveryAddedOperation(uint32 Readers) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "added", Readers);
  EXPECT_NE(Tree, nullptr);
  // Emptied after the creation and read again before the freeing, so the list holds the calls of
  // the operations alone.
  TakeCalls();
  const AVLDupThingUnion K = Int32Thing(5);
  EXPECT_EQ(AVLDupAddWithResult(Tree, &K, &K), AVLDUP_ADDED_A_PAIR);
  int Calls = 0;
  EXPECT_TRUE(AVLDupIterateBackward(
      Tree, nullptr, nullptr, false, nullptr, nullptr, false,
      [](AVLDupThingConstPointer, AVLDupThingConstPointer, void *Data) {
        return ++*static_cast<int *>(Data) > 0;
      },
      &Calls));
  EXPECT_EQ(Calls, 1);
  uint32 Count = 0;
  // Both ends give key 5 without a value and with the include flag false, yet the pair counts: an
  // end given by key alone takes in that key's pairs whatever the flag says.
  EXPECT_TRUE(AVLDupCountRange(Tree, &K, nullptr, false, &K, nullptr, false, &Count));
  EXPECT_EQ(Count, 1u);
  AVLDupCursorRecord Cursor;
  EXPECT_TRUE(AVLDupOpenCursor(Tree, &Cursor));
  EXPECT_TRUE(AVLDupMoveCursorToNext(&Cursor));
  // Asks for the last pair at or before (5, 5), which is that pair itself. Neither move adds a
  // semaphore call, since the cursor already holds its unit.
  EXPECT_TRUE(AVLDupMoveCursorToBound(&Cursor, &K, &K, AVLDUP_AT_OR_BEFORE));
  // Must come before the range delete. The cursor keeps one unit until it is closed, and a writer
  // on this same thread would wait for all of them without end.
  AVLDupCloseCursor(&Cursor);
  // With no bounds at either end the range is the whole tree, here one pair.
  EXPECT_TRUE(AVLDupDeleteRange(Tree, nullptr, nullptr, false, nullptr, nullptr, false, &Count));
  EXPECT_EQ(Count, 1u);
  const std::vector<SemaphoreCall> Made = TakeCalls();
  AVLDupFreeTree(Tree);
  return Made;
}

TEST(TreeLock, TheAddedOperationsTakeTheUnitsOfTheirRole) {
  const std::vector<SemaphoreCall> Expected = {
      {"acquire_sem_etc", 3, 0},  // add with result: writer
      {"release_sem_etc", 3, B_DO_NOT_RESCHEDULE},
      {"acquire_sem_etc", 1, 0},  // backward walk: reader
      {"release_sem_etc", 1, B_DO_NOT_RESCHEDULE},
      {"acquire_sem_etc", 1, 0},  // count: reader
      {"release_sem_etc", 1, B_DO_NOT_RESCHEDULE},
      {"acquire_sem_etc", 1, 0},  // cursor: a reader from opening to closing
      {"release_sem_etc", 1, B_DO_NOT_RESCHEDULE},
      {"acquire_sem_etc", 3, 0},  // range delete: writer
      {"release_sem_etc", 3, B_DO_NOT_RESCHEDULE},
  };
  EXPECT_EQ(CallsOfEveryAddedOperation(3), Expected);
  EXPECT_TRUE(CallsOfEveryAddedOperation(0).empty());
  // The calls that refuse their arguments take no lock.
  AVLDupTreePointer Tree = LockedTreeWithOnePair(2);
  TakeCalls();
  const AVLDupThingUnion K = Int32Thing(1);
  uint32 Count = 0;
  // Each call lacks something different: the value, the callback, the place for the count, the
  // cursor record, and finally the tree itself.
  EXPECT_EQ(AVLDupAddWithResult(Tree, &K, nullptr), AVLDUP_ADD_FAILED);
  EXPECT_FALSE(AVLDupIterateBackward(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                                     nullptr, nullptr));
  EXPECT_FALSE(AVLDupCountRange(Tree, nullptr, nullptr, false, nullptr, nullptr, false, nullptr));
  EXPECT_FALSE(AVLDupOpenCursor(Tree, nullptr));
  EXPECT_FALSE(
      AVLDupDeleteRange(nullptr, nullptr, nullptr, false, nullptr, nullptr, false, &Count));
  EXPECT_TRUE(TakeCalls().empty());
  AVLDupFreeTree(Tree);
}

TEST(TreeLock, TooManyReaderUnitsFailTheCreation) {
  // 0x80000000 is 2147483648, one more than an int32 can hold, and create_sem takes its count as
  // an int32.
  EXPECT_EQ(AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "huge", 0x80000000u), nullptr);
}

}  // namespace
