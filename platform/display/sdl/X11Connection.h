// The SDL backend's own connection to the X server, beside SDL's, for what
// SDL does not do itself: reading the clipboard's text whole however it is
// sent, and ringing the bell.
//
// SDL reads another program's clipboard only when it comes in one piece:
// X sends a large text in pieces (the incremental transfer, "INCR"), which
// SDL 2.26 takes for no text. ReadClipboard() takes both, up to a limit.
// It never waits on SDL: when this program owns the clipboard, SDL's
// display thread answers the request, so call it from any thread but that
// one.
//
// Thread-safe: every member takes the connection's mutex. Xlib stays in
// the source behind this header (see X11WindowClass.h).
#ifndef PLATFORM_DISPLAY_SDL_X11CONNECTION_H
#define PLATFORM_DISPLAY_SDL_X11CONNECTION_H

#include <cstddef>
#include <mutex>
#include <string>

struct _XDisplay;

namespace display {

class X11Connection {
 public:
  X11Connection() = default;
  ~X11Connection();  // closes the connection
  X11Connection(const X11Connection &) = delete;
  X11Connection &operator=(const X11Connection &) = delete;

  // Connects to the X server that DISPLAY names; false when it cannot.
  bool Open();
  bool IsOpen();

  enum class ClipboardRead {
    kText,    // *utf8 holds the text (UTF-8 as the owner sent it)
    kNoText,  // no program owns the clipboard, or it holds no text
    kFailed,  // a text larger than maxBytes, or the owner stopped answering
  };
  // Which selection to read: the clipboard (CLIPBOARD) or the text last
  // selected (PRIMARY).
  enum class Selection { kClipboard, kPrimary };
  // Asks the selection's owner for its text as UTF-8 (else as Latin-1,
  // turned into UTF-8) and waits for all of it: two seconds at most for
  // the first answer and for each piece after it.
  ClipboardRead ReadClipboard(size_t maxBytes, std::string *utf8,
                              Selection which = Selection::kClipboard);

  // Rings the bell of the X server, which the desktop plays as its alert
  // sound or shows as a flash, as it sees fit.
  void Bell();

 private:
  std::mutex fMutex;
  _XDisplay *fConnection = nullptr;  // guarded by fMutex
};

}  // namespace display

#endif  // PLATFORM_DISPLAY_SDL_X11CONNECTION_H
