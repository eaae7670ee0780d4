// The looper's lock: nesting, exclusion, and failing safely once the looper
// is gone (run under AddressSanitizer: no access to freed memory).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "WaitFor.h"
#include "platform/app/Looper.h"
#include "platform/app/LooperRegistry.h"

namespace {

// Threads waiting for the looper's lock (0 for a looper that is gone).
int32 WaitersOf(const BLooper *looper) {
  std::shared_ptr<LooperState> state = LooperRegistry::Instance().Find(looper);
  return state == nullptr ? 0 : state->lock.CountWaiters();
}

TEST(LooperLock, NestsOnTheOwnerAndBlocksOtherThreads) {
  BLooper *looper = new BLooper("nesting");
  EXPECT_FALSE(looper->IsLocked());
  EXPECT_EQ(looper->LockingThread(), -1);

  ASSERT_TRUE(looper->Lock());
  ASSERT_TRUE(looper->Lock());
  EXPECT_TRUE(looper->IsLocked());
  EXPECT_EQ(looper->CountLocks(), 2);
  EXPECT_EQ(looper->LockingThread(), find_thread(NULL));

  status_t otherResult = B_OK;
  bool otherSawLocked = true;
  std::thread other([&] {
    otherSawLocked = looper->IsLocked();
    otherResult = looper->LockWithTimeout(20000);
  });
  other.join();
  EXPECT_FALSE(otherSawLocked);  // IsLocked is about the calling thread
  EXPECT_EQ(otherResult, B_TIMED_OUT);

  looper->Unlock();
  EXPECT_EQ(looper->CountLocks(), 1);
  looper->Unlock();
  EXPECT_EQ(looper->CountLocks(), 0);

  std::atomic<bool> otherHolds{false};
  std::atomic<bool> release{false};
  std::thread holder([&] {
    ASSERT_TRUE(looper->Lock());
    otherHolds = true;
    WaitFor([&] { return release.load(); });
    looper->Unlock();
  });
  ASSERT_TRUE(WaitFor([&] { return otherHolds.load(); }));
  EXPECT_EQ(looper->LockWithTimeout(0), B_TIMED_OUT);
  release = true;
  EXPECT_TRUE(looper->Lock());  // waits until the holder lets go
  holder.join();
  looper->Quit();
}

TEST(LooperLock, WaitersGetTheLockInTurnBeforeTheReleasingThreadRelocks) {
  BLooper *looper = new BLooper("fair");
  ASSERT_TRUE(looper->Lock());
  std::atomic<bool> waiterGotIt{false};
  std::atomic<bool> waiterMayGo{false};
  std::thread waiter([&] {
    ASSERT_TRUE(looper->Lock());
    waiterGotIt = true;
    WaitFor([&] { return waiterMayGo.load(); });
    looper->Unlock();
  });
  ASSERT_TRUE(WaitFor([&] { return WaitersOf(looper) == 1; }));
  looper->Unlock();
  // The lock went to the waiter at the release: relocking at once must wait.
  EXPECT_EQ(looper->LockWithTimeout(0), B_TIMED_OUT);
  EXPECT_TRUE(WaitFor([&] { return waiterGotIt.load(); }));
  waiterMayGo = true;
  EXPECT_TRUE(looper->Lock());
  waiter.join();
  looper->Quit();
}

TEST(LooperLock, AWaiterThatTimesOutLeavesTheLine) {
  BLooper *looper = new BLooper("timeouts");
  ASSERT_TRUE(looper->Lock());
  status_t result = B_OK;
  std::thread([&] { result = looper->LockWithTimeout(10000); }).join();
  EXPECT_EQ(result, B_TIMED_OUT);
  EXPECT_EQ(WaitersOf(looper), 0);
  looper->Unlock();
  EXPECT_EQ(looper->LockingThread(), -1);  // not handed to the departed waiter
  std::thread([&] {
    result = looper->LockWithTimeout(0);
    looper->Unlock();
  }).join();
  EXPECT_EQ(result, B_OK);
  looper->Quit();
}

TEST(LooperLock, UnlockByAThreadThatDoesNotHoldTheLockChangesNothing) {
  BLooper *looper = new BLooper;
  ASSERT_TRUE(looper->Lock());
  std::thread([&] { looper->Unlock(); }).join();
  EXPECT_EQ(looper->CountLocks(), 1);
  EXPECT_TRUE(looper->IsLocked());
  looper->Quit();
}

TEST(LooperLock, FailsWithoutTouchingALooperThatIsGone) {
  BLooper *looper = new BLooper("short-lived");
  ASSERT_TRUE(looper->Lock());
  looper->Quit();  // never ran: deleted at once

  EXPECT_FALSE(looper->Lock());
  EXPECT_EQ(looper->LockWithTimeout(1000), B_BAD_VALUE);
  EXPECT_FALSE(looper->IsLocked());
  EXPECT_EQ(looper->CountLocks(), 0);
  EXPECT_EQ(looper->LockingThread(), -1);
  looper->Unlock();  // harmless
  EXPECT_EQ(looper->PostMessage(PLATFORM_FOUR_CHAR('t', 'e', 's', 't')), B_ERROR);
  BMessage message(1);
  EXPECT_EQ(looper->PostMessage(&message), B_ERROR);
}

TEST(LooperLock, AThreadWaitingForTheLockGetsFalseWhenTheLooperQuits) {
  struct StartedLooper : BLooper {
    void LoopStarted() override { started = true; }
    std::atomic<bool> started{false};
  };
  StartedLooper *looper = new StartedLooper;
  ASSERT_GT(looper->Run(), 0);
  // Once started, the looper's thread waits on its queue, not for the lock.
  ASSERT_TRUE(WaitFor([&] { return looper->started.load(); }));
  ASSERT_TRUE(looper->Lock());

  std::atomic<int> waiterResult{-1};
  std::thread waiter([&] { waiterResult = looper->Lock() ? 1 : 0; });
  ASSERT_TRUE(WaitFor([&] { return WaitersOf(looper) == 1; }));
  looper->Quit();
  waiter.join();
  EXPECT_EQ(waiterResult.load(), 0);
}

}  // namespace
