// The toolkit's fault-injection hooks (see ToolkitTesting.h).

#include "platform/app/ToolkitTesting.h"

#ifdef AVL_FAULT_INJECTION

#include <atomic>

namespace toolkit_testing {
namespace {

std::atomic<int> gThreadStartCountdown{0};
std::atomic<int> gWindowOpenCountdown{0};

// Counts the countdown down by one unless it is 0; true when it reached 0
// from 1, that is for the event the hook picked.
bool CountdownReachesZero(std::atomic<int> *countdown) {
  int remaining = countdown->load();
  while (remaining > 0 && !countdown->compare_exchange_weak(remaining, remaining - 1)) {
  }
  return remaining == 1;
}

}  // namespace

void FailThreadStart(int countdown) {
  gThreadStartCountdown.store(countdown < 0 ? 0 : countdown);
}

void FailWindowOpen(int countdown) {
  gWindowOpenCountdown.store(countdown < 0 ? 0 : countdown);
}

bool ThreadStartShouldFail() {
  return CountdownReachesZero(&gThreadStartCountdown);
}

bool WindowOpenShouldFail() {
  return CountdownReachesZero(&gWindowOpenCountdown);
}

}  // namespace toolkit_testing

#endif  // AVL_FAULT_INJECTION
