#include "platform/display/sdl/SdlRequestQueue.h"

#include <utility>

namespace display {

SdlRequestQueue::SdlRequestQueue(WakeFunction wake) : fWake(std::move(wake)) {}

void SdlRequestQueue::Post(Request request) {
  std::lock_guard<std::mutex> lock(fMutex);
  fRequests.push_back(std::move(request));
  // If waking failed, the next Post tries again; the requests stay queued.
  if (!fWakePending) fWakePending = fWake();
}

std::deque<SdlRequestQueue::Request> SdlRequestQueue::TakeAll() {
  std::lock_guard<std::mutex> lock(fMutex);
  fWakePending = false;
  return std::exchange(fRequests, {});
}

}  // namespace display
