// The benchmark of moving through the pairs (CursorWorkloads.h): a walk of
// the whole tree with a cursor and with range-for over the C++ read view,
// lower bounds, counts of one key's pairs and the removal of half the tree,
// against std::set (std::multiset for count and removal) and Boost's
// avl_multiset.
//
// Every measurement runs in a fresh process (this program started again
// with --worker), the contenders interleaved round after round, each round
// starting with another one; the table shows the median of each figure with
// its spread, and the ratios of the library's medians to the others'.  Run
// it from a Release build linked with the shared library as users link it
// (scripts/bench-cursor.sh builds it through the installed package).
//
//   cursor_bench [--runs N] [--pairs N]                  the table
//   cursor_bench --worker WORKLOAD CONTENDER ORDER [--pairs N]   one run
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/CursorWorkloads.h"
#include "bench/WorkerRuns.h"

namespace {

using bench::kCursorContenderCount;
using bench::kCursorContenders;
using bench::kCursorWorkloadCount;
using bench::kCursorWorkloads;

const char *const kOrders[] = {"descending", "shuffled"};
constexpr int kOrderCount = 2;

struct Options {
  int runs = 9;
  int32_t pairs = 1 << 20;
  bool worker = false;
  std::string workload, contender, order;
};

bool ParseOptions(int argc, char **argv, Options *O) {
  for (int i = 1; i < argc; i++) {
    const std::string Arg = argv[i];
    if (Arg == "--runs" && i + 1 < argc) {
      O->runs = std::atoi(argv[++i]);
    } else if (Arg == "--pairs" && i + 1 < argc) {
      O->pairs = std::atoi(argv[++i]);
    } else if (Arg == "--worker" && i + 3 < argc) {
      O->worker = true;
      O->workload = argv[++i];
      O->contender = argv[++i];
      O->order = argv[++i];
    } else {
      return false;
    }
  }
  // Counting needs the key of 1,000 pairs; halving, pairs to halve.
  return O->runs > 0 && O->pairs >= 4096;
}

int Worker(const Options &O) {
  bench::CursorFigures F;
  if (!bench::RunCursorWorkload(O.workload, O.contender, O.order, O.pairs, &F)) {
    std::fprintf(stderr, "unknown workload, contender or order\n");
    return 2;
  }
  std::printf("%.3f %lld\n", F.nanosecondsPerOperation, static_cast<long long>(F.checksum));
  return 0;
}

// The runs of one workload and order, by contender.
struct Samples {
  std::map<std::string, std::vector<double>> nanoseconds;
  std::map<std::string, long long> checksums;
  bool checksumsAgree = true, runsSucceeded = true;
};

void CollectRuns(const Options &O, std::map<std::string, Samples> *ResultsPntr) {
  for (int Run = 0; Run < O.runs; Run++) {
    for (int W = 0; W < kCursorWorkloadCount; W++) {
      for (int Order = 0; Order < kOrderCount; Order++) {
        Samples &S = (*ResultsPntr)[std::string(kCursorWorkloads[W]) + " " + kOrders[Order]];
        for (int i = 0; i < kCursorContenderCount; i++) {
          const char *Contender = kCursorContenders[(i + Run) % kCursorContenderCount];
          std::fprintf(stderr, "\rrun %d/%d  %-12s %-11s %-10s", Run + 1, O.runs,
                       kCursorWorkloads[W], kOrders[Order], Contender);
          const std::vector<std::string> Lines =
              bench::RunWorker(std::string("--worker ") + kCursorWorkloads[W] + " '" + Contender +
                               "' " + kOrders[Order] + " --pairs " + std::to_string(O.pairs));
          double Nanoseconds = 0;
          long long Checksum = 0;
          if (Lines.size() != 1 ||
              std::sscanf(Lines[0].c_str(), "%lf %lld", &Nanoseconds, &Checksum) != 2) {
            S.runsSucceeded = false;
            continue;
          }
          S.nanoseconds[Contender].push_back(Nanoseconds);
          if (S.checksums.count("") == 0) S.checksums[""] = Checksum;
          if (S.checksums[""] != Checksum) S.checksumsAgree = false;
        }
      }
    }
  }
  std::fprintf(stderr, "\r%60s\r", "");
}

void PrintTable(const Options &O, std::map<std::string, Samples> &Results) {
  std::printf("%d pairs of int32 keys and values; the library's tree without a lock, shared\n",
              O.pairs);
  std::printf("library.  Median of %d runs, each in a fresh process, contenders interleaved;\n",
              O.runs);
  std::printf("after each median its spread, the interquartile range in %% of the median.\n");
  std::printf("ns per pair (walk, erase_half), per lookup (lower_bound), per count of 1,000\n");
  std::printf("pairs of one key (count).  std::set: std::multiset for count and erase_half.\n");
  std::printf("Ratios: the library's median over the other's.\n\n");
  std::printf("%-23s", "workload");
  for (int i = 0; i < kCursorContenderCount; i++) std::printf(" %16s", kCursorContenders[i]);
  std::printf(" %10s %10s %10s %10s\n", "cursor/set", "view/set", "cursor/Bst", "view/Bst");
  for (int W = 0; W < kCursorWorkloadCount; W++) {
    for (int Order = 0; Order < kOrderCount; Order++) {
      const std::string Row = std::string(kCursorWorkloads[W]) + " " + kOrders[Order];
      Samples &S = Results[Row];
      std::printf("%-23s", Row.c_str());
      std::map<std::string, double> Medians;
      for (int i = 0; i < kCursorContenderCount; i++) {
        const std::vector<double> &Runs = S.nanoseconds[kCursorContenders[i]];
        Medians[kCursorContenders[i]] = bench::Median(Runs);
        std::printf(" %9.1f %5.1f%%", bench::Median(Runs), bench::InterquartilePercent(Runs));
      }
      for (const char *Library : {"cursor", "read view"}) {
        std::printf(" %10.2f", Medians[Library] / Medians["std::set"]);
      }
      for (const char *Library : {"cursor", "read view"}) {
        std::printf(" %10.2f", Medians[Library] / Medians["Boost avl"]);
      }
      std::printf("\n");
      if (!S.runsSucceeded) std::printf("WARNING: a run of %s failed\n", Row.c_str());
      if (!S.checksumsAgree) std::printf("WARNING: the contenders disagree on %s\n", Row.c_str());
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  Options O;
  if (!ParseOptions(argc, argv, &O)) {
    std::fprintf(stderr,
                 "usage: %s [--runs N] [--pairs N]\n"
                 "       %s --worker WORKLOAD CONTENDER ORDER [--pairs N]\n",
                 argv[0], argv[0]);
    return 2;
  }
  if (O.worker) return Worker(O);
  std::map<std::string, Samples> Results;
  CollectRuns(O, &Results);
  PrintTable(O, Results);
  return 0;
}
