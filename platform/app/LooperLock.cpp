#include "platform/app/LooperLock.h"

#include <algorithm>
#include <chrono>

#include "platform/app/AppDefs.h"

namespace {
// Longer waits are treated as this (~31 years) so that deadlines cannot overflow.
constexpr bigtime_t kLongestWait = 1000000000000000LL;
}  // namespace

bool LooperLock::IsShutOut(thread_id thread) const {
  return dead_ || (onlyThread_ >= 0 && onlyThread_ != thread);
}

status_t LooperLock::Acquire(bigtime_t timeout) {
  const thread_id me = find_thread(NULL);
  std::unique_lock<std::mutex> lock(mutex_);
  if (IsShutOut(me)) return B_BAD_VALUE;
  if (owner_ == me) {
    ++count_;
    return B_OK;
  }
  // A free lock has no waiter that may take it: Release() hands it straight
  // to the first such waiter, so any still in line are shut out and leaving.
  if (owner_ < 0) {
    owner_ = me;
    count_ = 1;
    return B_OK;
  }
  if (timeout <= 0) return B_TIMED_OUT;

  // Wait in line: Release() hands the lock to the first waiter, so a thread
  // that releases and at once locks again cannot starve the others.
  waiters_.push_back(me);
  auto decided = [this, me] { return owner_ == me || IsShutOut(me); };
  bool inTime = true;
  if (timeout == B_INFINITE_TIMEOUT) {
    changed_.wait(lock, decided);
  } else {
    const bigtime_t wait = std::min(timeout, kLongestWait);
    inTime = changed_.wait_until(
        lock, std::chrono::steady_clock::now() + std::chrono::microseconds(wait), decided);
  }
  if (owner_ == me) return B_OK;  // handed over (count_ already 1)
  waiters_.erase(std::find(waiters_.begin(), waiters_.end(), me));
  return inTime ? B_BAD_VALUE : B_TIMED_OUT;
}

void LooperLock::HandOver() {
  owner_ = -1;
  count_ = 0;
  for (auto it = waiters_.begin(); it != waiters_.end(); ++it) {
    if (IsShutOut(*it)) continue;  // it will leave the line by itself
    owner_ = *it;
    count_ = 1;
    waiters_.erase(it);
    break;
  }
  changed_.notify_all();
}

void LooperLock::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (owner_ != find_thread(NULL) || count_ <= 0) return;
  if (--count_ == 0) HandOver();
}

int32 LooperLock::ReleaseAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (owner_ != find_thread(NULL)) return 0;
  const int32 released = count_;
  HandOver();
  return released;
}

void LooperLock::RestrictTo(thread_id thread) {
  std::lock_guard<std::mutex> lock(mutex_);
  onlyThread_ = thread;
  changed_.notify_all();
}

void LooperLock::MarkDead() {
  std::lock_guard<std::mutex> lock(mutex_);
  dead_ = true;
  changed_.notify_all();
}

bool LooperLock::IsHeldByCaller() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return owner_ >= 0 && owner_ == find_thread(NULL);
}

thread_id LooperLock::Owner() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return owner_;
}

int32 LooperLock::CountWaiters() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return (int32)waiters_.size();
}

int32 LooperLock::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}
