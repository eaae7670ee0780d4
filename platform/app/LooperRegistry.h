/*
 * LooperRegistry: the process-wide table of live loopers. Private to the
 * application kit.
 *
 * Maps a looper's address to its shared state, and a thread id to the looper
 * running on that thread. Calls that may meet a looper that is already gone
 * (Lock, PostMessage) look the address up here and never dereference it.
 * Thread-safe; its mutex is held only for the lookup itself.
 */
#ifndef PLATFORM_APP_LOOPER_REGISTRY_H
#define PLATFORM_APP_LOOPER_REGISTRY_H

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/app/LooperState.h"

class BLooper;

class LooperRegistry {
 public:
  static LooperRegistry &Instance();

  void Add(const BLooper *looper, std::shared_ptr<LooperState> state);
  // Forgets the looper and any thread recorded for it.
  void Remove(const BLooper *looper);
  // The state of a live looper, or NULL.
  std::shared_ptr<LooperState> Find(const BLooper *looper) const;

  void SetThread(thread_id thread, BLooper *looper);
  void ClearThread(thread_id thread);
  BLooper *LooperForThread(thread_id thread) const;

 private:
  LooperRegistry() = default;

  mutable std::mutex fMutex;
  std::unordered_map<const BLooper *, std::shared_ptr<LooperState>> fLoopers;
  std::unordered_map<thread_id, BLooper *> fThreads;
};

#endif /* PLATFORM_APP_LOOPER_REGISTRY_H */
