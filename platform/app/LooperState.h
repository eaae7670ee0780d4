/*
 * LooperState: the part of a looper that other threads may reach without
 * touching the looper object: its lock, its queue, and whether its thread
 * has ended. Private to the application kit.
 *
 * Held by shared_ptr from the looper and from the registry of live loopers;
 * a thread that found the state keeps it alive while it waits on it, even if
 * the looper is destroyed meanwhile.
 */
#ifndef PLATFORM_APP_LOOPER_STATE_H
#define PLATFORM_APP_LOOPER_STATE_H

#include <condition_variable>
#include <mutex>

#include "platform/app/LooperLock.h"
#include "platform/app/MessageQueue.h"

class LooperState {
 public:
  LooperLock lock;
  MessageQueue queue;

  // Called once the looper is destroyed and its thread (if it had one) has
  // nothing left to do.
  void MarkEnded() {
    std::lock_guard<std::mutex> guard(fEndMutex);
    fEnded = true;
    fEndedChanged.notify_all();
  }
  void WaitUntilEnded() {
    std::unique_lock<std::mutex> guard(fEndMutex);
    fEndedChanged.wait(guard, [this] { return fEnded; });
  }
  bool HasEnded() const {
    std::lock_guard<std::mutex> guard(fEndMutex);
    return fEnded;
  }

 private:
  mutable std::mutex fEndMutex;
  std::condition_variable fEndedChanged;
  bool fEnded = false;
};

#endif /* PLATFORM_APP_LOOPER_STATE_H */
