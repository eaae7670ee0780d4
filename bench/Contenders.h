// The four ordered containers the benchmark compares, behind one small
// interface, each holding the pairs (key, 1) of int32 keys and values:
//
//   AVLDupTree          this library, through its C functions; exact search
//                       the way the program does it, an inclusive
//                       [pair, pair] iteration with a callback;
//   std::set            std::set<std::pair<int32_t, int32_t>>;
//   Boost avl_multiset  Boost.Intrusive's AVL multiset; the benchmark
//                       allocates one node (hook and pair) per pair with new,
//                       as a C program would with malloc;
//   abseil btree        absl::btree_multiset of the same pairs: the B-tree,
//                       the structural limit of a pointer tree.
//
// Each contender offers Add(key) -> added, Walk() -> pairs visited (with
// their values summed into a checksum, so the walk reads every pair),
// Find(key) -> found, Remove(key) -> removed.
#ifndef BENCH_CONTENDERS_H
#define BENCH_CONTENDERS_H

#include <absl/container/btree_set.h>

#include <cstdint>
#include <set>
#include <utility>

#include "bench/BoostAvlNode.h"
#include "library/AVLDupTree.h"

namespace bench {

using Pair = std::pair<int32_t, int32_t>;
constexpr int32_t kValue = 1;

class LibraryContender {
 public:
  static constexpr const char *kName = "AVLDupTree";
  LibraryContender() : tree_(AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "bench", 0)) {
    value_.int32Thing = kValue;
  }
  ~LibraryContender() { AVLDupFreeTree(tree_); }
  LibraryContender(const LibraryContender &) = delete;
  LibraryContender &operator=(const LibraryContender &) = delete;

  bool Add(int32_t Key) {
    AVLDupThingUnion KeyThing = Thing(Key);
    const uint32 Before = AVLDupGetTreeCount(tree_);
    return AVLDupAdd(tree_, &KeyThing, &value_) && AVLDupGetTreeCount(tree_) == Before + 1;
  }
  int64_t Walk(int64_t *ChecksumPntr) {
    WalkState State{0, 0};
    AVLDupIterate(tree_, nullptr, nullptr, false, nullptr, nullptr, false, CountAndSum, &State);
    *ChecksumPntr += State.sum;
    return State.pairs;
  }
  bool Find(int32_t Key) {
    AVLDupThingUnion KeyThing = Thing(Key);
    WalkState State{0, 0};
    AVLDupIterate(tree_, &KeyThing, &value_, true, &KeyThing, &value_, true, CountAndSum, &State);
    return State.pairs == 1;
  }
  bool Remove(int32_t Key) {
    AVLDupThingUnion KeyThing = Thing(Key);
    return AVLDupDelete(tree_, &KeyThing, &value_);
  }

 private:
  struct WalkState {
    int64_t pairs, sum;
  };
  static AVLDupThingUnion Thing(int32_t Number) {
    AVLDupThingUnion Result = {};
    Result.int32Thing = Number;
    return Result;
  }
  static bool CountAndSum(AVLDupThingConstPointer, AVLDupThingConstPointer ValuePntr, void *Data) {
    WalkState *State = static_cast<WalkState *>(Data);
    State->pairs++;
    State->sum += ValuePntr->int32Thing;
    return true;
  }
  AVLDupTreePointer tree_;
  AVLDupThingUnion value_ = {};
};

// The standard containers share one adapter.
template <typename Set>
class StandardContender {
 public:
  bool Add(int32_t Key) {
    auto Result = set_.insert(Pair(Key, kValue));
    if constexpr (requires { Result.second; }) {
      return Result.second;  // a set: false for a pair already stored
    } else {
      return true;  // a multiset always stores
    }
  }
  int64_t Walk(int64_t *ChecksumPntr) {
    int64_t Pairs = 0, Sum = 0;
    for (const Pair &P : set_) {
      Pairs++;
      Sum += P.second;
    }
    *ChecksumPntr += Sum;
    return Pairs;
  }
  bool Find(int32_t Key) { return set_.find(Pair(Key, kValue)) != set_.end(); }
  bool Remove(int32_t Key) { return set_.erase(Pair(Key, kValue)) == 1; }

 private:
  Set set_;
};

class StdSetContender : public StandardContender<std::set<Pair>> {
 public:
  static constexpr const char *kName = "std::set";
};

class AbseilContender : public StandardContender<absl::btree_multiset<Pair>> {
 public:
  static constexpr const char *kName = "abseil btree";
};

class BoostContender {
 public:
  static constexpr const char *kName = "Boost avl";
  BoostContender() = default;
  ~BoostContender() { set_.clear_and_dispose(Node::Dispose); }
  BoostContender(const BoostContender &) = delete;
  BoostContender &operator=(const BoostContender &) = delete;

  bool Add(int32_t Key) {
    set_.insert(*new Node(Pair(Key, kValue)));
    return true;
  }
  int64_t Walk(int64_t *ChecksumPntr) {
    int64_t Pairs = 0, Sum = 0;
    for (const Node &N : set_) {
      Pairs++;
      Sum += N.pair.second;
    }
    *ChecksumPntr += Sum;
    return Pairs;
  }
  bool Find(int32_t Key) { return set_.find(Pair(Key, kValue), KeyLess()) != set_.end(); }
  bool Remove(int32_t Key) {
    auto It = set_.find(Pair(Key, kValue), KeyLess());
    if (It == set_.end()) return false;
    set_.erase_and_dispose(It, Node::Dispose);
    return true;
  }

 private:
  using Node = BoostAvlNode;
  using KeyLess = BoostAvlNode::Less;
  BoostAvlSet set_;
};

}  // namespace bench

#endif  // BENCH_CONTENDERS_H
