// An EventSink that keeps every event, for tests to wait on and inspect.
#ifndef TESTS_DISPLAY_EVENTRECORDER_H
#define TESTS_DISPLAY_EVENTRECORDER_H

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/display/Display.h"

namespace display_test {

class EventRecorder : public display::EventSink {
 public:
  void HandleDisplayEvent(const display::Event &event) override {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
    changed_.notify_all();
  }

  // Waits until an event matching `match` has arrived, returns a copy of the
  // first one; false after `timeout`.
  bool WaitFor(const std::function<bool(const display::Event &)> &match, display::Event *found,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      for (const display::Event &event : events_) {
        if (match(event)) {
          *found = event;
          return true;
        }
      }
      return false;
    });
  }

  bool WaitForType(display::EventType type, display::Event *found) {
    return WaitFor([type](const display::Event &event) { return event.type == type; }, found);
  }

  // Every event so far of one type, in arrival order.
  std::vector<display::Event> OfType(display::EventType type) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<display::Event> selected;
    for (const display::Event &event : events_) {
      if (event.type == type) selected.push_back(event);
    }
    return selected;
  }

  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<display::Event> events_;  // guarded by mutex_
};

}  // namespace display_test

#endif  // TESTS_DISPLAY_EVENTRECORDER_H
