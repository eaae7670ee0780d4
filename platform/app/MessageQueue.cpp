#include "platform/app/MessageQueue.h"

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

void MessageQueue::SetTimer(bigtime_t interval) {
  std::lock_guard<std::mutex> lock(mutex_);
  interval_ = std::chrono::microseconds(interval > 0 ? interval : 0);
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
    if (TakeDueTick(Clock::now())) {
      Event tick;
      tick.kind = EventKind::kTimer;
      return tick;
    }
    if (!events_.empty()) {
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

int32 MessageQueue::CountQueued() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return (int32)events_.size();
}
