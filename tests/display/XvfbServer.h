// A private X server for one test: Xvfb on a free display number, with a
// 1024 x 768 x 24 screen, ended when the object goes away.
#ifndef TESTS_DISPLAY_XVFBSERVER_H
#define TESTS_DISPLAY_XVFBSERVER_H

#include <sys/types.h>

#include <string>

namespace display_test {

class XvfbServer {
 public:
  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;

  // True when an Xvfb program is on the PATH.
  static bool Installed();

  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer &) = delete;
  XvfbServer &operator=(const XvfbServer &) = delete;

  // Starts the server and waits until it accepts clients. On failure returns
  // false with the reason in *error.
  bool Start(std::string *error);

  // Ends the server now with `signal` (SIGTERM: it closes its clients'
  // connections; SIGKILL: the system does) and waits for it. Start() may
  // then start a new one.
  void Stop(int signal);

  // ":N", for the DISPLAY variable.
  const std::string &DisplayName() const { return displayName_; }

  // Start(), then make the server the screen of this process: DISPLAY
  // names it and WAYLAND_DISPLAY is unset.
  bool StartAsTheDisplay(std::string *error);

 private:
  pid_t pid_ = -1;
  std::string displayName_;
};

// True when `program` is an executable file in a folder of PATH.
bool ProgramOnPath(const std::string &program);

}  // namespace display_test

#endif  // TESTS_DISPLAY_XVFBSERVER_H
