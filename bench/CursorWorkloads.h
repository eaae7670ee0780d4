// The workloads of the cursor benchmark, each one timed run in the calling
// process on one contender.  Pairs (key, value) of int32 keys and values,
// 1,048,576 by default, added in one of two orders (descending keys, or the
// same pairs shuffled); the tree without a lock.
//
//   walk         every pair in ascending order, its value summed
//                (nanoseconds per pair);
//   lower_bound  for every key, in a shuffled order, the first pair at or
//                after the key alone, its value summed (per lookup);
//   count        the pairs of one key that holds 1,000 of them, among the
//                same number of pairs in all, counted again and again (per
//                count);
//   erase_half   every pair whose key lies in the middle half of the keys,
//                removed by one range removal (per pair removed).
//
// The contenders:
//   cursor       the library through its C calls (a cursor; for count and
//                erase_half AVLDupCountRange() and AVLDupDeleteRange());
//   read view    the C++ face: range-for over tree.read(), its lower_bound
//                and count, tree.erase(lower, upper);
//   std::set     std::set of the pairs (walk, lower_bound) or std::multiset
//                with a comparator that finds a key alone (count, erase:
//                std::multiset::count, std::multiset::erase(first, last));
//   Boost avl    Boost.Intrusive's avl_multiset, one node per pair by new.
#ifndef BENCH_CURSOR_WORKLOADS_H
#define BENCH_CURSOR_WORKLOADS_H

#include <cstdint>
#include <string>

namespace bench {

extern const char *const kCursorWorkloads[];
extern const int kCursorWorkloadCount;
extern const char *const kCursorContenders[];
extern const int kCursorContenderCount;

struct CursorFigures {
  double nanosecondsPerOperation = 0;
  int64_t checksum = 0;  // the same for every contender of a workload and order
};

// Runs one workload on one contender with pairs added in the order
// ("descending" or "shuffled"); false for an unknown name.
bool RunCursorWorkload(const std::string &Workload, const std::string &Contender,
                       const std::string &Order, int32_t PairCount, CursorFigures *FiguresPntr);

}  // namespace bench

#endif  // BENCH_CURSOR_WORKLOADS_H
