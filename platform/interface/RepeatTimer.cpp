// RepeatTimer: a thread that posts one message at a steady rate.

#include "platform/interface/RepeatTimer.h"

#include <chrono>

#include "platform/app/Looper.h"

namespace interface_private {

RepeatTimer::~RepeatTimer() {
  Stop();
}

void RepeatTimer::Start(BHandler *handler, uint32 what, bigtime_t delay, bigtime_t interval) {
  Stop();
  if (handler == NULL || handler->Looper() == NULL) return;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fStopping = false;
  }
  fThread = std::thread([=, this] { Run(handler, what, delay, interval); });
}

void RepeatTimer::Stop() {
  if (!fThread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fStopping = true;
  }
  fWake.notify_all();
  fThread.join();
}

void RepeatTimer::Run(BHandler *handler, uint32 what, bigtime_t delay, bigtime_t interval) {
  // The looper outlives this thread: the owner stops the timer first.
  BLooper *looper = handler->Looper();
  bigtime_t wait = delay;
  std::unique_lock<std::mutex> lock(fMutex);
  for (;;) {
    if (fWake.wait_for(lock, std::chrono::microseconds(wait), [this] { return fStopping; })) {
      return;
    }
    BMessage message(what);
    looper->PostMessage(&message, handler);
    wait = interval;
  }
}

}  // namespace interface_private
