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
// shows the median of each figure, so that one noisy run does not decide.
//
//   tree_bench [--runs N] [--pairs N] [--no-readers]   the tables
//   tree_bench --phases CONTENDER ORDER [--pairs N]    one worker run
//   tree_bench --readers [--pairs N]                   one reader-scaling run
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/PhaseRun.h"
#include "bench/ReaderScaling.h"

namespace {

using bench::kContenderCount;
using bench::kContenderNames;
using bench::kPhaseCount;
using bench::kPhaseNames;
using bench::RunFigures;

const char *const kOrders[] = {"descending", "shuffled"};
constexpr int kOrderCount = 2;
constexpr int kReaderRuns = 3;

struct Options {
  int runs = 7;
  int32_t pairs = 1 << 20;
  bool readers = true;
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

std::string OwnPath() {
  char Path[4096];
  const ssize_t Length = readlink("/proc/self/exe", Path, sizeof(Path) - 1);
  if (Length <= 0) return "tree_bench";
  Path[Length] = '\0';
  return Path;
}

// Runs this program with the worker arguments; returns its output lines.
std::vector<std::string> RunWorker(const std::string &Arguments) {
  std::string Command = "'";
  Command += OwnPath();
  Command += "' ";
  Command += Arguments;
  std::vector<std::string> Lines;
  FILE *Pipe = popen(Command.c_str(), "r");
  if (Pipe == nullptr) return Lines;
  char Line[1024];
  while (std::fgets(Line, sizeof(Line), Pipe) != nullptr) Lines.emplace_back(Line);
  if (pclose(Pipe) != 0) Lines.clear();
  return Lines;
}

double Median(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  const size_t Middle = Values.size() / 2;
  return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

// Figures of every run, by order and contender.
struct Samples {
  std::vector<double> ns[kPhaseCount], bytes;
  bool countsRight = true;
};

void CollectPhaseRuns(const Options &O, std::map<std::string, Samples> Results[kOrderCount]) {
  for (int Run = 0; Run < O.runs; Run++) {
    for (int Order = 0; Order < kOrderCount; Order++) {
      for (int i = 0; i < kContenderCount; i++) {
        // Each round starts with another contender.
        const char *Name = kContenderNames[(i + Run) % kContenderCount];
        std::fprintf(stderr, "\rrun %d/%d  %-10s %-12s", Run + 1, O.runs, kOrders[Order], Name);
        const std::vector<std::string> Lines =
            RunWorker(std::string("--phases '") + Name + "' " + kOrders[Order] + " --pairs " +
                      std::to_string(O.pairs));
        Samples &S = Results[Order][Name];
        double Ns[kPhaseCount], Bytes;
        long long Counts[kPhaseCount];
        if (Lines.size() != 1 ||
            std::sscanf(Lines[0].c_str(), "%lf %lf %lf %lf %lld %lld %lld %lld %lf", &Ns[0],
                        &Ns[1], &Ns[2], &Ns[3], &Counts[0], &Counts[1], &Counts[2], &Counts[3],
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

void PrintPhaseTable(const Options &O, std::map<std::string, Samples> Results[kOrderCount]) {
  std::printf("%d pairs (key, 1), int32 keys and values; AVLDupTree without a lock.\n", O.pairs);
  std::printf("Median of %d runs, each in a fresh process, contenders interleaved.\n", O.runs);
  std::printf("ns/op: nanoseconds per operation (walk: per pair visited); search: the\n");
  std::printf("AVLDupTree as the program searches, an inclusive [pair, pair] iteration;\n");
  std::printf("the others find().  Ratios: the first name's time over the second's.\n\n");
  std::printf("%-11s %-7s", "order", "phase");
  for (int i = 0; i < kContenderCount; i++) std::printf(" %13s", kContenderNames[i]);
  std::printf(" %9s %9s %9s %9s\n", "AVL/set", "AVL/Boost", "Boost/set", "btree/set");
  for (int Order = 0; Order < kOrderCount; Order++) {
    for (int p = 0; p < kPhaseCount; p++) {
      double Ns[8];
      std::printf("%-11s %-7s", kOrders[Order], kPhaseNames[p]);
      for (int i = 0; i < kContenderCount; i++) {
        Ns[i] = Median(Results[Order][kContenderNames[i]].ns[p]);
        std::printf(" %13.1f", Ns[i]);
      }
      std::printf(" %9.2f %9.2f %9.2f %9.2f\n", Ns[0] / Ns[1], Ns[0] / Ns[2], Ns[2] / Ns[1],
                  Ns[3] / Ns[1]);
    }
  }
  std::printf("\nBytes per pair (heap in use with every pair added; malloc's overhead included):\n");
  for (int Order = 0; Order < kOrderCount; Order++) {
    std::printf("%-11s %-7s", kOrders[Order], "bytes");
    for (int i = 0; i < kContenderCount; i++) {
      std::printf(" %13.2f", Median(Results[Order][kContenderNames[i]].bytes));
    }
    std::printf("\n");
  }
  for (int Order = 0; Order < kOrderCount; Order++) {
    for (int i = 0; i < kContenderCount; i++) {
      if (!Results[Order][kContenderNames[i]].countsRight) {
        std::printf("WARNING: %s (%s) failed a run or did not add, walk, find and delete every "
                    "pair\n",
                    kContenderNames[i], kOrders[Order]);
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
    std::printf("%7d %16.3g %16.3g %7.2f   %10.2f / %9.2f %10.2f / %9.2f\n", Threads, Library,
                Set, Library / Set, Median(V[2]), Median(V[3]), Median(V[4]), Median(V[5]));
  }
}

}  // namespace

int main(int argc, char **argv) {
  Options O;
  if (!ParseOptions(argc, argv, &O)) {
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--pairs N] [--no-readers]\n"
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
