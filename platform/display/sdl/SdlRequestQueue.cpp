#include "platform/display/sdl/SdlRequestQueue.h"

#include <utility>

namespace display {

SdlRequestQueue::SdlRequestQueue(WakeFunction wake) : wake_(std::move(wake)) {}

void SdlRequestQueue::Post(Request request) {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.push_back(std::move(request));
  // If waking failed, the next Post tries again; the requests stay queued.
  if (!wakePending_) wakePending_ = wake_();
}

std::deque<SdlRequestQueue::Request> SdlRequestQueue::TakeAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  wakePending_ = false;
  return std::exchange(requests_, {});
}

}  // namespace display
