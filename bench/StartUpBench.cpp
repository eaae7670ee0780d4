// The address space Main's start-up takes, against what its start-up check
// reserves: the real program on a private Xvfb server, read from
// /proc/PID/status once its window shows. Not a test; it prints figures.
//
//   start_up_bench [RUNS]
//
// What Main has mapped when its check runs is learnt from the check itself:
// the smallest address-space limit (RLIMIT_AS, to the mebibyte) under which
// Main is not refused for want of address space, less the reservation.
// glibc keeps the stacks of ended threads for the next ones, so what is
// mapped once the window shows holds the most the threads took at once.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "application/StartUpMemory.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace {

using namespace std::chrono_literals;

constexpr const char *kWindowClass = "application/x-vnd.torvelin.AVLTest";
constexpr double kMebibyte = 1024.0 * 1024.0;

// Fields of /proc/PID/status, in bytes (or a plain count).
struct ProcessStatus {
  double vmSize = 0, vmPeak = 0;
  int threads = 0;
};

ProcessStatus ReadStatus(pid_t pid) {
  ProcessStatus status;
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name;
    double value = 0;
    fields >> name >> value;
    if (name == "VmSize:") status.vmSize = value * 1024;
    if (name == "VmPeak:") status.vmPeak = value * 1024;
    if (name == "Threads:") status.threads = int(value);
  }
  return status;
}

std::string ReadFile(const std::string &path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct StartUp {
  bool shown = false;    // its window showed
  ProcessStatus status;  // read once the window showed
  std::string written;   // its standard output and error
};

// Runs Main (under an address-space limit of `limit` bytes, 0: none) until
// its window shows, reads its status, and closes the window.
StartUp Start(long long limit) {
  const std::string log = std::string(DISPLAY_TEST_ARTEFACTS) + "/start-up-bench.log";
  std::vector<std::string> command = {MAIN_PROGRAM};
  if (limit > 0) command = {"prlimit", "--as=" + std::to_string(limit), MAIN_PROGRAM};
  display_test::ChildProcess program;
  StartUp result;
  if (!program.StartCommand(command, log)) return result;
  display_test::ProcessEnd end;
  const std::string window = display_test::WaitForWindowOrEnd(program, kWindowClass, &end, 30s);
  if (!window.empty()) {
    std::this_thread::sleep_for(1s);  // the first frames are drawn
    result.shown = true;
    result.status = ReadStatus(program.Pid());
    display_test::RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window + " 2>/dev/null");
    program.WaitForEnd(30s);
  }
  result.written = ReadFile(log);
  return result;
}

bool RefusedForAddressSpace(const StartUp &run) {
  return run.written.find("too little address space") != std::string::npos ||
         run.written.find("error while loading shared libraries") != std::string::npos;
}

// The smallest limit, in whole mebibytes, under which `passes` holds,
// given that it fails at `low` and holds at `high`.
int SmallestLimit(int low, int high, bool (*passes)(const StartUp &)) {
  while (high - low > 1) {
    const int middle = (low + high) / 2;
    if (passes(Start(middle * 1024LL * 1024))) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return high;
}

void Row(const std::string &label, double bytes) {
  std::printf("  %-58s %7.1f\n", label.c_str(), bytes / kMebibyte);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  display_test::XvfbServer server;
  std::string error;
  if (!server.Start(&error)) {
    std::fprintf(stderr, "start_up_bench: %s\n", error.c_str());
    return 1;
  }
  setenv("DISPLAY", server.DisplayName().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");

  std::vector<double> sizes, peaks;
  int threads = 0;
  for (int i = 0; i < runs; ++i) {
    const StartUp run = Start(0);
    if (!run.shown) {
      std::fprintf(stderr, "start_up_bench: Main showed no window: %s\n", run.written.c_str());
      return 1;
    }
    sizes.push_back(run.status.vmSize);
    peaks.push_back(run.status.vmPeak);
    threads = std::max(threads, run.status.threads);
  }
  const double reserved = double(StartUpAddressSpace());
  const int accepted =
      SmallestLimit(16, 4096, [](const StartUp &run) { return !RefusedForAddressSpace(run); });
  const int started = SmallestLimit(16, 4096, [](const StartUp &run) { return run.shown; });
  const double atCheck = accepted * kMebibyte - reserved;
  const double atFrame = Median(sizes);

  std::printf("Main's start-up, in MiB (the median of %d starts where there are several)\n", runs);
  const std::string threadsReserved = std::to_string(StartUpThreads());
  Row("reserved by the check (" + threadsReserved + " threads' stacks, the libraries)", reserved);
  Row("smallest address-space limit the check accepts", accepted * kMebibyte);
  Row("smallest address-space limit Main starts under", started * kMebibyte);
  Row("mapped when the check runs (about)", atCheck);
  Row("mapped once the window shows", atFrame);
  Row("peak (VmPeak, the check's own reservation included)", Median(peaks));
  Row("taken from the check to the window (about)", atFrame - atCheck);
  Row("margin of the reservation (about)", reserved - (atFrame - atCheck));
  std::printf("  %-58s %7d\n", "threads once the window shows (the main thread included)", threads);
  return 0;
}
