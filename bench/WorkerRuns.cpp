/*
 * Runs a program through the shell and collects its output lines, and reduces figures to a median
 * and a relative spread; no state is kept between calls.
 */
#include "bench/WorkerRuns.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace bench {

std::string OwnPath() {
  char Path[4096];
  // readlink() writes no terminating zero, so one byte is held back for it.
  const ssize_t Length = readlink("/proc/self/exe", Path, sizeof(Path) - 1);
  if (Length <= 0) return "bench";
  Path[Length] = '\0';
  return Path;
}

std::vector<std::string> RunWorker(const std::string &Arguments, const std::string &Program) {
  std::string Command = "'";
  Command += Program.empty() ? OwnPath() : Program;
  Command += "' ";
  // Left unquoted so that the shell splits it into separate arguments.
  Command += Arguments;
  std::vector<std::string> Lines;
  FILE *Pipe = popen(Command.c_str(), "r");
  if (Pipe == nullptr) return Lines;
  char Line[1024];
  while (std::fgets(Line, sizeof(Line), Pipe) != nullptr) Lines.emplace_back(Line);
  // A nonzero exit status also discards the lines already read, so a failed run yields no partial
  // figures.
  if (pclose(Pipe) != 0) Lines.clear();
  return Lines;
}

double Median(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  const size_t Middle = Values.size() / 2;
  return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

double InterquartilePercent(std::vector<double> Values) {
  if (Values.size() < 2) return 0;
  std::sort(Values.begin(), Values.end());
  const auto Quantile = [&Values](double Q) {
    // Four values at Q = 0.25 give place 0.75, three quarters of the way from the first to the
    // second.
    const double Place = Q * static_cast<double>(Values.size() - 1);
    const size_t Below = static_cast<size_t>(Place);
    const size_t Above = std::min(Below + 1, Values.size() - 1);
    return Values[Below] + (Values[Above] - Values[Below]) * (Place - static_cast<double>(Below));
  };
  const double MedianValue = Median(Values);
  return MedianValue > 0 ? 100 * (Quantile(0.75) - Quantile(0.25)) / MedianValue : 0;
}

}  // namespace bench
