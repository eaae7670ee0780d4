// A program started as a child process for an end-to-end test, its
// standard output and error in a log file. Killed if still running when the
// object goes away.
#ifndef TESTS_DISPLAY_CHILDPROCESS_H
#define TESTS_DISPLAY_CHILDPROCESS_H

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace display_test {

// How a child process ended, or that it had not ended yet.
struct ProcessEnd {
  bool ended = false;      // false while it still runs
  bool signalled = false;  // killed by a signal: `code` is the signal
  int code = -1;           // the exit status, or the signal
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;

  // Starts `program` with no arguments and the test's environment.
  bool Start(const std::string &program, const std::string &logPath);
  // Starts argv[0] with the arguments that follow; argv[0] is looked up on
  // PATH unless it holds a slash.
  bool StartCommand(const std::vector<std::string> &argv, const std::string &logPath);
  // Waits for the process to end; its exit status, or -1 on a signal or
  // when it does not end in time.
  int WaitForExit();
  // Waits up to `timeout` for the process to end and says how it did.
  ProcessEnd WaitForEnd(std::chrono::milliseconds timeout);
  // The running process's id; -1 before Start() and after it has ended.
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Waits up to `timeout` until `program` ends (how, in *end) or shows a
// visible window of `windowClass`; that window's id, or "" if there is none.
std::string WaitForWindowOrEnd(ChildProcess &program, const std::string &windowClass,
                               ProcessEnd *end, std::chrono::milliseconds timeout);

}  // namespace display_test

#endif  // TESTS_DISPLAY_CHILDPROCESS_H
