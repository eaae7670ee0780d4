/*
 * Tests counting semaphores, first from one thread and then with real waiters. The threaded tests
 * share one pattern: start a thread that blocks, poll the count until its request shows up in the
 * queue, then release or delete and join. Polling works because a semaphore's count is its free
 * units minus the units that waiters ask for, so it goes negative while threads queue. Outcomes
 * come back through atomics, which are read for good only after the join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/KernelKit.h"

namespace {

int32 CountOf(sem_id sem) {
  // No test here expects this start value, so a failed read can't pass for a real count.
  int32 count = -12345;
  EXPECT_EQ(get_sem_count(sem, &count), B_OK);
  return count;
}

// Waits (bounded) until the semaphore reports at least `units` requested by waiters.
void WaitForWaitingUnits(sem_id sem, int32 freeUnits, int32 units) {
  // The loop sleeps at least a millisecond a turn, so it gives up after roughly five seconds or
  // more, and the check below then reports the failure instead of hanging.
  for (int i = 0; i < 5000 && CountOf(sem) != freeUnits - units; ++i) snooze(1000);
  ASSERT_EQ(CountOf(sem), freeUnits - units);
}

TEST(Semaphore, CountsUnitsTakenAndGivenBack) {
  sem_id sem = create_sem(3, "counting");
  ASSERT_GE(sem, 0);
  EXPECT_EQ(CountOf(sem), 3);
  EXPECT_EQ(acquire_sem_etc(sem, 2, 0, 0), B_OK);
  EXPECT_EQ(CountOf(sem), 1);
  EXPECT_EQ(acquire_sem(sem), B_OK);
  // The count is 0 here. A zero timeout reports at once that it would block, while a positive one
  // waits first and reports a timeout; neither may change the count, or the release of 3 below
  // wouldn't give 3.
  EXPECT_EQ(acquire_sem_etc(sem, 1, B_TIMEOUT, 0), B_WOULD_BLOCK);
  EXPECT_EQ(acquire_sem_etc(sem, 1, B_TIMEOUT, 20000), B_TIMED_OUT);
  EXPECT_EQ(release_sem_etc(sem, 3, B_DO_NOT_RESCHEDULE), B_OK);
  EXPECT_EQ(CountOf(sem), 3);
  // The starting count is no upper limit: a semaphore made with 3 units may rise to 4.
  EXPECT_EQ(release_sem(sem), B_OK);
  EXPECT_EQ(CountOf(sem), 4);
  EXPECT_EQ(delete_sem(sem), B_OK);
}

TEST(Semaphore, RejectsBadArgumentsAndDeadIds) {
  EXPECT_EQ(create_sem(-1, "negative"), B_BAD_VALUE);
  sem_id sem = create_sem(1, nullptr);
  ASSERT_GE(sem, 0);
  EXPECT_EQ(acquire_sem_etc(sem, 0, 0, 0), B_BAD_VALUE);
  EXPECT_EQ(release_sem_etc(sem, 0, 0), B_BAD_VALUE);
  EXPECT_EQ(release_sem_etc(sem, INT32_MAX, 0), B_BAD_VALUE);  // would overflow
  EXPECT_EQ(get_sem_count(sem, nullptr), B_BAD_VALUE);
  EXPECT_EQ(delete_sem(sem), B_OK);

  int32 count = 77;
  EXPECT_EQ(acquire_sem(sem), B_BAD_SEM_ID);
  EXPECT_EQ(release_sem(sem), B_BAD_SEM_ID);
  EXPECT_EQ(get_sem_count(sem, &count), B_BAD_SEM_ID);
  // A failed query must leave the caller's variable untouched.
  EXPECT_EQ(count, 77);
  EXPECT_EQ(delete_sem(sem), B_BAD_SEM_ID);
  EXPECT_EQ(acquire_sem(-1), B_BAD_SEM_ID);
}

TEST(Semaphore, IdsAreNotReusedSoonAfterDeletion) {
  std::vector<sem_id> seen;
  for (int i = 0; i < 100; ++i) {
    sem_id sem = create_sem(0, "short-lived");
    ASSERT_GE(sem, 0);
    for (sem_id old : seen) ASSERT_NE(sem, old);
    seen.push_back(sem);
    // Deleting in every round gives the next creation the chance to hand out the same id again,
    // which the loop above would catch.
    ASSERT_EQ(delete_sem(sem), B_OK);
  }
}

TEST(Semaphore, WaiterWakesWhenUnitsAreReleased) {
  sem_id sem = create_sem(0, "handoff");
  // The value 1 means the wait hasn't returned yet, as it is neither B_OK nor a negative error.
  std::atomic<status_t> result{1};
  std::thread waiter([&] { result = acquire_sem_etc(sem, 2, 0, 0); });
  WaitForWaitingUnits(sem, 0, 2);
  EXPECT_EQ(release_sem(sem), B_OK);  // one unit is not enough
  // Gives a waiter that was woken too early the time to store its result before the check.
  snooze(20000);
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(release_sem(sem), B_OK);
  waiter.join();
  EXPECT_EQ(result.load(), B_OK);
  EXPECT_EQ(CountOf(sem), 0);
  delete_sem(sem);
}

// A writer asking for every unit is served before readers that arrive after it,
// even though those readers' single units are free.
TEST(Semaphore, WaitersAreServedFirstComeFirstServed) {
  constexpr int32 kUnits = 3;
  sem_id sem = create_sem(kUnits, "fifo");
  ASSERT_EQ(acquire_sem(sem), B_OK);  // a reader holds one unit

  std::atomic<bool> writerIn{false};
  std::thread writer([&] {
    ASSERT_EQ(acquire_sem_etc(sem, kUnits, 0, 0), B_OK);
    writerIn = true;
    release_sem_etc(sem, kUnits, B_DO_NOT_RESCHEDULE);
  });
  // Two units are free and the writer wants three, so the count to wait for is 2 - 3 = -1.
  WaitForWaitingUnits(sem, kUnits - 1, kUnits);

  // Two units are free, yet a newcomer must queue behind the writer.
  EXPECT_EQ(acquire_sem_etc(sem, 1, B_TIMEOUT, 30000), B_TIMED_OUT);
  EXPECT_FALSE(writerIn.load());

  std::atomic<bool> lateReaderIn{false};
  std::thread lateReader([&] {
    ASSERT_EQ(acquire_sem(sem), B_OK);
    EXPECT_TRUE(writerIn.load());  // the writer went first
    lateReaderIn = true;
    release_sem(sem);
  });
  // The newcomer's timed-out request has left the queue, so the count is now 2 - (3 + 1) = -2.
  WaitForWaitingUnits(sem, kUnits - 1, kUnits + 1);
  EXPECT_EQ(release_sem(sem), B_OK);  // the first reader leaves
  writer.join();
  lateReader.join();
  EXPECT_TRUE(lateReaderIn.load());
  EXPECT_EQ(CountOf(sem), kUnits);
  delete_sem(sem);
}

TEST(Semaphore, TimedOutWaiterLetsTheNextOneIn) {
  sem_id sem = create_sem(1, "timeout");
  ASSERT_EQ(acquire_sem(sem), B_OK);
  // A big request times out at the head of the queue; a small one behind it
  // must then get the unit that is released meanwhile.
  std::thread big([&] { EXPECT_EQ(acquire_sem_etc(sem, 5, B_TIMEOUT, 50000), B_TIMED_OUT); });
  WaitForWaitingUnits(sem, 0, 5);
  std::atomic<status_t> small{1};
  std::thread smallThread([&] { small = acquire_sem(sem); });
  // A count of 0 - (5 + 1) = -6 shows that the small request is queued too before the unit is
  // released.
  WaitForWaitingUnits(sem, 0, 6);
  release_sem(sem);
  big.join();
  smallThread.join();
  EXPECT_EQ(small.load(), B_OK);
  delete_sem(sem);
}

// A timeout too far away to ever run out (up to the largest bigtime_t, the
// usual "wait for ever") waits like no timeout at all.
TEST(Semaphore, FarAwayTimeoutsWaitUntilTheUnitsAreReleased) {
  const struct {
    uint32 flags;
    bigtime_t timeout;
  } Cases[] = {{B_RELATIVE_TIMEOUT, INT64_MAX},
               {B_RELATIVE_TIMEOUT, INT64_MAX / 2},
               {B_ABSOLUTE_TIMEOUT, INT64_MAX}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(testing::Message() << "flags " << Case.flags << ", timeout " << Case.timeout);
    sem_id sem = create_sem(0, "far away");
    ASSERT_GE(sem, 0);
    std::atomic<status_t> result{1};
    std::thread waiter([&] { result = acquire_sem_etc(sem, 1, Case.flags, Case.timeout); });
    // Stops early once the wait returns, so a timeout that overflows into the past fails quickly;
    // a count of -1 means the waiter is queued.
    for (int i = 0; i < 5000 && result.load() == 1 && CountOf(sem) != -1; ++i) snooze(1000);
    EXPECT_EQ(result.load(), 1) << "gave up at once";
    EXPECT_EQ(release_sem(sem), B_OK);
    waiter.join();
    EXPECT_EQ(result.load(), B_OK);
    delete_sem(sem);
  }
}

TEST(Semaphore, DeletionWakesEveryWaiterWithAnError) {
  sem_id sem = create_sem(0, "doomed");
  constexpr int kWaiters = 4;
  std::vector<std::thread> threads;
  std::atomic<int> failed{0};
  for (int i = 0; i < kWaiters; ++i) {
    threads.emplace_back([&, i] {
      // Odd threads wait without a timeout and even ones with 60 seconds, so deletion has to wake
      // both kinds.
      status_t s = (i % 2) ? acquire_sem(sem) : acquire_sem_etc(sem, 1, B_TIMEOUT, 60000000);
      if (s < 0) ++failed;
    });
  }
  WaitForWaitingUnits(sem, 0, kWaiters);
  EXPECT_EQ(delete_sem(sem), B_OK);
  for (auto &t : threads) t.join();
  EXPECT_EQ(failed.load(), kWaiters);
}

TEST(Semaphore, ManyThreadsKeepTheCountExact) {
  sem_id sem = create_sem(4, "stress");
  std::atomic<int> inside{0};
  std::atomic<bool> overfull{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // Thread 0 asks for all four units in every tenth round, so large requests compete with a
        // steady stream of single ones.
        int32 units = (t == 0 && i % 10 == 0) ? 4 : 1;
        ASSERT_EQ(acquire_sem_etc(sem, units, 0, 0), B_OK);
        // Units are added after the acquire and subtracted before the release, so the sum never
        // exceeds what is really held. A single unit granted beside a full request would give 4 +
        // 1 = 5.
        if ((inside += units) > 4) overfull = true;
        inside -= units;
        ASSERT_EQ(release_sem_etc(sem, units, B_DO_NOT_RESCHEDULE), B_OK);
      }
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_FALSE(overfull.load());
  EXPECT_EQ(CountOf(sem), 4);
  delete_sem(sem);
}

}  // namespace
