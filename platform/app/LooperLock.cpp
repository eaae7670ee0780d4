#include "platform/app/LooperLock.h"

#include <chrono>

#include "platform/app/AppDefs.h"

namespace {
constexpr bigtime_t kLongestWait = 1000000000000000LL;
}

status_t LooperLock::Acquire(bigtime_t timeout) {
  const thread_id me = find_thread(NULL);
  std::unique_lock<std::mutex> lock(mutex_);
  auto shutOut = [this, me] { return dead_ || (onlyThread_ >= 0 && onlyThread_ != me); };
  if (shutOut()) return B_BAD_VALUE;
  if (owner_ == me) {
    ++count_;
    return B_OK;
  }
  auto canProceed = [this, &shutOut] { return shutOut() || owner_ < 0; };
  if (timeout == B_INFINITE_TIMEOUT) {
    released_.wait(lock, canProceed);
  } else {
    // Clamped so that the deadline cannot overflow; ~31 years is forever here.
    const bigtime_t wait = timeout < 0 ? 0 : (timeout > kLongestWait ? kLongestWait : timeout);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(wait);
    if (!released_.wait_until(lock, deadline, canProceed)) return B_TIMED_OUT;
  }
  if (shutOut()) return B_BAD_VALUE;
  owner_ = me;
  count_ = 1;
  return B_OK;
}

void LooperLock::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (owner_ != find_thread(NULL) || count_ <= 0) return;
  if (--count_ == 0) {
    owner_ = -1;
    released_.notify_one();
  }
}

int32 LooperLock::ReleaseAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (owner_ != find_thread(NULL)) return 0;
  int32 released = count_;
  count_ = 0;
  owner_ = -1;
  released_.notify_one();
  return released;
}

void LooperLock::RestrictTo(thread_id thread) {
  std::lock_guard<std::mutex> lock(mutex_);
  onlyThread_ = thread;
  released_.notify_all();
}

void LooperLock::MarkDead() {
  std::lock_guard<std::mutex> lock(mutex_);
  dead_ = true;
  released_.notify_all();
}

bool LooperLock::IsHeldByCaller() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return owner_ >= 0 && owner_ == find_thread(NULL);
}

thread_id LooperLock::Owner() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return owner_;
}

int32 LooperLock::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}
