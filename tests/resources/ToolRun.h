// Runs one of the command-line tools as a shell command and collects its
// exit status, standard output and standard error.
#ifndef TESTS_RESOURCES_TOOLRUN_H
#define TESTS_RESOURCES_TOOLRUN_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace resources_test {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a command with standard error sent to a file, so both can be checked.
// A tool that blocks is stopped after a while (status 124), so that its test
// fails instead of hanging.
inline ToolRun RunTool(const std::string &arguments) {
  // One file per process: ctest runs the tests side by side.
  const std::string errPath =
      std::string(RESOURCES_TEST_OUTPUT) + "/tool-stderr-" + std::to_string(getpid()) + ".txt";
  ToolRun run;
  FILE *pipe = popen(("timeout 60 " + arguments + " 2>'" + errPath + "'").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, count);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  std::getline(err, run.err, '\0');
  std::remove(errPath.c_str());
  return run;
}

}  // namespace resources_test

#endif  // TESTS_RESOURCES_TOOLRUN_H
