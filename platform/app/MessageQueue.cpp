#include "platform/app/MessageQueue.h"

#include <algorithm>

#include "platform/app/Message.h"

MessageQueue::~MessageQueue() {
  Close();
}

status_t MessageQueue::Post(std::unique_ptr<BMessage> message, BHandler *target, bool first) {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fClosed) return B_ERROR;
  Event event;
  event.kind = EventKind::kMessage;
  event.message = message.release();
  event.target = target;
  if (first)
    fEvents.push_front(event);
  else
    fEvents.push_back(event);
  fChanged.notify_one();
  return B_OK;
}

void MessageQueue::PostQuit() {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fClosed) return;
  fEvents.push_back(Event{});
  fChanged.notify_one();
}

namespace {
// Longer intervals are treated as this (~31 years): the clock counts in
// nanoseconds, and a longer interval would overflow it and fire at once.
constexpr bigtime_t kLongestInterval = 1000000000000000LL;
}  // namespace

void MessageQueue::SetTimer(bigtime_t interval) {
  std::lock_guard<std::mutex> lock(fMutex);
  fInterval = std::chrono::microseconds(std::clamp<bigtime_t>(interval, 0, kLongestInterval));
  fNextTick = Clock::now() + fInterval;
  fChanged.notify_one();
}

bool MessageQueue::TakeDueTick(Clock::time_point now) {
  if (fInterval.count() == 0 || now < fNextTick) return false;
  fNextTick += fInterval;
  if (fNextTick <= now) fNextTick = now + fInterval;  // drop missed ticks
  return true;
}

MessageQueue::Event MessageQueue::Next() {
  std::unique_lock<std::mutex> lock(fMutex);
  for (;;) {
    if (fClosed) return Event{};
    // Never two ticks in a row while messages wait: a timer whose handling
    // outlasts its interval is due again every time, and would otherwise
    // keep every message out.
    const bool messageTurn = fLastWasTick && !fEvents.empty();
    if (!messageTurn && TakeDueTick(Clock::now())) {
      fLastWasTick = true;
      Event tick;
      tick.kind = EventKind::kTimer;
      return tick;
    }
    if (!fEvents.empty()) {
      fLastWasTick = false;
      Event event = fEvents.front();
      fEvents.pop_front();
      return event;
    }
    if (fInterval.count() == 0)
      fChanged.wait(lock);
    else
      fChanged.wait_until(lock, fNextTick);
  }
}

void MessageQueue::Close() {
  std::deque<Event> dropped;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fClosed = true;
    dropped.swap(fEvents);
    fChanged.notify_all();
  }
  for (const Event &event : dropped) delete event.message;  // outside the mutex
}

std::vector<MessageQueue::Event> MessageQueue::TakeMessages(
    const std::function<bool(const BMessage &)> &wanted) {
  std::vector<Event> taken;
  std::lock_guard<std::mutex> lock(fMutex);
  auto kept = std::stable_partition(fEvents.begin(), fEvents.end(), [&](const Event &event) {
    return event.kind != EventKind::kMessage || event.target != NULL || !wanted(*event.message);
  });
  taken.assign(kept, fEvents.end());
  fEvents.erase(kept, fEvents.end());
  return taken;
}

int32 MessageQueue::CountQueued() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return (int32)fEvents.size();
}
