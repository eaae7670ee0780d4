// Readers at once on one container: T threads (1, 2, 4, 8) walk the whole
// container over and over, on an AVLDupTree made with T reader units and on
// a std::set guarded by a std::shared_mutex (each walk under one shared
// lock).  Figures per thread count:
//   - pairs walked per second, summed over the threads;
//   - a writer's wait: while the readers walk, one thread adds a pair a
//     number of times (AVLDupAdd, which waits as a writer for all units; or
//     an exclusive lock and an insert), and the time from the call to its
//     return is taken: median and longest.  A writer that never got in
//     before the readers were told to stop waited the whole reader run.
#ifndef BENCH_READER_SCALING_H
#define BENCH_READER_SCALING_H

#include <cstdint>
#include <vector>

namespace bench {

struct ReaderScalingFigures {
  int threads = 0;
  double libraryPairsPerSecond = 0, setPairsPerSecond = 0;
  double libraryWriterWaitMedianMs = 0, libraryWriterWaitLongestMs = 0;
  double setWriterWaitMedianMs = 0, setWriterWaitLongestMs = 0;
};

// The thread counts measured.
extern const int kReaderThreadCounts[4];

// Measures every thread count on containers holding the pairs (key, 1) of
// the given keys.
std::vector<ReaderScalingFigures> MeasureReaderScaling(const std::vector<int32_t> &Keys);

}  // namespace bench

#endif  // BENCH_READER_SCALING_H
