#include "NothrowAllocationFailure.h"

#include <atomic>
#include <mutex>
#include <new>

namespace application_test {
namespace {

std::mutex gMutex;  // guards the two values below
int gCountdown = 0;
std::thread::id gThread;
std::atomic<long> gCount{0};

// True when this allocation is the one to fail.
bool TakeFailure() {
  gCount.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(gMutex);
  if (gCountdown <= 0) return false;
  if (gThread != std::thread::id() && gThread != std::this_thread::get_id()) return false;
  return --gCountdown == 0;
}

}  // namespace

void FailNothrowAllocation(int countdown, std::thread::id thread) {
  std::lock_guard<std::mutex> lock(gMutex);
  gCountdown = countdown;
  gThread = thread;
}

long NothrowAllocationCount() { return gCount.load(); }

bool NothrowFailurePending() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gCountdown > 0;
}

}  // namespace application_test

// The replacements pass on to the ordinary operator new, so that every
// block is still released by the ordinary operator delete (and the
// sanitizers see matching pairs).
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  if (application_test::TakeFailure()) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  if (application_test::TakeFailure()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
