/*
 * LooperLock: the lock of one looper. Private to the application kit.
 *
 * A recursive lock with an owner thread and a nesting count: the owner may
 * take it again; other threads wait in line and get it in the order they
 * asked (the releasing thread hands it to the first in line). Once marked dead (the looper is being
 * destroyed) every waiting and later Acquire fails, so a thread blocked on
 * a looper that goes away wakes up with an error instead of hanging.
 *
 * The lock lives in the looper's shared state (LooperState), which outlives
 * the looper object for as long as any thread still refers to it.
 */
#ifndef PLATFORM_APP_LOOPER_LOCK_H
#define PLATFORM_APP_LOOPER_LOCK_H

#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/kernel/KernelKit.h"

class LooperLock {
 public:
  // Takes the lock for the calling thread, waiting at most `timeout`
  // microseconds (B_INFINITE_TIMEOUT: without limit; 0: only tries).
  // B_OK, B_TIMED_OUT, or B_BAD_VALUE once the lock is dead.
  status_t Acquire(bigtime_t timeout);
  // Gives back one level; does nothing unless the caller owns the lock.
  void Release();
  // Gives back every level the caller holds; returns how many.
  int32 ReleaseAll();
  // From now on only `thread` may take the lock: other waiting and later
  // Acquires fail with B_BAD_VALUE. Used once a looper is quitting, so that
  // its own thread can finish and nobody else gets in.
  void RestrictTo(thread_id thread);
  // Wakes every waiter with B_BAD_VALUE and refuses later Acquires. The
  // current owner keeps its hold until it releases.
  void MarkDead();

  bool IsHeldByCaller() const;
  thread_id Owner() const;     // -1 when free
  int32 Count() const;         // nesting depth of the owner, 0 when free
  int32 CountWaiters() const;  // threads waiting in Acquire

 private:
  // True when the thread may no longer take the lock (dead, or restricted
  // to another thread). With fMutex held.
  bool IsShutOut(thread_id thread) const;
  // Gives the free lock to the first waiter still allowed in. With fMutex held.
  void HandOver();

  mutable std::mutex fMutex;
  std::condition_variable fChanged;
  std::deque<thread_id> fWaiters;  // threads waiting in Acquire, first come first
  thread_id fOwner = -1;
  int32 fCount = 0;
  bool fDead = false;
  thread_id fOnlyThread = -1;  // >= 0 once restricted to that thread
};

#endif /* PLATFORM_APP_LOOPER_LOCK_H */
