/*
 * Runs one program at a time as a child process, with its output in a log file, and kills it if it
 * is still held when the object goes. pid_ carries the state: above zero it bars a second start,
 * and a successful wait sets it back to -1.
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
    // Reaps the killed child, which would otherwise stay a zombie.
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
  // Must follow the open, so that stderr joins stdout in the log.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int result =
      posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) pid_ = -1;
  return result == 0;
}

int ChildProcess::WaitForExit() {
  if (pid_ <= 0) return -1;
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
  // pid_ is kept here, so the destructor still ends a child that outlasts the wait.
  if (!ended) return -1;
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace display_test
