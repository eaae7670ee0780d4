// What the benchmarks' drivers share: running this program again as a
// worker in a fresh process (so that no run inherits another's heap or
// caches), and the statistics of the runs' figures.
#ifndef BENCH_WORKER_RUNS_H
#define BENCH_WORKER_RUNS_H

#include <string>
#include <vector>

namespace bench {

// The path of the running program.
std::string OwnPath();

// Runs the program (this one when empty) with the worker arguments; returns
// its output lines, none when it failed.
std::vector<std::string> RunWorker(const std::string &Arguments,
                                   const std::string &Program = std::string());

double Median(std::vector<double> Values);

// The spread of the runs: the interquartile range (the middle half of the
// runs, by linear interpolation) in percent of the median.
double InterquartilePercent(std::vector<double> Values);

}  // namespace bench

#endif  // BENCH_WORKER_RUNS_H
