// One run of the speed test's workload on one contender in the calling
// process: every key added as the pair (key, 1), the whole container walked
// once, every pair looked up exactly, every pair removed, all in the order
// of the given keys.  Figures: nanoseconds per operation of each phase (the
// walk per pair visited), the count each phase achieved, and the bytes of
// heap in use per pair once every pair is in (glibc's mallinfo2 uordblks:
// every allocated chunk with malloc's own header, so allocator overhead is
// included the same way for every contender).
#ifndef BENCH_PHASE_RUN_H
#define BENCH_PHASE_RUN_H

#include <cstdint>
#include <string>
#include <vector>

#include "bench/KeyOrders.h"

namespace bench {

enum Phase { kAdd, kWalk, kSearch, kDelete, kPhaseCount };
extern const char *const kPhaseNames[kPhaseCount];

struct RunFigures {
  double nanosecondsPerOperation[kPhaseCount] = {};
  int64_t counts[kPhaseCount] = {};  // pairs added / walked / found / removed
  double bytesPerPair = 0;
};

// The contenders by name, in the order the table shows them.
extern const char *const kContenderNames[];
extern const int kContenderCount;

// Runs the workload on the named contender; false for an unknown name.
bool RunContender(const std::string &ContenderName, const std::vector<int32_t> &Keys,
                  RunFigures *FiguresPntr);

}  // namespace bench

#endif  // BENCH_PHASE_RUN_H
