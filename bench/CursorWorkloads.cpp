/*
 * Builds the pairs of one workload in memory, fills one container with them and times a single
 * kind of operation on it. RunCursorWorkload checks the names, makes the Workload and picks the
 * contender class. The template Run then drives that class through Add and one of Walk,
 * LowerBounds, Count or Erase, so each contender class must offer all five methods, even those it
 * refuses at run time. Filling and freeing the container stay outside the timed part. The result
 * of the operation goes into the checksum, which has to come out equal for all contenders of one
 * workload and order.
 */
#include "bench/CursorWorkloads.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <AVLDupTree.hpp>
#include "bench/BoostAvlNode.h"
#include "bench/KeyOrders.h"

namespace bench {

// These strings are also the worker's command-line arguments and the keys of the result table.
// RunCursorWorkload and Run compare them with literals of their own, so a name changed here must
// be changed there too.
const char *const kCursorWorkloads[] = {"walk", "lower_bound", "count", "erase_half"};
const int kCursorWorkloadCount = sizeof(kCursorWorkloads) / sizeof(kCursorWorkloads[0]);
const char *const kCursorContenders[] = {"cursor", "read view", "std::set", "Boost avl"};
const int kCursorContenderCount = sizeof(kCursorContenders) / sizeof(kCursorContenders[0]);

namespace {

using Clock = std::chrono::steady_clock;
using Pair = std::pair<int32_t, int32_t>;

constexpr int32_t kPairsOfTheCountedKey = 1000;
// One timing covers this many counts and is divided by it. The checksum adds them all up: 2000
// counts of 1000 pairs give 2,000,000.
constexpr int kCounts = 2000;
// Fixed, so that every worker process looks the keys up in the same sequence.
constexpr unsigned kQuerySeed = 20260202;

// What a workload hands its contender.
struct Workload {
  std::vector<Pair> pairs;          // to add, in order
  std::vector<int32_t> keys;        // lower_bound: the keys to look up
  int32_t countedKey = 0;           // count: the key of many pairs
  int32_t lowKey = 0, highKey = 0;  // erase_half: the keys removed, both included
};

// The pairs: (key, 1) for every key in the order's sequence; for count the
// middle key holds kPairsOfTheCountedKey values instead, so that the tree
// holds the same number of pairs.
Workload MakeWorkload(const std::string &Name, const std::string &Order, int32_t PairCount) {
  Workload W;
  // The counted key brings 1000 pairs instead of one, so 999 fewer keys are needed. For 1,048,576
  // pairs that is 1,047,577 keys: 1,047,576 single pairs plus 1000.
  const int32_t Keys = Name == "count" ? PairCount - kPairsOfTheCountedKey + 1 : PairCount;
  W.countedKey = Keys / 2;
  for (int32_t Key : KeysInOrder(Order, Keys)) {
    if (Name == "count" && Key == W.countedKey) {
      for (int32_t Value = 1; Value <= kPairsOfTheCountedKey; Value++) {
        // The values follow the order of the keys: 1000 down to 1 in a descending run, 1 up to
        // 1000 otherwise.
        W.pairs.emplace_back(Key,
                             Order == "descending" ? kPairsOfTheCountedKey + 1 - Value : Value);
      }
    } else {
      W.pairs.emplace_back(Key, 1);
    }
  }
  if (Name == "lower_bound") {
    W.keys = KeysInOrder("shuffled", PairCount);
    // The second shuffle, with another seed, keeps the lookups of a shuffled run from following
    // the order in which the pairs were added.
    std::shuffle(W.keys.begin(), W.keys.end(), std::mt19937(kQuerySeed));
  }
  // Dividing before multiplying keeps 3 * (PairCount / 4) within int32. For 1,048,576 pairs the
  // keys 262,145 to 786,432 are removed, 524,288 in all, which is half.
  W.lowKey = PairCount / 4 + 1;
  W.highKey = 3 * (PairCount / 4);
  return W;
}

AVLDupThingUnion Thing(int32_t Number) {
  AVLDupThingUnion Result = {};
  Result.int32Thing = Number;
  return Result;
}

// Ends the whole process. The worker prints its figures after the run has returned, so a failed
// run leaves standard output empty and the parent process counts it as failed.
[[noreturn]] void Fail(const char *What) {
  std::fprintf(stderr, "cursor_bench: %s\n", What);
  std::exit(1);
}

// ---- the contenders ----

class CursorContender {
 public:
  CursorContender() : tree_(AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "bench", 0)) {}
  ~CursorContender() { AVLDupFreeTree(tree_); }
  void Add(const Pair &P) {
    const AVLDupThingUnion K = Thing(P.first), V = Thing(P.second);
    if (!AVLDupAdd(tree_, &K, &V)) Fail("out of memory");
  }
  // Relies on a newly opened cursor standing before the first pair, so that the first move reaches
  // it. Every value is 1 in this workload, which makes the sum the number of pairs visited.
  int64_t Walk() {
    AVLDupCursorRecord Cursor;
    if (!AVLDupOpenCursor(tree_, &Cursor)) Fail("no cursor");
    int64_t Sum = 0;
    while (AVLDupMoveCursorToNext(&Cursor)) Sum += Cursor.valuePntr->int32Thing;
    AVLDupCloseCursor(&Cursor);
    return Sum;
  }
  int64_t LowerBounds(const std::vector<int32_t> &Keys) {
    AVLDupCursorRecord Cursor;
    if (!AVLDupOpenCursor(tree_, &Cursor)) Fail("no cursor");
    int64_t Sum = 0;
    for (int32_t Key : Keys) {
      const AVLDupThingUnion K = Thing(Key);
      // The null value makes this a bound on the key alone. A key past the last pair moves the
      // cursor nowhere and adds nothing to the sum.
      if (AVLDupMoveCursorToBound(&Cursor, &K, nullptr, AVLDUP_AT_OR_AFTER)) {
        Sum += Cursor.valuePntr->int32Thing;
      }
    }
    AVLDupCloseCursor(&Cursor);
    return Sum;
  }
  int64_t Count(int32_t Key) {
    const AVLDupThingUnion K = Thing(Key);
    uint32 Count = 0;
    // Both ends name the same key without a value, so the range takes in every pair of that key.
    if (!AVLDupCountRange(tree_, &K, nullptr, false, &K, nullptr, false, &Count)) Fail("no count");
    return Count;
  }
  int64_t Erase(int32_t Low, int32_t High) {
    const AVLDupThingUnion L = Thing(Low), H = Thing(High);
    uint32 Removed = 0;
    if (!AVLDupDeleteRange(tree_, &L, nullptr, false, &H, nullptr, false, &Removed))
      Fail("no delete");
    // Run uses this number both as the checksum and as the divisor for the time per pair.
    return Removed;
  }

 private:
  AVLDupTreePointer tree_;
};

class ReadViewContender {
 public:
  using IntTree = avldup::Tree<int32_t, int32_t>;
  void Add(const Pair &P) {
    if (!tree_.insert(P.first, P.second)) Fail("out of memory");
  }
  int64_t Walk() {
    int64_t Sum = 0;
    for (auto [Key, Value] : tree_.read()) Sum += Value;
    return Sum;
  }
  int64_t LowerBounds(const std::vector<int32_t> &Keys) {
    // One view serves all the lookups, so taking it is paid for once, and each iterator is
    // compared with the end of the view it came from.
    const IntTree::ReadView View = tree_.read();
    int64_t Sum = 0;
    for (int32_t Key : Keys) {
      const IntTree::iterator It = View.lower_bound(Key);
      if (It != View.end()) Sum += (*It).second;
    }
    return Sum;
  }
  int64_t Count(int32_t Key) { return static_cast<int64_t>(tree_.count(Key)); }
  int64_t Erase(int32_t Low, int32_t High) {
    return static_cast<int64_t>(
        tree_.erase(IntTree::Bound::AtKey(Low), IntTree::Bound::AtKey(High)));
  }

 private:
  IntTree tree_;
};

// std::set for walks and lower bounds; std::multiset, which finds a key
// alone through its transparent comparator, for count and erase.
struct KeyFirstLess {
  using is_transparent = void;
  bool operator()(const Pair &A, const Pair &B) const { return A < B; }
  // The mixed overloads look at the key alone, so (5, 1) to (5, 1000) are all equivalent to 5.
  // Pairs sort by key first, which keeps them in one contiguous run, as count, lower_bound and
  // upper_bound require.
  bool operator()(const Pair &A, int32_t B) const { return A.first < B; }
  bool operator()(int32_t A, const Pair &B) const { return A < B.first; }
};

class StdSetContender {
 public:
  void Add(const Pair &P) { set_.insert(P); }
  int64_t Walk() {
    int64_t Sum = 0;
    for (const Pair &P : set_) Sum += P.second;
    return Sum;
  }
  int64_t LowerBounds(const std::vector<int32_t> &Keys) {
    int64_t Sum = 0;
    for (int32_t Key : Keys) {
      // A std::set with the default comparator needs a whole pair to search for. The smallest
      // int32 as the value sorts before or level with every pair of the key, so looking up 7 finds
      // (7, 1).
      const auto It = set_.lower_bound(Pair(Key, INT32_MIN));
      if (It != set_.end()) Sum += It->second;
    }
    return Sum;
  }
  // Run is compiled for every contender with all its branches, so this method must exist although
  // RunCursorWorkload sends count and erase_half to StdMultisetContender. Fail does not return,
  // hence no return value.
  int64_t Count(int32_t) { Fail("std::set does not count keys"); }
  int64_t Erase(int32_t, int32_t) { Fail("std::set does not erase keys"); }

 private:
  std::set<Pair> set_;
};

class StdMultisetContender {
 public:
  void Add(const Pair &P) { multiset_.insert(P); }
  int64_t Walk() { Fail("std::multiset does not walk here"); }
  int64_t LowerBounds(const std::vector<int32_t> &) { Fail("std::multiset does not look up here"); }
  int64_t Count(int32_t Key) { return static_cast<int64_t>(multiset_.count(Key)); }
  int64_t Erase(int32_t Low, int32_t High) {
    const auto First = multiset_.lower_bound(Low), Last = multiset_.upper_bound(High);
    // Counted before the erase, which invalidates First and does not report how many pairs went.
    // Both steps belong to the timed operation.
    const int64_t Removed = std::distance(First, Last);
    multiset_.erase(First, Last);
    return Removed;
  }

 private:
  std::multiset<Pair, KeyFirstLess> multiset_;
};

class BoostContender {
 public:
  // An intrusive set links nodes it does not own, so those still in it must be disposed of here.
  ~BoostContender() { set_.clear_and_dispose(Node::Dispose); }
  // The node is linked in by reference, not copied. It must stay alive until Erase or the
  // destructor hands it to Node::Dispose.
  void Add(const Pair &P) { set_.insert(*new Node(P)); }
  int64_t Walk() {
    int64_t Sum = 0;
    for (const Node &N : set_) Sum += N.pair.second;
    return Sum;
  }
  int64_t LowerBounds(const std::vector<int32_t> &Keys) {
    int64_t Sum = 0;
    for (int32_t Key : Keys) {
      const auto It = set_.lower_bound(Key, KeyLess());
      if (It != set_.end()) Sum += It->pair.second;
    }
    return Sum;
  }
  int64_t Count(int32_t Key) { return static_cast<int64_t>(set_.count(Key, KeyLess())); }
  int64_t Erase(int32_t Low, int32_t High) {
    const auto First = set_.lower_bound(Low, KeyLess()), Last = set_.upper_bound(High, KeyLess());
    const int64_t Removed = std::distance(First, Last);
    // Unlinks each node and passes it to Node::Dispose, so the timing includes freeing the nodes.
    set_.erase_and_dispose(First, Last, Node::Dispose);
    return Removed;
  }

 private:
  using Node = BoostAvlNode;
  using KeyLess = BoostAvlNode::Less;
  BoostAvlSet set_;
};

// ---- the timed runs ----

template <typename Operation>
double Nanoseconds(Operation &&Op) {
  const Clock::time_point Start = Clock::now();
  Op();
  return std::chrono::duration<double, std::nano>(Clock::now() - Start).count();
}

// F must arrive with a checksum of 0, because the count branch adds to it. A name other than the
// first three falls through to the erase, so the caller has to check it beforehand.
template <typename Contender>
void Run(const std::string &Name, const Workload &W, CursorFigures *F) {
  Contender *C = new Contender;
  for (const Pair &P : W.pairs) C->Add(P);
  if (Name == "walk") {
    F->nanosecondsPerOperation =
        Nanoseconds([&] { F->checksum = C->Walk(); }) / static_cast<double>(W.pairs.size());
  } else if (Name == "lower_bound") {
    F->nanosecondsPerOperation = Nanoseconds([&] { F->checksum = C->LowerBounds(W.keys); }) /
                                 static_cast<double>(W.keys.size());
  } else if (Name == "count") {
    F->nanosecondsPerOperation = Nanoseconds([&] {
                                   for (int i = 0; i < kCounts; i++)
                                     F->checksum += C->Count(W.countedKey);
                                 }) /
                                 kCounts;
  } else {
    F->nanosecondsPerOperation = Nanoseconds([&] { F->checksum = C->Erase(W.lowKey, W.highKey); });
    // A separate statement, because the number of pairs removed is known once Erase has run. The
    // lower limit of 1 avoids a division by zero when nothing was removed.
    F->nanosecondsPerOperation /= static_cast<double>(std::max<int64_t>(F->checksum, 1));
  }
  delete C;
}

}  // namespace

bool RunCursorWorkload(const std::string &WorkloadName, const std::string &Contender,
                       const std::string &Order, int32_t PairCount, CursorFigures *FiguresPntr) {
  if (std::find(kCursorWorkloads, kCursorWorkloads + kCursorWorkloadCount, WorkloadName) ==
      kCursorWorkloads + kCursorWorkloadCount) {
    return false;
  }
  const Workload W = MakeWorkload(WorkloadName, Order, PairCount);
  // KeysInOrder returns no keys for an unknown order, and that shows up here as a workload without
  // pairs.
  if (W.pairs.empty()) return false;
  // These two workloads search by key alone, so "std::set" then stands for the multiset contender.
  const bool ByKey = WorkloadName == "count" || WorkloadName == "erase_half";
  if (Contender == "cursor") {
    Run<CursorContender>(WorkloadName, W, FiguresPntr);
  } else if (Contender == "read view") {
    Run<ReadViewContender>(WorkloadName, W, FiguresPntr);
  } else if (Contender == "std::set" && ByKey) {
    Run<StdMultisetContender>(WorkloadName, W, FiguresPntr);
  } else if (Contender == "std::set") {
    Run<StdSetContender>(WorkloadName, W, FiguresPntr);
  } else if (Contender == "Boost avl") {
    Run<BoostContender>(WorkloadName, W, FiguresPntr);
  } else {
    return false;
  }
  return true;
}

}  // namespace bench
