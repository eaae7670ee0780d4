// Reading the CLIPBOARD selection on a connection of the backend's own.
//
// Each read makes a window of its own to receive the text, and destroys it
// afterwards, so that nothing a slow or stopped owner sends later can mix
// with the next read; the events left for it are dropped.

#include "platform/display/sdl/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

namespace display {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kAnswerTime = std::chrono::seconds(2);

struct Atoms {
  explicit Atoms(::Display *connection)
      : clipboard(XInternAtom(connection, "CLIPBOARD", False)),
        utf8(XInternAtom(connection, "UTF8_STRING", False)),
        incremental(XInternAtom(connection, "INCR", False)),
        property(XInternAtom(connection, "PASTED_TEXT", False)) {}
  Atom clipboard, utf8, incremental, property;
};

// What an event predicate looks for.
struct Awaited {
  ::Window window;
  int type;
  Atom property;  // for PropertyNotify: a change of this property
};

Bool IsAwaited(::Display *, XEvent *event, XPointer argument) {
  const auto *awaited = reinterpret_cast<const Awaited *>(argument);
  if (event->type != awaited->type || event->xany.window != awaited->window) return False;
  return event->type != PropertyNotify || event->xproperty.atom == awaited->property;
}

// Waits up to kAnswerTime for the event; false when it does not come.
bool WaitFor(::Display *connection, Awaited awaited, XEvent *event) {
  const Clock::time_point deadline = Clock::now() + kAnswerTime;
  for (;;) {
    // Flushes the requests and reads what has arrived, without blocking.
    if (XCheckIfEvent(connection, event, IsAwaited, reinterpret_cast<XPointer>(&awaited))) {
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd readable{ConnectionNumber(connection), POLLIN, 0};
    poll(&readable, 1, static_cast<int>(left));
  }
}

// ISO 8859-1, the encoding of STRING, as UTF-8.
void AppendLatin1AsUtf8(const unsigned char *bytes, size_t count, std::string *utf8) {
  for (size_t i = 0; i < count; ++i) {
    if (bytes[i] < 0x80) {
      utf8->push_back(static_cast<char>(bytes[i]));
    } else {
      utf8->push_back(static_cast<char>(0xC0 | (bytes[i] >> 6)));
      utf8->push_back(static_cast<char>(0x80 | (bytes[i] & 0x3F)));
    }
  }
}

// One reading of the property, deleted once read whole. `room`: how many
// more bytes the text may take. Fills *type and appends the bytes of an
// 8-bit property to *bytes; false when the reading fails or the property
// holds more than `room`.
bool TakeProperty(::Display *connection, ::Window window, Atom property, size_t room, Atom *type,
                  std::string *bytes) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  // The length is counted in 32-bit units: one more than the room holds
  // shows a property too large.
  const long units = static_cast<long>(room / 4 + 1);
  if (XGetWindowProperty(connection, window, property, 0, units, True, AnyPropertyType, type,
                         &format, &count, &after, &data) != Success) {
    return false;
  }
  const bool fits = after == 0 && (format != 8 || count <= room);
  if (fits && format == 8 && *type != None) bytes->append(reinterpret_cast<char *>(data), count);
  if (data != nullptr) XFree(data);
  return fits;
}

// Waits for the property's next change to `state` (PropertyNewValue or
// PropertyDelete), dropping the changes before it; false when it does not
// come in time.
bool WaitForChange(::Display *connection, ::Window window, Atom property, int state) {
  XEvent event;
  do {
    if (!WaitFor(connection, {window, PropertyNotify, property}, &event)) return false;
  } while (event.xproperty.state != state);
  return true;
}

// After the answer's property: the whole text, fetched in pieces when the
// owner sends it incrementally.
X11Connection::ClipboardRead FetchText(::Display *connection, ::Window window, const Atoms &atoms,
                                       size_t maxBytes, std::string *utf8) {
  Atom type = None;
  std::string bytes;
  if (!TakeProperty(connection, window, atoms.property, maxBytes, &type, &bytes)) {
    return X11Connection::ClipboardRead::kFailed;
  }
  if (type == atoms.incremental) {
    // Deleting the announcement asked for the first piece; each piece read
    // and deleted asks for the next, and a piece of no bytes ends the text.
    // The announcement's own change, queued before the answer, is dropped
    // with the deletion's.
    bytes.clear();
    type = None;
    if (!WaitForChange(connection, window, atoms.property, PropertyDelete)) {
      return X11Connection::ClipboardRead::kFailed;
    }
    for (;;) {
      if (!WaitForChange(connection, window, atoms.property, PropertyNewValue)) {
        return X11Connection::ClipboardRead::kFailed;
      }
      const size_t before = bytes.size();
      Atom pieceType = None;
      if (!TakeProperty(connection, window, atoms.property, maxBytes - before, &pieceType,
                        &bytes)) {
        return X11Connection::ClipboardRead::kFailed;
      }
      if (bytes.size() == before) break;
      type = pieceType;
    }
  }
  if (type == atoms.utf8) {
    *utf8 = std::move(bytes);
  } else if (type == XA_STRING) {
    AppendLatin1AsUtf8(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), utf8);
  } else {
    return X11Connection::ClipboardRead::kNoText;  // a form of text this does not read
  }
  return utf8->empty() ? X11Connection::ClipboardRead::kNoText
                       : X11Connection::ClipboardRead::kText;
}

}  // namespace

X11Connection::~X11Connection() {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fConnection != nullptr) XCloseDisplay(fConnection);
}

bool X11Connection::Open() {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fConnection == nullptr) fConnection = XOpenDisplay(nullptr);
  return fConnection != nullptr;
}

bool X11Connection::IsOpen() {
  std::lock_guard<std::mutex> lock(fMutex);
  return fConnection != nullptr;
}

X11Connection::ClipboardRead X11Connection::ReadClipboard(size_t maxBytes, std::string *utf8,
                                                          Selection which) {
  utf8->clear();
  std::lock_guard<std::mutex> lock(fMutex);
  if (fConnection == nullptr) return ClipboardRead::kFailed;
  ::Display *connection = fConnection;
  const Atoms atoms(connection);
  const Atom selection =
      which == Selection::kPrimary ? static_cast<Atom>(XA_PRIMARY) : atoms.clipboard;
  if (XGetSelectionOwner(connection, selection) == None) return ClipboardRead::kNoText;

  XSetWindowAttributes attributes = {};
  attributes.event_mask = PropertyChangeMask;
  const ::Window window =
      XCreateWindow(connection, DefaultRootWindow(connection), -10, -10, 1, 1, 0, CopyFromParent,
                    InputOnly, CopyFromParent, CWEventMask, &attributes);
  ClipboardRead result = ClipboardRead::kNoText;
  for (Atom target : {atoms.utf8, static_cast<Atom>(XA_STRING)}) {
    XConvertSelection(connection, selection, target, atoms.property, window, CurrentTime);
    XEvent answer;
    if (!WaitFor(connection, {window, SelectionNotify, None}, &answer)) {
      result = ClipboardRead::kFailed;
      break;
    }
    if (answer.xselection.property == None) continue;  // not in this form
    result = FetchText(connection, window, atoms, maxBytes, utf8);
    break;
  }
  if (result != ClipboardRead::kText) utf8->clear();
  XDestroyWindow(connection, window);
  XSync(connection, False);
  XEvent stale;
  while (XPending(connection) > 0) XNextEvent(connection, &stale);  // all were the window's
  return result;
}

void X11Connection::Bell() {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fConnection == nullptr) return;
  XBell(fConnection, 0);
  XFlush(fConnection);
}

}  // namespace display
