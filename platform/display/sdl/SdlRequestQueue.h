// The work that other threads hand to the display thread.
//
// Any thread may Post(); the display thread calls TakeAll() when woken and
// runs what it gets, in order. Waking is coalesced: the wake function (which
// pushes an SDL user event) runs once per batch, not once per request, so
// SDL's event queue never fills up with wake events.
#ifndef PLATFORM_DISPLAY_SDL_SDLREQUESTQUEUE_H
#define PLATFORM_DISPLAY_SDL_SDLREQUESTQUEUE_H

#include <deque>
#include <functional>
#include <mutex>

namespace display {

class SdlRequestQueue {
 public:
  using Request = std::function<void()>;
  // Returns true when the display thread will wake up.
  using WakeFunction = std::function<bool()>;

  explicit SdlRequestQueue(WakeFunction wake);

  void Post(Request request);

  // Called by the display thread when woken: every request posted so far.
  std::deque<Request> TakeAll();

 private:
  WakeFunction fWake;
  std::mutex fMutex;
  std::deque<Request> fRequests;  // guarded by fMutex
  bool fWakePending = false;      // guarded by fMutex: a wake is on its way
};

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_SDLREQUESTQUEUE_H
