// Helpers of the lock tests: waiting for another thread to reach a state,
// the tree semaphore's count as the kernel layer reports it, and readers
// held inside their walk.
#ifndef TESTS_LIBRARY_LOCK_WAITING_H
#define TESTS_LIBRARY_LOCK_WAITING_H

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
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

// Readers that stay inside their callback until told to leave.
class HeldReaders {
 public:
  // Blocks the calling reader inside the callback; counts who is inside.
  static bool Callback(AVLDupThingConstPointer, AVLDupThingConstPointer, void *ExtraData) {
    HeldReaders *Self = static_cast<HeldReaders *>(ExtraData);
    std::unique_lock<std::mutex> Lock(Self->mutex_);
    Self->inside_++;
    Self->changed_.notify_all();
    Self->changed_.wait_for(Lock, kPatience, [Self] { return Self->released_; });
    return true;
  }

  bool WaitUntilInside(int Count) {
    std::unique_lock<std::mutex> Lock(mutex_);
    return changed_.wait_for(Lock, kPatience, [&] { return inside_ >= Count; });
  }

  void Release() {
    std::lock_guard<std::mutex> Lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  // Starts a thread that walks the whole tree through Callback, with
  // AVLDupIterate() or another walk of the same arguments.
  std::thread Start(AVLDupTreePointer Tree, std::atomic<int> *ResultPntr,
                    decltype(&AVLDupIterate) Walk = AVLDupIterate) {
    return std::thread([this, Tree, ResultPntr, Walk] {
      *ResultPntr = Walk(Tree, nullptr, nullptr, false, nullptr, nullptr, false, Callback, this);
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int inside_ = 0;
  bool released_ = false;
};

}  // namespace lock_waiting

#endif  // TESTS_LIBRARY_LOCK_WAITING_H
