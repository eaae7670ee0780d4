#include "platform/app/MessageQueue.h"

#include <algorithm>

#include "platform/app/Message.h"

MessageQueue::~MessageQueue() {
  Close();
}

status_t MessageQueue::Post(std::unique_ptr<BMessage> message, BHandler *target, bool first) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_) return B_ERROR;
  Event event;
  event.kind = EventKind::kMessage;
  event.message = message.release();
  event.target = target;
  if (first)
    events_.push_front(event);
  else
    events_.push_back(event);
  changed_.notify_one();
  return B_OK;
}

void MessageQueue::PostQuit() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (closed_) return;
  events_.push_back(Event{});
  changed_.notify_one();
}

namespace {
// Longer intervals are treated as this (~31 years): the clock counts in
// nanoseconds, and a longer interval would overflow it and fire at once.
constexpr bigtime_t kLongestInterval = 1000000000000000LL;
}  // namespace

void MessageQueue::SetTimer(bigtime_t interval) {
  std::lock_guard<std::mutex> lock(mutex_);
  interval_ = std::chrono::microseconds(std::clamp<bigtime_t>(interval, 0, kLongestInterval));
  nextTick_ = Clock::now() + interval_;
  changed_.notify_one();
}

bool MessageQueue::TakeDueTick(Clock::time_point now) {
  if (interval_.count() == 0 || now < nextTick_) return false;
  nextTick_ += interval_;
  if (nextTick_ <= now) nextTick_ = now + interval_;  // drop missed ticks
  return true;
}

MessageQueue::Event MessageQueue::Next() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (closed_) return Event{};
    // Never two ticks in a row while messages wait: a timer whose handling
    // outlasts its interval is due again every time, and would otherwise
    // keep every message out.
    const bool messageTurn = lastWasTick_ && !events_.empty();
    if (!messageTurn && TakeDueTick(Clock::now())) {
      lastWasTick_ = true;
      Event tick;
      tick.kind = EventKind::kTimer;
      return tick;
    }
    if (!events_.empty()) {
      lastWasTick_ = false;
      Event event = events_.front();
      events_.pop_front();
      return event;
    }
    if (interval_.count() == 0)
      changed_.wait(lock);
    else
      changed_.wait_until(lock, nextTick_);
  }
}

void MessageQueue::Close() {
  std::deque<Event> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    dropped.swap(events_);
    changed_.notify_all();
  }
  for (const Event &event : dropped) delete event.message;  // outside the mutex
}

std::vector<MessageQueue::Event> MessageQueue::TakeMessages(
    const std::function<bool(const BMessage &)> &wanted) {
  std::vector<Event> taken;
  std::lock_guard<std::mutex> lock(mutex_);
  auto kept = std::stable_partition(events_.begin(), events_.end(), [&](const Event &event) {
    return event.kind != EventKind::kMessage || event.target != NULL || !wanted(*event.message);
  });
  taken.assign(kept, events_.end());
  events_.erase(kept, events_.end());
  return taken;
}

int32 MessageQueue::CountQueued() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return (int32)events_.size();
}
