/*
 * Produces the keys 1 to PairCount in descending order and, if asked, shuffles that sequence with
 * a fixed seed, so that separate processes get identical input.
 */
#include "bench/KeyOrders.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace bench {

namespace {
constexpr unsigned kShuffleSeed = 20260101;
}

std::vector<int32_t> KeysInOrder(const std::string &Order, int32_t PairCount) {
  std::vector<int32_t> Keys(static_cast<size_t>(PairCount));
  std::iota(Keys.rbegin(), Keys.rend(), 1);  // PairCount down to 1
  if (Order == "descending") return Keys;
  if (Order == "shuffled") {
    std::shuffle(Keys.begin(), Keys.end(), std::mt19937(kShuffleSeed));
    return Keys;
  }
  return {};
}

}  // namespace bench
