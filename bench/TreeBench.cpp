// The tree library's benchmark: the speed test's workload (1,048,576 pairs
// (key, 1) of int32 keys and values, added, walked, looked up exactly and
// deleted; descending keys as the program's speed test adds them, and the
// same keys shuffled) on AVLDupTree, std::set, Boost.Intrusive avl_multiset
// and abseil's btree_multiset (see Contenders.h), and readers at once on one
// tree against std::set behind a std::shared_mutex (see ReaderScaling.h).
//
// Every measurement runs in a fresh process (this program started again
// with a worker option), so no run inherits another's heap or caches; the
// runs of the contenders are interleaved, round after round, and the table
// shows the median of each figure, so that one noisy run does not decide,
// with its spread.
//
// With --installed-worker, the AVLDupTree runs of a second build of this
// program (bench/installed: linked with the installed shared library through
// its CMake package) join the rounds as one more contender, "AVLDupTree.so".
// With --baseline-worker, so do the AVLDupTree runs of any other build of
// this program (an older commit's, say), as "baseline": a change to the
// library is measured against the code before it in the same rounds.
//
//   tree_bench [--runs N] [--pairs N] [--no-readers] [--installed-worker PATH]
//              [--baseline-worker PATH]                the tables
//   tree_bench --phases CONTENDER ORDER [--pairs N]    one worker run
//   tree_bench --readers [--pairs N]                   one reader-scaling run
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/PhaseRun.h"
#include "bench/ReaderScaling.h"
#include "bench/WorkerRuns.h"

namespace {

using bench::InterquartilePercent;
using bench::kContenderCount;
using bench::kContenderNames;
using bench::kPhaseCount;
using bench::kPhaseNames;
using bench::Median;
using bench::RunFigures;
using bench::RunWorker;

const char *const kOrders[] = {"descending", "shuffled"};
constexpr int kOrderCount = 2;
constexpr int kReaderRuns = 3;

struct Options {
  int runs = 7;
  int32_t pairs = 1 << 20;
  bool readers = true;
  std::string installedWorker;  // a tree_bench_installed, or empty
  std::string baselineWorker;   // another build's tree_bench(_installed), or empty
  std::string workerContender, workerOrder;
  bool phasesWorker = false, readersWorker = false;
};

bool ParseOptions(int argc, char **argv, Options *O) {
  for (int i = 1; i < argc; i++) {
    const std::string Arg = argv[i];
    if (Arg == "--runs" && i + 1 < argc) {
      O->runs = std::atoi(argv[++i]);
    } else if (Arg == "--pairs" && i + 1 < argc) {
      O->pairs = std::atoi(argv[++i]);
    } else if (Arg == "--no-readers") {
      O->readers = false;
    } else if (Arg == "--installed-worker" && i + 1 < argc) {
      O->installedWorker = argv[++i];
    } else if (Arg == "--baseline-worker" && i + 1 < argc) {
      O->baselineWorker = argv[++i];
    } else if (Arg == "--phases" && i + 2 < argc) {
      O->phasesWorker = true;
      O->workerContender = argv[++i];
      O->workerOrder = argv[++i];
    } else if (Arg == "--readers") {
      O->readersWorker = true;
    } else {
      return false;
    }
  }
  return O->runs > 0 && O->pairs > 0;
}

// ---- workers: print their figures as one line of numbers per record ----

int PhasesWorker(const Options &O) {
  const std::vector<int32_t> Keys = bench::KeysInOrder(O.workerOrder, O.pairs);
  RunFigures F;
  if (Keys.empty() || !bench::RunContender(O.workerContender, Keys, &F)) {
    std::fprintf(stderr, "unknown contender or order\n");
    return 2;
  }
  for (int p = 0; p < kPhaseCount; p++) std::printf("%.3f ", F.nanosecondsPerOperation[p]);
  for (int p = 0; p < kPhaseCount; p++) std::printf("%lld ", static_cast<long long>(F.counts[p]));
  std::printf("%.3f\n", F.bytesPerPair);
  return 0;
}

int ReadersWorker(const Options &O) {
  for (const bench::ReaderScalingFigures &F :
       bench::MeasureReaderScaling(bench::KeysInOrder("shuffled", O.pairs))) {
    std::printf("%d %.0f %.0f %.3f %.3f %.3f %.3f\n", F.threads, F.libraryPairsPerSecond,
                F.setPairsPerSecond, F.libraryWriterWaitMedianMs, F.libraryWriterWaitLongestMs,
                F.setWriterWaitMedianMs, F.setWriterWaitLongestMs);
  }
  return 0;
}

// ---- the driver ----

// One column of the phase table: a contender of the in-process runs, run by
// a worker program (this one, or the installed-library build).
struct Column {
  std::string label;          // the table's heading
  std::string workerProgram;  // empty: this program
  std::string contender;      // the worker's contender name
};

// This program's contenders, then the installed library's AVLDupTree and the
// baseline build's when there are workers for them.
std::vector<Column> Columns(const Options &O) {
  std::vector<Column> Result;
  for (int i = 0; i < kContenderCount; i++) {
    Result.push_back({kContenderNames[i], "", kContenderNames[i]});
  }
  if (!O.installedWorker.empty()) {
    Result.push_back({"AVLDupTree.so", O.installedWorker, kContenderNames[0]});
  }
  if (!O.baselineWorker.empty()) {
    Result.push_back({"baseline", O.baselineWorker, kContenderNames[0]});
  }
  return Result;
}

// Figures of every run, by order and column label.
struct Samples {
  std::vector<double> ns[kPhaseCount], bytes;
  bool countsRight = true;
};

void CollectPhaseRuns(const Options &O, std::map<std::string, Samples> Results[kOrderCount]) {
  const std::vector<Column> All = Columns(O);
  const size_t Count = All.size();
  for (int Run = 0; Run < O.runs; Run++) {
    for (int Order = 0; Order < kOrderCount; Order++) {
      for (size_t i = 0; i < Count; i++) {
        // Each round starts with another contender.
        const Column &C = All[(i + static_cast<size_t>(Run)) % Count];
        std::fprintf(stderr, "\rrun %d/%d  %-10s %-14s", Run + 1, O.runs, kOrders[Order],
                     C.label.c_str());
        const std::vector<std::string> Lines =
            RunWorker(std::string("--phases '") + C.contender + "' " + kOrders[Order] +
                          " --pairs " + std::to_string(O.pairs),
                      C.workerProgram);
        Samples &S = Results[Order][C.label];
        double Ns[kPhaseCount], Bytes;
        long long Counts[kPhaseCount];
        if (Lines.size() != 1 ||
            std::sscanf(Lines[0].c_str(), "%lf %lf %lf %lf %lld %lld %lld %lld %lf", &Ns[0], &Ns[1],
                        &Ns[2], &Ns[3], &Counts[0], &Counts[1], &Counts[2], &Counts[3],
                        &Bytes) != 9) {
          S.countsRight = false;
          continue;
        }
        for (int p = 0; p < kPhaseCount; p++) {
          S.ns[p].push_back(Ns[p]);
          if (Counts[p] != O.pairs) S.countsRight = false;
        }
        S.bytes.push_back(Bytes);
      }
    }
  }
  std::fprintf(stderr, "\r%60s\r", "");
}

// The ratios the table shows: the first column's median over the second's.
struct RatioColumn {
  const char *heading, *over, *under;
};
constexpr RatioColumn kRatios[] = {
    {"AVL/set", "AVLDupTree", "std::set"},   {"AVL/Boost", "AVLDupTree", "Boost avl"},
    {"so/set", "AVLDupTree.so", "std::set"}, {"so/Boost", "AVLDupTree.so", "Boost avl"},
    {"Boost/set", "Boost avl", "std::set"},  {"btree/set", "abseil btree", "std::set"},
    {"AVL/base", "AVLDupTree", "baseline"},  {"so/base", "AVLDupTree.so", "baseline"},
};

void PrintPhaseTable(const Options &O, std::map<std::string, Samples> Results[kOrderCount]) {
  const std::vector<Column> All = Columns(O);
  std::printf("%d pairs (key, 1), int32 keys and values; AVLDupTree without a lock.\n", O.pairs);
  std::printf("Median of %d runs, each in a fresh process, contenders interleaved; after each\n",
              O.runs);
  std::printf("median its spread, the interquartile range of the runs in %% of the median.\n");
  std::printf("ns/op: nanoseconds per operation (walk: per pair visited); search: the\n");
  std::printf("AVLDupTree as the program searches, an inclusive [pair, pair] iteration;\n");
  std::printf("the others find().  AVLDupTree: the in-tree static library; AVLDupTree.so:\n");
  std::printf("the installed shared library through its CMake package.  Ratios: the first\n");
  std::printf("name's median over the second's.\n\n");
  std::printf("%-11s %-7s", "order", "phase");
  for (const Column &C : All) std::printf(" %17s", C.label.c_str());
  for (const RatioColumn &R : kRatios) {
    if (Results[0].count(R.over) && Results[0].count(R.under)) std::printf(" %9s", R.heading);
  }
  std::printf("\n");
  for (int Order = 0; Order < kOrderCount; Order++) {
    for (int p = 0; p < kPhaseCount; p++) {
      std::printf("%-11s %-7s", kOrders[Order], kPhaseNames[p]);
      for (const Column &C : All) {
        const std::vector<double> &Runs = Results[Order][C.label].ns[p];
        std::printf(" %10.1f %5.1f%%", Median(Runs), InterquartilePercent(Runs));
      }
      for (const RatioColumn &R : kRatios) {
        if (!Results[Order].count(R.over) || !Results[Order].count(R.under)) continue;
        std::printf(" %9.2f",
                    Median(Results[Order][R.over].ns[p]) / Median(Results[Order][R.under].ns[p]));
      }
      std::printf("\n");
    }
  }
  std::printf(
      "\nBytes per pair (heap in use with every pair added; malloc's overhead included):\n");
  for (int Order = 0; Order < kOrderCount; Order++) {
    std::printf("%-11s %-7s", kOrders[Order], "bytes");
    for (const Column &C : All) {
      std::printf(" %17.2f", Median(Results[Order][C.label].bytes));
    }
    std::printf("\n");
  }
  for (int Order = 0; Order < kOrderCount; Order++) {
    for (const Column &C : All) {
      if (!Results[Order][C.label].countsRight) {
        std::printf(
            "WARNING: %s (%s) failed a run or did not add, walk, find and delete every "
            "pair\n",
            C.label.c_str(), kOrders[Order]);
      }
    }
  }
}

void PrintReaderScaling(const Options &O) {
  // Per thread count, the samples of the six figures.
  std::map<int, std::vector<double>[6]> Samples;
  for (int Run = 0; Run < kReaderRuns; Run++) {
    std::fprintf(stderr, "\rreaders run %d/%d", Run + 1, kReaderRuns);
    for (const std::string &Line : RunWorker("--readers --pairs " + std::to_string(O.pairs))) {
      int Threads;
      double V[6];
      if (std::sscanf(Line.c_str(), "%d %lf %lf %lf %lf %lf %lf", &Threads, &V[0], &V[1], &V[2],
                      &V[3], &V[4], &V[5]) != 7) {
        continue;
      }
      for (int f = 0; f < 6; f++) Samples[Threads][f].push_back(V[f]);
    }
  }
  std::fprintf(stderr, "\r%40s\r", "");
  std::printf("\nReaders at once: T threads walk the whole tree over and over; AVLDupTree made\n");
  std::printf("with T reader units, std::set behind a std::shared_mutex.  Median of %d runs.\n",
              kReaderRuns);
  std::printf("Writer's wait: an add while the readers walk (median / longest, ms).\n\n");
  std::printf("%7s %16s %16s %7s   %22s %22s\n", "threads", "AVLDupTree pairs/s",
              "std::set pairs/s", "ratio", "AVLDupTree writer ms", "std::set writer ms");
  for (auto &[Threads, V] : Samples) {
    const double Library = Median(V[0]), Set = Median(V[1]);
    std::printf("%7d %16.3g %16.3g %7.2f   %10.2f / %9.2f %10.2f / %9.2f\n", Threads, Library, Set,
                Library / Set, Median(V[2]), Median(V[3]), Median(V[4]), Median(V[5]));
  }
}

}  // namespace

int main(int argc, char **argv) {
  Options O;
  if (!ParseOptions(argc, argv, &O)) {
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--pairs N] [--no-readers] [--installed-worker PATH]\n"
                 "          [--baseline-worker PATH]\n"
                 "       %s --phases CONTENDER ORDER [--pairs N]\n"
                 "       %s --readers [--pairs N]\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  if (O.phasesWorker) return PhasesWorker(O);
  if (O.readersWorker) return ReadersWorker(O);

  std::map<std::string, Samples> Results[kOrderCount];
  CollectPhaseRuns(O, Results);
  PrintPhaseTable(O, Results);
  if (O.readers) PrintReaderScaling(O);
  return 0;
}
