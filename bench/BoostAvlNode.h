// The node of the benchmarks' Boost.Intrusive avl_multiset contenders: one
// pair of int32 key and value per node, made with new as a C program would
// with malloc, and the comparisons that find a pair or a key alone.
#ifndef BENCH_BOOST_AVL_NODE_H
#define BENCH_BOOST_AVL_NODE_H

#include <boost/intrusive/avl_set.hpp>
#include <cstdint>
#include <utility>

namespace bench {

struct BoostAvlNode : boost::intrusive::avl_set_base_hook<> {
  using Pair = std::pair<int32_t, int32_t>;
  explicit BoostAvlNode(Pair P) : pair(P) {}
  Pair pair;
  bool operator<(const BoostAvlNode &Other) const { return pair < Other.pair; }

  // Orders a pair, or a key alone, against a node.
  struct Less {
    bool operator()(const Pair &A, const BoostAvlNode &B) const { return A < B.pair; }
    bool operator()(const BoostAvlNode &A, const Pair &B) const { return A.pair < B; }
    bool operator()(int32_t A, const BoostAvlNode &B) const { return A < B.pair.first; }
    bool operator()(const BoostAvlNode &A, int32_t B) const { return A.pair.first < B; }
  };
  static void Dispose(BoostAvlNode *Node) { delete Node; }
};

using BoostAvlSet = boost::intrusive::avl_multiset<BoostAvlNode>;

}  // namespace bench

#endif  // BENCH_BOOST_AVL_NODE_H
