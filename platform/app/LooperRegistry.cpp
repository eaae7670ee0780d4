/*
 * Keeps two maps behind one mutex: looper address to shared state, and thread id to looper. Add
 * and SetThread overwrite an entry that has the same key, while Remove clears both maps for one
 * looper. Find hands back its own shared_ptr copy, made while the mutex is held.
 */
#include "platform/app/LooperRegistry.h"

LooperRegistry &LooperRegistry::Instance() {
  static LooperRegistry *registry = new LooperRegistry;  // never destroyed: usable during exit
  return *registry;
}

void LooperRegistry::Add(const BLooper *looper, std::shared_ptr<LooperState> state) {
  std::lock_guard<std::mutex> lock(mutex_);
  loopers_[looper] = std::move(state);
}

void LooperRegistry::Remove(const BLooper *looper) {
  // Locals are destroyed in reverse order, so declaring this before the lock means the mutex is
  // free again when the reference is dropped.
  std::shared_ptr<LooperState> state;  // released outside the mutex
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = loopers_.find(looper);
  if (found != loopers_.end()) {
    state = std::move(found->second);
    loopers_.erase(found);
  }
  // threads_ is keyed by thread, so entries for this looper must be searched by value.
  for (auto it = threads_.begin(); it != threads_.end();) {
    if (it->second == looper)
      it = threads_.erase(it);
    else
      ++it;
  }
}

std::shared_ptr<LooperState> LooperRegistry::Find(const BLooper *looper) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = loopers_.find(looper);
  return found == loopers_.end() ? nullptr : found->second;
}

void LooperRegistry::SetThread(thread_id thread, BLooper *looper) {
  std::lock_guard<std::mutex> lock(mutex_);
  threads_[thread] = looper;
}

void LooperRegistry::ClearThread(thread_id thread) {
  std::lock_guard<std::mutex> lock(mutex_);
  threads_.erase(thread);
}

BLooper *LooperRegistry::LooperForThread(thread_id thread) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = threads_.find(thread);
  return found == threads_.end() ? NULL : found->second;
}
