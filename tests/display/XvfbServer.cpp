#include "tests/display/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace display_test {

namespace {

constexpr int kStartTimeoutMs = 10000;

// In the child: Xvfb writes its display number to descriptor 3. The server
// ends with the test process, however that ends (a failed assertion that
// aborts, an exit from inside a library), so it never outlives its test
// holding a display.
[[noreturn]] void ExecXvfb(int writeEnd, pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);  // the test ended before prctl
  if (writeEnd != 3) {
    dup2(writeEnd, 3);
    close(writeEnd);
  }
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (null > 3) close(null);
  }
  execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         static_cast<char *>(nullptr));
  _exit(127);
}

// Reads the display number line; false on timeout or end of file.
bool ReadDisplayNumber(int readEnd, std::string *number) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd waiting{readEnd, POLLIN, 0};
    if (poll(&waiting, 1, kStartTimeoutMs) <= 0) return false;
    char buffer[32];
    ssize_t count = read(readEnd, buffer, sizeof buffer);
    if (count <= 0) return false;
    line.append(buffer, static_cast<size_t>(count));
  }
  *number = line.substr(0, line.find('\n'));
  return !number->empty();
}

}  // namespace

bool ProgramOnPath(const std::string &program) {
  const char *path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool XvfbServer::Installed() {
  return ProgramOnPath("Xvfb");
}

bool XvfbServer::StartAsTheDisplay(std::string *error) {
  if (!Start(error)) return false;
  setenv("DISPLAY", displayName_.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  return true;
}

bool XvfbServer::Start(std::string *error) {
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "cannot make a pipe for Xvfb";
    return false;
  }
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    close(fds[0]);
    close(fds[1]);
    *error = "cannot start Xvfb";
    return false;
  }
  if (pid_ == 0) {
    close(fds[0]);
    ExecXvfb(fds[1], parent);
  }
  close(fds[1]);
  std::string number;
  const bool started = ReadDisplayNumber(fds[0], &number);
  close(fds[0]);
  if (!started) {
    *error = "Xvfb did not report a display number";
    return false;
  }
  displayName_ = ":" + number;
  return true;
}

void XvfbServer::Stop(int signal) {
  if (pid_ <= 0) return;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

XvfbServer::~XvfbServer() {
  Stop(SIGTERM);
}

}  // namespace display_test
