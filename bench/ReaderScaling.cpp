/*
 * Measures how many pairs per second several threads can walk at once, and how long a writer waits
 * while they do, for the library's tree and for a std::set behind a std::shared_mutex. Each
 * container is wrapped in a Subject, so the same code measures both. RunReaders starts the
 * readers, runs a callback on the calling thread, then sets the stop flag and joins them.
 * PairsPerSecond passes a callback that sleeps, WriterWait one that runs a writer thread.
 */
#include "bench/ReaderScaling.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <thread>
#include <utility>

#include "library/AVLDupTree.h"

namespace bench {

const int kReaderThreadCounts[4] = {1, 2, 4, 8};

namespace {

using Clock = std::chrono::steady_clock;
using Pair = std::pair<int32_t, int32_t>;

constexpr auto kThroughputRun = std::chrono::milliseconds(600);
// Limits the wait for a writer that the readers keep out; after this they are stopped whether or
// not all writes are done.
constexpr auto kLongestReaderRun = std::chrono::milliseconds(2500);
constexpr auto kPauseBetweenWrites = std::chrono::milliseconds(5);
constexpr int kWrites = 15;
// A walk looks at the stop flag once per this many pairs.
constexpr int64_t kStopCheckInterval = 4096;

double Milliseconds(Clock::duration Duration) {
  return std::chrono::duration<double, std::milli>(Duration).count();
}

// What one container offers the measurement: one full walk that counts its
// pairs into *PairsPntr and ends early once *StopPntr is set, and one write.
struct Subject {
  std::function<void(const std::atomic<bool> *StopPntr, int64_t *PairsPntr)> walk;
  std::function<void(int32_t Key)> write;
};

// Runs Threads readers walking until Stop is set; returns the pairs walked.
int64_t RunReaders(const Subject &S, int Threads, std::atomic<bool> *Stop,
                   const std::function<void()> &WhileReading) {
  // Sixteen int64 values put the readers' counters 128 bytes apart.
  std::vector<int64_t> Pairs(static_cast<size_t>(Threads) * 16, 0);  // apart, no false sharing
  std::vector<std::thread> Readers;
  for (int t = 0; t < Threads; t++) {
    Readers.emplace_back([&S, Stop, &Pairs, t] {
      // Each reader adds to its own slot, and the slots are summed after the joins, so the
      // counters need no atomics.
      int64_t *Mine = &Pairs[static_cast<size_t>(t) * 16];
      while (!Stop->load(std::memory_order_relaxed)) S.walk(Stop, Mine);
    });
  }
  WhileReading();
  // Needed for PairsPerSecond, whose callback just sleeps. WriterWait has already set the flag by
  // then, and setting it again changes nothing.
  Stop->store(true);
  for (std::thread &Reader : Readers) Reader.join();
  int64_t Total = 0;
  for (int t = 0; t < Threads; t++) Total += Pairs[static_cast<size_t>(t) * 16];
  return Total;
}

double PairsPerSecond(const Subject &S, int Threads) {
  std::atomic<bool> Stop{false};
  const auto Start = Clock::now();
  const int64_t Pairs =
      RunReaders(S, Threads, &Stop, [] { std::this_thread::sleep_for(kThroughputRun); });
  // The clock is read after the readers have joined, so the pairs they walk while stopping are
  // matched by the time they took.
  return static_cast<double>(Pairs) / std::chrono::duration<double>(Clock::now() - Start).count();
}

// Median and longest wait of kWrites writes made while Threads readers walk.
std::pair<double, double> WriterWait(const Subject &S, int Threads, int32_t FirstKey) {
  std::atomic<bool> Stop{false};
  std::vector<double> Waits;  // the writer's own; read once it has ended
  std::atomic<int> WritesDone{0};
  RunReaders(S, Threads, &Stop, [&] {
    const auto Deadline = Clock::now() + kLongestReaderRun;
    std::thread Writer([&] {
      // The deadline is checked before a write starts. One that is already waiting is finished and
      // its full wait recorded.
      for (int i = 0; i < kWrites && Clock::now() < Deadline; i++) {
        std::this_thread::sleep_for(kPauseBetweenWrites);
        const auto Start = Clock::now();
        // The keys run downwards, -1 to -15 in the first round, so each write adds a new pair
        // rather than meeting an existing one.
        S.write(FirstKey - i);
        Waits.push_back(Milliseconds(Clock::now() - Start));
        WritesDone++;
      }
    });
    // A writer that cannot get in is let in when the readers stop.
    while (WritesDone.load() < kWrites && Clock::now() < Deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Must come before the join: the writer may be blocked by readers that go on walking until
    // this flag is set.
    Stop.store(true);
    Writer.join();
  });
  std::sort(Waits.begin(), Waits.end());
  if (Waits.empty()) return {0, 0};
  // With all 15 waits this is the eighth smallest, index 7. With an even number it is the upper of
  // the two middle ones.
  return {Waits[Waits.size() / 2], Waits.back()};
}

struct WalkState {
  const std::atomic<bool> *stop;
  int64_t *pairs;
};

bool CountPair(AVLDupThingConstPointer, AVLDupThingConstPointer, void *Data) {
  WalkState *State = static_cast<WalkState *>(Data);
  // Returning false ends the iteration. The count carries on from walk to walk, so the flag is
  // read at pairs 4096, 8192 and so on in total, and the pair that stops the walk is still
  // counted.
  return ++*State->pairs % kStopCheckInterval != 0 || !State->stop->load(std::memory_order_relaxed);
}

}  // namespace

std::vector<ReaderScalingFigures> MeasureReaderScaling(const std::vector<int32_t> &Keys) {
  std::vector<ReaderScalingFigures> Results;
  int32_t NextWriteKey = -1;  // below every stored key
  for (int Threads : kReaderThreadCounts) {
    ReaderScalingFigures Figures;
    Figures.threads = Threads;

    // The tree is given the number of readers when it is created, so each thread count gets a new
    // one.
    AVLDupTreePointer Tree =
        AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "readers", static_cast<uint32>(Threads));
    AVLDupThingUnion Value = {};
    Value.int32Thing = 1;
    for (int32_t K : Keys) {
      AVLDupThingUnion Key = {};
      Key.int32Thing = K;
      AVLDupAdd(Tree, &Key, &Value);
    }
    Subject Library;
    Library.walk = [Tree](const std::atomic<bool> *Stop, int64_t *Pairs) {
      WalkState State{Stop, Pairs};
      // Null bounds on both sides make the iteration cover the whole tree.
      AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false, CountPair, &State);
    };
    Library.write = [Tree, Value](int32_t K) {
      AVLDupThingUnion Key = {};
      Key.int32Thing = K;
      AVLDupAdd(Tree, &Key, &Value);
    };

    std::set<Pair> Set;
    std::shared_mutex SetMutex;
    for (int32_t K : Keys) Set.insert(Pair(K, 1));
    Subject Standard;
    Standard.walk = [&Set, &SetMutex](const std::atomic<bool> *Stop, int64_t *Pairs) {
      // Held for the entire walk, so a write has to wait until every reader inside has finished
      // its walk or seen the stop flag.
      std::shared_lock<std::shared_mutex> Lock(SetMutex);
      for (auto It = Set.begin(); It != Set.end(); ++It) {
        if (++*Pairs % kStopCheckInterval == 0 && Stop->load(std::memory_order_relaxed)) break;
      }
    };
    Standard.write = [&Set, &SetMutex](int32_t K) {
      std::unique_lock<std::shared_mutex> Lock(SetMutex);
      Set.insert(Pair(K, 1));
    };

    // Throughput is measured before any writes, so both containers hold just the given keys at
    // that point.
    Figures.libraryPairsPerSecond = PairsPerSecond(Library, Threads);
    Figures.setPairsPerSecond = PairsPerSecond(Standard, Threads);
    std::tie(Figures.libraryWriterWaitMedianMs, Figures.libraryWriterWaitLongestMs) =
        WriterWait(Library, Threads, NextWriteKey);
    std::tie(Figures.setWriterWaitMedianMs, Figures.setWriterWaitLongestMs) =
        WriterWait(Standard, Threads, NextWriteKey);
    NextWriteKey -= kWrites;
    // No thread uses the tree any more, since RunReaders and WriterWait join all their threads
    // before returning.
    AVLDupFreeTree(Tree);
    Results.push_back(Figures);
  }
  return Results;
}

}  // namespace bench
