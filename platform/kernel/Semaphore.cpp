// Counting semaphores with first-come, first-served waiters.
//
// A process-wide registry maps ids to semaphore records held by shared_ptr,
// so a record outlives its deletion for as long as threads still wait on it.
// Each record has its own mutex and condition variable; the registry mutex is
// held only to look an id up, create or delete, never while waiting.

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "OS.h"

namespace {

struct Waiter {
  int32 units;
};

struct Semaphore {
  std::mutex mutex;
  std::condition_variable changed;
  int64 count = 0;  // 64 bits so that a release can be checked for overflow
  bool deleted = false;
  std::deque<Waiter *> queue;  // waiting threads, oldest first
  std::string name;
};

class Registry {
 public:
  sem_id Create(int32 count, const char *name) {
    auto sem = std::make_shared<Semaphore>();
    sem->count = count;
    if (name != nullptr) sem->name = name;
    std::lock_guard<std::mutex> lock(fMutex);
    if (fTable.size() >= B_MAX_SEMAPHORES) return B_NO_MORE_SEMS;
    sem_id id;
    do {
      id = fNextId;
      fNextId = (fNextId == INT32_MAX) ? 1 : fNextId + 1;
    } while (fTable.count(id) != 0);
    fTable.emplace(id, std::move(sem));
    return id;
  }

  std::shared_ptr<Semaphore> Find(sem_id id) {
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fTable.find(id);
    return it == fTable.end() ? nullptr : it->second;
  }

  std::shared_ptr<Semaphore> Remove(sem_id id) {
    std::lock_guard<std::mutex> lock(fMutex);
    auto it = fTable.find(id);
    if (it == fTable.end()) return nullptr;
    auto sem = std::move(it->second);
    fTable.erase(it);
    return sem;
  }

 private:
  std::mutex fMutex;
  std::unordered_map<sem_id, std::shared_ptr<Semaphore>> fTable;
  sem_id fNextId = 1;
};

Registry &TheRegistry() {
  static Registry *registry = new Registry;  // never destroyed: usable during exit
  return *registry;
}

// The longest single wait on a condition variable (about 31 years); longer
// waits are made in steps of this length.
constexpr bigtime_t kLongestWaitStep = 1000000000000000LL;

// now + timeout (timeout > 0), or the largest instant when that is beyond it.
bigtime_t SaturatedDeadline(bigtime_t now, bigtime_t timeout) {
  return timeout > INT64_MAX - now ? INT64_MAX : now + timeout;
}

// True when the waiter at the head of the queue may take its units.
bool HeadCanProceed(const Semaphore &sem, const Waiter &me) {
  return !sem.queue.empty() && sem.queue.front() == &me && sem.count >= me.units;
}

void RemoveWaiter(Semaphore &sem, const Waiter &me) {
  for (auto it = sem.queue.begin(); it != sem.queue.end(); ++it) {
    if (*it == &me) {
      sem.queue.erase(it);
      return;
    }
  }
}

}  // namespace

extern "C" {

sem_id create_sem(int32 Count, const char *Name) {
  if (Count < 0) return B_BAD_VALUE;
  try {
    return TheRegistry().Create(Count, Name);
  } catch (const std::bad_alloc &) {
    return B_NO_MEMORY;
  }
}

status_t delete_sem(sem_id Sem) {
  auto sem = TheRegistry().Remove(Sem);
  if (!sem) return B_BAD_SEM_ID;
  {
    std::lock_guard<std::mutex> lock(sem->mutex);
    sem->deleted = true;
  }
  sem->changed.notify_all();
  return B_OK;
}

status_t acquire_sem(sem_id Sem) {
  return acquire_sem_etc(Sem, 1, 0, 0);
}

status_t acquire_sem_etc(sem_id Sem, int32 Count, uint32 Flags, bigtime_t Timeout) {
  if (Count < 1) return B_BAD_VALUE;
  auto sem = TheRegistry().Find(Sem);
  if (!sem) return B_BAD_SEM_ID;

  const bool relative = (Flags & B_RELATIVE_TIMEOUT) != 0;
  const bool absolute = !relative && (Flags & B_ABSOLUTE_TIMEOUT) != 0;
  bigtime_t deadline = 0;
  if (relative) deadline = Timeout <= 0 ? 0 : SaturatedDeadline(system_time(), Timeout);
  if (absolute) deadline = Timeout;
  const bool limited = relative || absolute;

  std::unique_lock<std::mutex> lock(sem->mutex);
  if (sem->deleted) return B_BAD_SEM_ID;
  if (sem->queue.empty() && sem->count >= Count) {
    sem->count -= Count;
    return B_OK;
  }
  if (limited && (deadline == 0 || system_time() >= deadline)) {
    return relative && Timeout <= 0 ? B_WOULD_BLOCK : B_TIMED_OUT;
  }

  Waiter me{Count};
  try {
    sem->queue.push_back(&me);
  } catch (const std::bad_alloc &) {
    return B_NO_MEMORY;
  }
  auto ready = [&] { return sem->deleted || HeadCanProceed(*sem, me); };
  while (!ready()) {
    if (!limited) {
      sem->changed.wait(lock);
      continue;
    }
    bigtime_t left = deadline - system_time();
    if (left <= 0) break;
    // Far deadlines are waited for in long steps: the condition variable
    // counts in nanoseconds, which a wait of many centuries would overflow.
    sem->changed.wait_for(lock, std::chrono::microseconds(std::min(left, kLongestWaitStep)));
  }

  if (sem->deleted) {
    RemoveWaiter(*sem, me);
    return B_BAD_SEM_ID;
  }
  if (!HeadCanProceed(*sem, me)) {
    // Timed out. Leaving the queue may let the next waiter in.
    RemoveWaiter(*sem, me);
    lock.unlock();
    sem->changed.notify_all();
    return B_TIMED_OUT;
  }
  sem->queue.pop_front();
  sem->count -= Count;
  const bool othersWait = !sem->queue.empty();
  lock.unlock();
  if (othersWait) sem->changed.notify_all();
  return B_OK;
}

status_t release_sem(sem_id Sem) {
  return release_sem_etc(Sem, 1, 0);
}

status_t release_sem_etc(sem_id Sem, int32 Count, uint32 /*Flags*/) {
  if (Count < 1) return B_BAD_VALUE;
  auto sem = TheRegistry().Find(Sem);
  if (!sem) return B_BAD_SEM_ID;
  {
    std::lock_guard<std::mutex> lock(sem->mutex);
    if (sem->deleted) return B_BAD_SEM_ID;
    if (sem->count + Count > INT32_MAX) return B_BAD_VALUE;
    sem->count += Count;
    if (sem->queue.empty()) return B_OK;
  }
  sem->changed.notify_all();
  return B_OK;
}

status_t get_sem_count(sem_id Sem, int32 *ThreadCount) {
  if (ThreadCount == nullptr) return B_BAD_VALUE;
  auto sem = TheRegistry().Find(Sem);
  if (!sem) return B_BAD_SEM_ID;
  std::lock_guard<std::mutex> lock(sem->mutex);
  if (sem->deleted) return B_BAD_SEM_ID;
  int64 value = sem->count;
  for (const Waiter *w : sem->queue) value -= w->units;
  *ThreadCount = value < INT32_MIN ? INT32_MIN : static_cast<int32>(value);
  return B_OK;
}

}  // extern "C"
