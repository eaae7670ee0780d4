/*
 * Runs one program at a time as a child process, with its output in a log file, and reports how it
 * ended. A positive pid_ marks a child not yet reaped, and blocks another start. A successful wait
 * resets it to -1; the destructor kills and reaps a child still left.
 */
#include "tests/display/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/display/ShellCommand.h"

extern char **environ;

namespace display_test {

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::Start(const std::string &program, const std::string &logPath) {
  return StartCommand({program}, logPath);
}

bool ChildProcess::StartCommand(const std::vector<std::string> &argv, const std::string &logPath) {
  if (argv.empty() || pid_ > 0) return false;
  std::vector<char *> arguments;
  for (const std::string &argument : argv)
    arguments.push_back(const_cast<char *>(argument.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Must follow the open above, so that stderr joins stdout in the log.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int result =
      posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn leaves pid_ unspecified, and the destructor would kill whatever it named.
  if (result != 0) pid_ = -1;
  return result == 0;
}

// Gives -1 for a timeout, a death by signal or no child; exit code 3 gives 3.
int ChildProcess::WaitForExit() {
  const ProcessEnd end = WaitForEnd(std::chrono::milliseconds(10000));
  return end.ended && !end.signalled ? end.code : -1;
}

ProcessEnd ChildProcess::WaitForEnd(std::chrono::milliseconds timeout) {
  ProcessEnd end;
  if (pid_ <= 0) return end;
  int status = 0;
  // WNOHANG yields 0 while the child runs; after a timeout pid_ stays, so a later wait can still
  // reap it.
  if (!WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout)) return end;
  pid_ = -1;
  end.ended = true;
  end.signalled = WIFSIGNALED(status);
  end.code = end.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  return end;
}

std::string WaitForWindowOrEnd(ChildProcess &program, const std::string &windowClass,
                               ProcessEnd *end, std::chrono::milliseconds timeout) {
  std::string window;
  WaitUntil(
      [&] {
        *end = program.WaitForEnd(std::chrono::milliseconds(0));
        if (!end->ended) window = FindVisibleWindowByClass(windowClass);
        return end->ended || !window.empty();
      },
      timeout);
  // Empty with end->ended false means the time ran out.
  return end->ended ? std::string() : window;
}

}  // namespace display_test
