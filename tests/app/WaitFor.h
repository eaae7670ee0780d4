// Waiting for a condition that another thread brings about, with a
// generous limit so that a broken kit fails the test instead of hanging it.
#ifndef TESTS_APP_WAIT_FOR_H
#define TESTS_APP_WAIT_FOR_H

#include <functional>

#include "platform/kernel/KernelKit.h"

inline bool WaitFor(const std::function<bool()> &condition, bigtime_t limit = 5000000) {
  const bigtime_t deadline = system_time() + limit;
  while (!condition()) {
    if (system_time() > deadline) return false;
    snooze(500);
  }
  return true;
}

#endif  // TESTS_APP_WAIT_FOR_H
