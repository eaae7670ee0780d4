#include "platform/app/LooperLock.h"

#include <algorithm>
#include <chrono>

#include "platform/app/AppDefs.h"

namespace {
// Longer waits are treated as this (~31 years) so that deadlines cannot overflow.
constexpr bigtime_t kLongestWait = 1000000000000000LL;
}  // namespace

bool LooperLock::IsShutOut(thread_id thread) const {
  return fDead || (fOnlyThread >= 0 && fOnlyThread != thread);
}

status_t LooperLock::Acquire(bigtime_t timeout) {
  const thread_id me = find_thread(NULL);
  std::unique_lock<std::mutex> lock(fMutex);
  if (IsShutOut(me)) return B_BAD_VALUE;
  if (fOwner == me) {
    ++fCount;
    return B_OK;
  }
  // A free lock has no waiter that may take it: Release() hands it straight
  // to the first such waiter, so any still in line are shut out and leaving.
  if (fOwner < 0) {
    fOwner = me;
    fCount = 1;
    return B_OK;
  }
  if (timeout <= 0) return B_TIMED_OUT;

  // Wait in line: Release() hands the lock to the first waiter, so a thread
  // that releases and at once locks again cannot starve the others.
  fWaiters.push_back(me);
  auto decided = [this, me] { return fOwner == me || IsShutOut(me); };
  bool inTime = true;
  if (timeout == B_INFINITE_TIMEOUT) {
    fChanged.wait(lock, decided);
  } else {
    const bigtime_t wait = std::min(timeout, kLongestWait);
    inTime = fChanged.wait_until(
        lock, std::chrono::steady_clock::now() + std::chrono::microseconds(wait), decided);
  }
  if (fOwner == me) return B_OK;  // handed over (fCount already 1)
  fWaiters.erase(std::find(fWaiters.begin(), fWaiters.end(), me));
  return inTime ? B_BAD_VALUE : B_TIMED_OUT;
}

void LooperLock::HandOver() {
  fOwner = -1;
  fCount = 0;
  for (auto it = fWaiters.begin(); it != fWaiters.end(); ++it) {
    if (IsShutOut(*it)) continue;  // it will leave the line by itself
    fOwner = *it;
    fCount = 1;
    fWaiters.erase(it);
    break;
  }
  fChanged.notify_all();
}

void LooperLock::Release() {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fOwner != find_thread(NULL) || fCount <= 0) return;
  if (--fCount == 0) HandOver();
}

int32 LooperLock::ReleaseAll() {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fOwner != find_thread(NULL)) return 0;
  const int32 released = fCount;
  HandOver();
  return released;
}

void LooperLock::RestrictTo(thread_id thread) {
  std::lock_guard<std::mutex> lock(fMutex);
  fOnlyThread = thread;
  fChanged.notify_all();
}

void LooperLock::MarkDead() {
  std::lock_guard<std::mutex> lock(fMutex);
  fDead = true;
  fChanged.notify_all();
}

bool LooperLock::IsHeldByCaller() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return fOwner >= 0 && fOwner == find_thread(NULL);
}

thread_id LooperLock::Owner() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return fOwner;
}

int32 LooperLock::CountWaiters() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return (int32)fWaiters.size();
}

int32 LooperLock::Count() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return fCount;
}
