// The library's heap allocation, and in fault-injection builds the hooks
// that make an allocation fail or an add lose its pair (AVLDupTreeTesting.h).

#include "library/AVLDupTreeMemory.h"

#ifdef AVL_FAULT_INJECTION
#include <atomic>

#include "library/AVLDupTreeTesting.h"

static std::atomic<int> g_AllocationCountdown{0};
static std::atomic<long> g_AllocationCount{0};

extern "C" void AVLDupTestSetAllocationCountdown(int Countdown) {
  g_AllocationCountdown.store(Countdown < 0 ? 0 : Countdown);
}

extern "C" long AVLDupTestGetAllocationCount(void) {
  return g_AllocationCount.load();
}

// Counts the countdown down by one unless it is 0; true when it reached 0
// from 1, that is for the event the hook picked.
static bool AVLDupCountdownReachesZero(std::atomic<int> *CountdownPntr) {
  int Remaining = CountdownPntr->load();
  while (Remaining > 0 && !CountdownPntr->compare_exchange_weak(Remaining, Remaining - 1)) {
  }
  return Remaining == 1;
}

// True when this allocation is the one the hook makes fail.
static bool AVLDupAllocationShouldFail() {
  g_AllocationCount.fetch_add(1);
  return AVLDupCountdownReachesZero(&g_AllocationCountdown);
}

static std::atomic<int> g_LostAddCountdown{0};

extern "C" void AVLDupTestSetLostAddCountdown(int Countdown) {
  g_LostAddCountdown.store(Countdown < 0 ? 0 : Countdown);
}

bool AVLDupAddShouldBeLost() {
  return AVLDupCountdownReachesZero(&g_LostAddCountdown);
}
#endif

void *AVLDupAllocateMemory(size_t Size) {
#ifdef AVL_FAULT_INJECTION
  if (AVLDupAllocationShouldFail()) return NULL;
#endif
  return malloc(Size);
}
