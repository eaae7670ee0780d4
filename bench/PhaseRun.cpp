/*
 * Takes one container through adding, walking, searching and deleting the same keys, and records
 * time, success count and heap use. RunContender maps the name to a class and Run carries out the
 * phases. Their order matters: the heap is measured while the container is full, and the deletion
 * comes last because the walk and the search need the pairs.
 */
#include "bench/PhaseRun.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>

#include "bench/Contenders.h"

namespace bench {

// Indexed by Phase, so the order must match that enum.
const char *const kPhaseNames[kPhaseCount] = {"add", "walk", "search", "delete"};
const char *const kContenderNames[] = {LibraryContender::kName, StdSetContender::kName,
                                       BoostContender::kName, AbseilContender::kName};
const int kContenderCount = sizeof(kContenderNames) / sizeof(kContenderNames[0]);

namespace {

using Clock = std::chrono::steady_clock;

size_t HeapInUse() {
  return mallinfo2().uordblks;
}

// Times Operation(key) over every key; returns how many succeeded.
template <typename Operation>
int64_t TimeEachKey(const std::vector<int32_t> &Keys, Operation &&Op, double *NanosecondsPntr) {
  int64_t Succeeded = 0;
  const auto Start = Clock::now();
  // Op returns whether it succeeded, so a failed key lowers the count without stopping the phase.
  for (int32_t Key : Keys) Succeeded += Op(Key) ? 1 : 0;
  const auto End = Clock::now();
  *NanosecondsPntr = std::chrono::duration<double, std::nano>(End - Start).count() /
                     static_cast<double>(Keys.size());
  return Succeeded;
}

template <typename Contender>
void Run(const std::vector<int32_t> &Keys, RunFigures *Figures) {
  // Read before the container is created, so that its own object counts towards the bytes per pair
  // as well as its nodes.
  const size_t HeapBefore = HeapInUse();
  Contender *C = new Contender;
  Figures->counts[kAdd] = TimeEachKey(
      Keys, [C](int32_t Key) { return C->Add(Key); }, &Figures->nanosecondsPerOperation[kAdd]);
  Figures->bytesPerPair =
      static_cast<double>(HeapInUse() - HeapBefore) / static_cast<double>(Keys.size());

  int64_t Checksum = 0;
  const auto Start = Clock::now();
  Figures->counts[kWalk] = C->Walk(&Checksum);
  const auto End = Clock::now();
  Figures->nanosecondsPerOperation[kWalk] =
      std::chrono::duration<double, std::nano>(End - Start).count() /
      static_cast<double>(Keys.size());
  // Every pair carries kValue, so the sum must be the count times kValue. A mismatch replaces the
  // count with -1, which marks the walk as wrong to whoever compares the counts.
  if (Checksum != Figures->counts[kWalk] * kValue) Figures->counts[kWalk] = -1;

  Figures->counts[kSearch] = TimeEachKey(
      Keys, [C](int32_t Key) { return C->Find(Key); }, &Figures->nanosecondsPerOperation[kSearch]);
  Figures->counts[kDelete] = TimeEachKey(
      Keys, [C](int32_t Key) { return C->Remove(Key); },
      &Figures->nanosecondsPerOperation[kDelete]);
  // Outside all timings; pairs that Remove left behind do not affect the figures.
  delete C;
}

}  // namespace

bool RunContender(const std::string &ContenderName, const std::vector<int32_t> &Keys,
                  RunFigures *FiguresPntr) {
  if (ContenderName == LibraryContender::kName) {
    Run<LibraryContender>(Keys, FiguresPntr);
  } else if (ContenderName == StdSetContender::kName) {
    Run<StdSetContender>(Keys, FiguresPntr);
  } else if (ContenderName == BoostContender::kName) {
    Run<BoostContender>(Keys, FiguresPntr);
  } else if (ContenderName == AbseilContender::kName) {
    Run<AbseilContender>(Keys, FiguresPntr);
  } else {
    return false;
  }
  return true;
}

}  // namespace bench
