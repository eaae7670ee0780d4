/*
 * MessageQueue: the queue of one looper, and its loop timer. Private to the
 * application kit.
 *
 * Any thread may post at any time; only the queue's own mutex is taken, so
 * posting never waits for the looper's lock or for a message being handled.
 * The looper's thread takes the next event with Next() and handles it with
 * the mutex released.
 *
 * Ownership: a posted message belongs to the queue until Next() hands it
 * out; messages still queued when the queue is closed or destroyed are
 * deleted.
 *
 * The timer: with an interval set, Next() reports a timer event whenever the
 * interval has passed since the previous one. A timer event that comes due
 * while messages wait is reported before them, but never two in a row: after
 * a timer event the next waiting message comes first. Ticks missed while the
 * loop was busy are dropped, not queued up.
 */
#ifndef PLATFORM_APP_MESSAGE_QUEUE_H
#define PLATFORM_APP_MESSAGE_QUEUE_H

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/KernelKit.h"

class BHandler;
class BMessage;

class MessageQueue {
 public:
  enum class EventKind { kMessage, kTimer, kQuit };

  struct Event {
    EventKind kind = EventKind::kQuit;
    BMessage *message = NULL;  // kMessage only; owned by the receiver
    BHandler *target = NULL;   // NULL: the looper's preferred handler
  };

  MessageQueue() = default;
  ~MessageQueue();
  MessageQueue(const MessageQueue &) = delete;
  MessageQueue &operator=(const MessageQueue &) = delete;

  // Queues the message for the target, behind the queued messages or, with
  // `first`, ahead of them. B_ERROR once the queue is closed; the message is
  // then deleted.
  status_t Post(std::unique_ptr<BMessage> message, BHandler *target, bool first = false);
  // Queues a request to end the loop, behind the messages already queued.
  void PostQuit();
  // Sets the timer's interval in microseconds, 0 or less to stop it. The
  // first event comes one interval from now.
  void SetTimer(bigtime_t interval);
  // Waits for the next event. After Close() it returns kQuit at once.
  Event Next();
  // Refuses later posts and deletes the queued messages.
  void Close();
  // Takes the queued messages for the looper itself (target NULL) that
  // `wanted` accepts out of the queue, oldest first; the others keep their
  // places. The caller owns the messages taken.
  std::vector<Event> TakeMessages(const std::function<bool(const BMessage &)> &wanted);

  int32 CountQueued() const;

 private:
  using Clock = std::chrono::steady_clock;

  // Due timer event, if any; called with the mutex held.
  bool TakeDueTick(Clock::time_point now);

  mutable std::mutex fMutex;
  std::condition_variable fChanged;
  std::deque<Event> fEvents;
  bool fClosed = false;
  std::chrono::microseconds fInterval{0};  // 0: no timer
  Clock::time_point fNextTick;
  bool fLastWasTick = false;  // the event Next() reported last was a timer event
};

#endif /* PLATFORM_APP_MESSAGE_QUEUE_H */
