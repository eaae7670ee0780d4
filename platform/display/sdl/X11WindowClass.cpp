#include "platform/display/sdl/X11WindowClass.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display/sdl/X11Handles.h"

namespace display {

void SetX11WindowClass(SDL_Window *window, const std::string &className) {
  if (window == nullptr || className.empty()) return;
  ::Display *connection = nullptr;
  ::Window xWindow = 0;
  if (!X11Handles(window, &connection, &xWindow)) return;

  // XClassHint takes writable strings; Xlib copies them into the property.
  std::vector<char> name(className.begin(), className.end());
  name.push_back('\0');
  XClassHint hint;
  hint.res_name = name.data();
  hint.res_class = name.data();
  XSetClassHint(connection, xWindow, &hint);
  // Xlib only buffers the request; without the flush it could sit there until the connection is
  // next used.
  XFlush(connection);
}

namespace {

std::atomic<unsigned long> gErrorCount{0};

int KeepRunningOnXError(::Display *connection, XErrorEvent *event) {
  gErrorCount.fetch_add(1);
  if (event->error_code == BadWindow || event->error_code == BadDrawable) return 0;
  char text[256] = "";
  XGetErrorText(connection, event->error_code, text, sizeof text);
  std::fprintf(stderr, "X error ignored: %s (request %d.%d, resource 0x%lx)\n", text,
               event->request_code, event->minor_code, event->resourceid);
  // Xlib ignores the value; returning at all is what keeps the process alive.
  return 0;
}

std::atomic<bool> gEnding{false};

// Xlib ends the process when this returns, so it never does. One line,
// written in one piece and with no allocation, then _exit: the threads that
// are left (the display thread among them) are never joined.
[[noreturn]] int EndOnLostConnection(::Display *) {
  if (gEnding.exchange(true)) {
    for (;;) pause();  // another thread is ending the process
  }
  char line[256];
  const int length = std::snprintf(line, sizeof line, "%s: lost the connection to the display\n",
                                   program_invocation_short_name);
  if (length > 0) {
    const size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
    while (write(STDERR_FILENO, line, size) < 0 && errno == EINTR) {
    }
  }
  _exit(1);
}

}  // namespace

void InstallX11ErrorHandler() {
  XSetErrorHandler(KeepRunningOnXError);
  XSetIOErrorHandler(EndOnLostConnection);
}

unsigned long X11ErrorCount() {
  return gErrorCount.load();
}

}  // namespace display
