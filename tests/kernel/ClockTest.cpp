/*
 * Checks the kernel layer's clock, type codes and thread lookup: time counts in microseconds and
 * doesn't run backwards, and a lookup by name finds nothing.
 */
#include <gtest/gtest.h>

#include "platform/kernel/KernelKit.h"

TEST(Clock, IsMonotonicMicrosecondsAndSnoozeWaits) {
  bigtime_t before = system_time();
  EXPECT_GT(before, 0);
  EXPECT_EQ(snooze(20000), B_OK);
  bigtime_t after = system_time();
  EXPECT_GE(after - before, 20000);
  // A 20000 microsecond snooze would read as at least 20000000 on a nanosecond clock, so this
  // bound catches the wrong unit.
  EXPECT_LT(after - before, 20000000);  // microseconds, not nanoseconds
  bigtime_t last = after;
  for (int i = 0; i < 10000; ++i) {
    bigtime_t now = system_time();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(TypeCodes, AreFourCharactersFirstInTheHighByte) {
  EXPECT_EQ(B_INT32_TYPE, 0x4C4F4E47u);
  EXPECT_EQ(B_INT64_TYPE, 0x4C4C4E47u);
  EXPECT_EQ(B_FLOAT_TYPE, 0x464C4F54u);
  EXPECT_EQ(B_DOUBLE_TYPE, 0x44424C45u);
  EXPECT_EQ(B_STRING_TYPE, 0x43535452u);
  EXPECT_EQ(B_DO_NOT_RESCHEDULE, 2);
}

TEST(Threads, FindThreadGivesTheCallersIdOnly) {
  thread_id self = find_thread(nullptr);
  EXPECT_GT(self, 0);
  EXPECT_EQ(find_thread(nullptr), self);
  EXPECT_EQ(find_thread("main"), B_NAME_NOT_FOUND);
}
