#include "platform/app/LooperRegistry.h"

LooperRegistry &LooperRegistry::Instance() {
  static LooperRegistry *registry = new LooperRegistry;  // never destroyed: usable during exit
  return *registry;
}

void LooperRegistry::Add(const BLooper *looper, std::shared_ptr<LooperState> state) {
  std::lock_guard<std::mutex> lock(fMutex);
  fLoopers[looper] = std::move(state);
}

void LooperRegistry::Remove(const BLooper *looper) {
  std::shared_ptr<LooperState> state;  // released outside the mutex
  std::lock_guard<std::mutex> lock(fMutex);
  auto found = fLoopers.find(looper);
  if (found != fLoopers.end()) {
    state = std::move(found->second);
    fLoopers.erase(found);
  }
  for (auto it = fThreads.begin(); it != fThreads.end();) {
    if (it->second == looper)
      it = fThreads.erase(it);
    else
      ++it;
  }
}

std::shared_ptr<LooperState> LooperRegistry::Find(const BLooper *looper) const {
  std::lock_guard<std::mutex> lock(fMutex);
  auto found = fLoopers.find(looper);
  return found == fLoopers.end() ? nullptr : found->second;
}

void LooperRegistry::SetThread(thread_id thread, BLooper *looper) {
  std::lock_guard<std::mutex> lock(fMutex);
  fThreads[thread] = looper;
}

void LooperRegistry::ClearThread(thread_id thread) {
  std::lock_guard<std::mutex> lock(fMutex);
  fThreads.erase(thread);
}

BLooper *LooperRegistry::LooperForThread(thread_id thread) const {
  std::lock_guard<std::mutex> lock(fMutex);
  auto found = fThreads.find(thread);
  return found == fThreads.end() ? NULL : found->second;
}
