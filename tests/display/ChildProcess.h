// A program started as a child process for an end-to-end test, its
// standard output and error in a log file. Killed if still running when the
// object goes away.
#ifndef TESTS_DISPLAY_CHILDPROCESS_H
#define TESTS_DISPLAY_CHILDPROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace display_test {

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
  // The running process's id; -1 before Start() and after it has ended.
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

}  // namespace display_test

#endif  // TESTS_DISPLAY_CHILDPROCESS_H
