// Posts a message to a handler again and again while something is held
// down (a scroll bar's arrow, for instance): first after `delay`, then every
// `interval` microseconds, until Stop().
//
// The timer runs its own thread, which only posts messages (it never takes
// a looper's lock). Stop() waits for that thread, so once it returns nothing
// more is posted; call it before the handler or its looper goes away (the
// destructor calls it too). Start() and Stop() are called by the handler's
// owner on one thread at a time.
#ifndef PLATFORM_INTERFACE_REPEAT_TIMER_H
#define PLATFORM_INTERFACE_REPEAT_TIMER_H

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/kernel/KernelKit.h"

class BHandler;

namespace interface_private {

class RepeatTimer {
 public:
  RepeatTimer() = default;
  ~RepeatTimer();
  RepeatTimer(const RepeatTimer &) = delete;
  RepeatTimer &operator=(const RepeatTimer &) = delete;

  // Restarts the timer for a handler that belongs to a looper.
  void Start(BHandler *handler, uint32 what, bigtime_t delay, bigtime_t interval);
  void Stop();
  bool IsRunning() const { return fThread.joinable(); }

 private:
  void Run(BHandler *handler, uint32 what, bigtime_t delay, bigtime_t interval);

  std::thread fThread;
  std::mutex fMutex;
  std::condition_variable fWake;
  bool fStopping = false;  // guarded by fMutex
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_REPEAT_TIMER_H
