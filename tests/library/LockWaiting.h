// Helpers of the lock tests: waiting for another thread to reach a state,
// and the tree semaphore's count as the kernel layer reports it.
#ifndef TESTS_LIBRARY_LOCK_WAITING_H
#define TESTS_LIBRARY_LOCK_WAITING_H

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "library/AVLDupTree.h"
#include "platform/kernel/KernelKit.h"
#include "tests/library/TreeStructure.h"

namespace lock_waiting {

// Generous: only a broken lock or a wrong expectation waits this long.
constexpr std::chrono::seconds kPatience{10};

// Polls until the condition holds or the patience runs out.
inline bool Eventually(const std::function<bool()> &Condition) {
  const auto Deadline = std::chrono::steady_clock::now() + kPatience;
  while (!Condition()) {
    if (std::chrono::steady_clock::now() > Deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Free units minus the units waiting threads ask for.
inline int32 SemaphoreCount(AVLDupTreePointer Tree) {
  int32 Count = 0;
  EXPECT_EQ(get_sem_count(inspection::View(Tree)->accessSemaphoreID, &Count), B_OK);
  return Count;
}

}  // namespace lock_waiting

#endif  // TESTS_LIBRARY_LOCK_WAITING_H
