// The speed test's workload on the tree library and on
// std::set<std::pair<int32_t, int32_t>>, side by side in one process.
//
// 1,048,576 pairs (i, 1): added, walked once in full, looked up one by one as
// an exact search (for the library an inclusive [pair, pair] iteration, for
// std::set the equal range of the pair), and deleted.  Each phase runs twice:
// with the keys in descending order (i from 1,048,576 down to 1, as the
// program's speed test does) and in one fixed shuffled order (fixed seed).
// Printed per phase: nanoseconds per operation for both and the ratio
// library / std::set.  The walk's figure is per pair visited.
//
// Memory: bytes per pair are the growth of the heap in use while the pairs
// are added, read from glibc's mallinfo2() (uordblks: the bytes of every
// allocated chunk, malloc's own chunk header included), divided by the
// number of pairs.  The same method is used for both containers, so the
// figures compare what each one really costs the heap.  For std::set a
// counting allocator also reports the bytes it requested, without malloc's
// overhead.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "library/AVLDupTree.h"

namespace {

constexpr int32_t kPairs = 1 << 20;
constexpr unsigned kShuffleSeed = 20260101;

size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// std::allocator that counts the bytes it has requested and not yet freed.
size_t g_RequestedBytes = 0;
template <typename T>
struct CountingAllocator {
  using value_type = T;
  CountingAllocator() = default;
  template <typename U>
  CountingAllocator(const CountingAllocator<U> &) {}
  T *allocate(size_t Count) {
    g_RequestedBytes += Count * sizeof(T);
    return std::allocator<T>().allocate(Count);
  }
  void deallocate(T *Pointer, size_t Count) {
    g_RequestedBytes -= Count * sizeof(T);
    std::allocator<T>().deallocate(Pointer, Count);
  }
  template <typename U>
  bool operator==(const CountingAllocator<U> &) const {
    return true;
  }
};

using Pair = std::pair<int32_t, int32_t>;
using PairSet = std::set<Pair, std::less<Pair>, CountingAllocator<Pair>>;

using Clock = std::chrono::steady_clock;

double NanosecondsPer(Clock::time_point Start, Clock::time_point End, int64_t Operations) {
  return std::chrono::duration<double, std::nano>(End - Start).count() /
         static_cast<double>(Operations);
}

struct PhaseResult {
  double libraryNs = 0, setNs = 0;
  int64_t libraryCount = 0, setCount = 0;  // pairs seen or operations that succeeded
};

struct OrderResult {
  PhaseResult add, walk, search, remove;
  double libraryBytesPerPair = 0, setBytesPerPair = 0, setRequestedBytesPerPair = 0;
};

bool CountCallback(AVLDupThingConstPointer, AVLDupThingConstPointer, void *ExtraData) {
  ++*static_cast<int64_t *>(ExtraData);
  return true;
}

AVLDupThingUnion Int32Thing(int32_t Number) {
  AVLDupThingUnion Thing = {};
  Thing.int32Thing = Number;
  return Thing;
}

void RunLibrary(const std::vector<int32_t> &Keys, OrderResult *ResultPntr) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "Test Tree", 0);
  const AVLDupThingUnion Value = Int32Thing(1);
  const size_t HeapBefore = HeapInUse();

  auto Start = Clock::now();
  for (int32_t K : Keys) {
    AVLDupThingUnion Key = Int32Thing(K);
    ResultPntr->add.libraryCount += AVLDupAdd(Tree, &Key, &Value);
  }
  auto End = Clock::now();
  ResultPntr->add.libraryNs = NanosecondsPer(Start, End, kPairs);
  ResultPntr->libraryBytesPerPair =
      static_cast<double>(HeapInUse() - HeapBefore) / static_cast<double>(kPairs);

  Start = Clock::now();
  AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false, CountCallback,
                &ResultPntr->walk.libraryCount);
  End = Clock::now();
  ResultPntr->walk.libraryNs = NanosecondsPer(Start, End, kPairs);

  Start = Clock::now();
  for (int32_t K : Keys) {
    AVLDupThingUnion Key = Int32Thing(K);
    AVLDupIterate(Tree, &Key, &Value, true, &Key, &Value, true, CountCallback,
                  &ResultPntr->search.libraryCount);
  }
  End = Clock::now();
  ResultPntr->search.libraryNs = NanosecondsPer(Start, End, kPairs);

  Start = Clock::now();
  for (int32_t K : Keys) {
    AVLDupThingUnion Key = Int32Thing(K);
    ResultPntr->remove.libraryCount += AVLDupDelete(Tree, &Key, &Value);
  }
  End = Clock::now();
  ResultPntr->remove.libraryNs = NanosecondsPer(Start, End, kPairs);
  AVLDupFreeTree(Tree);
}

void RunSet(const std::vector<int32_t> &Keys, OrderResult *ResultPntr) {
  PairSet Set;
  const size_t HeapBefore = HeapInUse();
  const size_t RequestedBefore = g_RequestedBytes;

  auto Start = Clock::now();
  for (int32_t K : Keys) ResultPntr->add.setCount += Set.insert(Pair(K, 1)).second;
  auto End = Clock::now();
  ResultPntr->add.setNs = NanosecondsPer(Start, End, kPairs);
  ResultPntr->setBytesPerPair =
      static_cast<double>(HeapInUse() - HeapBefore) / static_cast<double>(kPairs);
  ResultPntr->setRequestedBytesPerPair =
      static_cast<double>(g_RequestedBytes - RequestedBefore) / static_cast<double>(kPairs);

  Start = Clock::now();
  for (const Pair &P : Set) ResultPntr->walk.setCount += P.second;
  End = Clock::now();
  ResultPntr->walk.setNs = NanosecondsPer(Start, End, kPairs);

  Start = Clock::now();
  for (int32_t K : Keys) {
    const Pair P(K, 1);
    for (auto It = Set.lower_bound(P), Last = Set.upper_bound(P); It != Last; ++It) {
      ResultPntr->search.setCount += It->second;
    }
  }
  End = Clock::now();
  ResultPntr->search.setNs = NanosecondsPer(Start, End, kPairs);

  Start = Clock::now();
  for (int32_t K : Keys) ResultPntr->remove.setCount += static_cast<int64_t>(Set.erase(Pair(K, 1)));
  End = Clock::now();
  ResultPntr->remove.setNs = NanosecondsPer(Start, End, kPairs);
}

void PrintPhase(const char *Order, const char *Phase, const PhaseResult &Result) {
  std::printf("%-11s %-8s %14.1f %14.1f %9.2f %10lld %10lld\n", Order, Phase, Result.libraryNs,
              Result.setNs, Result.libraryNs / Result.setNs,
              static_cast<long long>(Result.libraryCount), static_cast<long long>(Result.setCount));
}

}  // namespace

int main() {
  std::vector<int32_t> Descending(kPairs);
  std::iota(Descending.rbegin(), Descending.rend(), 1);  // kPairs down to 1
  std::vector<int32_t> Shuffled = Descending;
  std::shuffle(Shuffled.begin(), Shuffled.end(), std::mt19937(kShuffleSeed));

  std::printf("%d pairs (i, 1) with int32 keys and values; tree without a lock.\n", kPairs);
  std::printf(
      "ns/op: nanoseconds per operation (walk: per pair visited). ratio: AVLDupTree / "
      "std::set.\n");
  std::printf("counts: successful adds / pairs walked / pairs found / successful deletes.\n\n");
  std::printf("%-11s %-8s %14s %14s %9s %10s %10s\n", "order", "phase", "AVLDupTree ns",
              "std::set ns", "ratio", "tree count", "set count");

  const struct {
    const char *name;
    const std::vector<int32_t> *keys;
  } Orders[] = {{"descending", &Descending}, {"shuffled", &Shuffled}};
  OrderResult Results[2];
  for (int i = 0; i < 2; i++) {
    RunLibrary(*Orders[i].keys, &Results[i]);
    RunSet(*Orders[i].keys, &Results[i]);
    PrintPhase(Orders[i].name, "add", Results[i].add);
    PrintPhase(Orders[i].name, "walk", Results[i].walk);
    PrintPhase(Orders[i].name, "search", Results[i].search);
    PrintPhase(Orders[i].name, "delete", Results[i].remove);
  }

  std::printf(
      "\nBytes per pair (heap in use after adding, mallinfo2, malloc overhead included):\n");
  for (int i = 0; i < 2; i++) {
    std::printf("%-11s AVLDupTree %6.1f   std::set %6.1f (requested %5.1f)   ratio %5.2f\n",
                Orders[i].name, Results[i].libraryBytesPerPair, Results[i].setBytesPerPair,
                Results[i].setRequestedBytesPerPair,
                Results[i].libraryBytesPerPair / Results[i].setBytesPerPair);
  }
  return 0;
}
