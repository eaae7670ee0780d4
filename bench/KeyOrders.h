// The orders in which the benchmarks add their keys.
#ifndef BENCH_KEY_ORDERS_H
#define BENCH_KEY_ORDERS_H

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The keys of one order: "descending" (N down to 1, as the program's speed
// test adds them) or "shuffled" (1 to N in one fixed pseudo-random order).
// Empty for an unknown order.
std::vector<int32_t> KeysInOrder(const std::string &Order, int32_t PairCount);

}  // namespace bench

#endif  // BENCH_KEY_ORDERS_H
