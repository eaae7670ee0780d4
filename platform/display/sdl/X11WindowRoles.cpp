/*
 * Sets the properties by which a window presents itself to a window manager, and sets or queries
 * the keyboard focus. Each public function first resolves its SDL window to an Xlib connection and
 * window id and gives up if that fails. The ones that change something end with a flush so that
 * their requests leave at once; the two queries wait for the server's reply.
 */
#include "platform/display/sdl/X11WindowRoles.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/display/sdl/X11Handles.h"

namespace display {

namespace {

// The fields of the _MOTIF_WM_HINTS property, as Motif defines them.
constexpr long kMotifHintFunctions = 1L << 0;
constexpr long kMotifHintDecorations = 1L << 1;
constexpr long kMotifFunctionMove = 1L << 2;
constexpr long kMotifFunctionClose = 1L << 5;
constexpr long kMotifDecorationBorder = 1L << 1;
constexpr long kMotifDecorationTitle = 1L << 3;
constexpr long kMotifDecorationMenu = 1L << 4;

Atom Intern(::Display *connection, const char *name) {
  return XInternAtom(connection, name, False);
}

void SetAtoms(::Display *connection, ::Window window, const char *property,
              const std::vector<Atom> &values) {
  // For format 32 Xlib reads an array of C longs, even where a long has 64 bits. Atom is an
  // unsigned long, so the vector's storage can be passed as it is.
  XChangeProperty(connection, window, Intern(connection, property), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(values.data()),
                  static_cast<int>(values.size()));
}

void OfferMoveAndCloseOnly(::Display *connection, ::Window window) {
  // flags, functions, decorations, input mode, status
  const long hints[5] = {
      kMotifHintFunctions | kMotifHintDecorations, kMotifFunctionMove | kMotifFunctionClose,
      kMotifDecorationBorder | kMotifDecorationTitle | kMotifDecorationMenu, 0, 0};
  // The flags word is 3, which makes both the functions (4 | 32 = 36) and the decorations (2 | 8 |
  // 16 = 26) count. Resizing, minimising and maximising are withheld by leaving their bits out.
  // The property's type is the same atom as its name.
  const Atom atom = Intern(connection, "_MOTIF_WM_HINTS");
  XChangeProperty(connection, window, atom, atom, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char *>(hints), 5);
}

}  // namespace

void MarkX11Dialog(SDL_Window *dialog, SDL_Window *parent) {
  ::Display *connection = nullptr;
  ::Window xDialog = 0;
  if (!X11Handles(dialog, &connection, &xDialog)) return;
  ::Display *parentConnection = nullptr;
  ::Window xParent = 0;
  const bool hasParent = X11Handles(parent, &parentConnection, &xParent);
  if (hasParent) {
    XSetTransientForHint(connection, xDialog, xParent);
  } else {
    XDeleteProperty(connection, xDialog, XA_WM_TRANSIENT_FOR);
  }
  SetAtoms(connection, xDialog, "_NET_WM_WINDOW_TYPE",
           {Intern(connection, "_NET_WM_WINDOW_TYPE_DIALOG")});
  std::vector<Atom> state = {Intern(connection, "_NET_WM_STATE_MODAL")};
  if (!hasParent) state.push_back(Intern(connection, "_NET_WM_STATE_ABOVE"));
  // Writing this property directly works only before the window is mapped; afterwards the window
  // manager owns it and changes have to be asked for with a client message to the root window.
  SetAtoms(connection, xDialog, "_NET_WM_STATE", state);
  OfferMoveAndCloseOnly(connection, xDialog);
  XFlush(connection);
}

void ClearX11TransientFor(SDL_Window *window) {
  ::Display *connection = nullptr;
  ::Window xWindow = 0;
  if (!X11Handles(window, &connection, &xWindow)) return;
  XDeleteProperty(connection, xWindow, XA_WM_TRANSIENT_FOR);
  XFlush(connection);
}

bool X11WindowManagerRunning(SDL_Window *window) {
  ::Display *connection = nullptr;
  ::Window xWindow = 0;
  if (!X11Handles(window, &connection, &xWindow)) return false;
  XWindowAttributes root;
  if (!XGetWindowAttributes(connection, DefaultRootWindow(connection), &root)) return false;
  // The server lets only one client at a time select this mask on a window. all_event_masks
  // combines the selections of all clients, so another program's shows up here; your_event_mask
  // would show just this connection's.
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

void FocusX11Window(SDL_Window *window) {
  ::Display *connection = nullptr;
  ::Window xWindow = 0;
  if (!X11Handles(window, &connection, &xWindow)) return;
  XRaiseWindow(connection, xWindow);
  // The window must be viewable by now, or the server answers with a BadMatch error and the focus
  // stays where it was.
  XSetInputFocus(connection, xWindow, RevertToParent, CurrentTime);
  XFlush(connection);
}

bool X11FocusUnowned(SDL_Window *anyWindow) {
  ::Display *connection = nullptr;
  ::Window xWindow = 0;
  if (!X11Handles(anyWindow, &connection, &xWindow)) return false;
  ::Window focus = None;
  int revertTo = 0;
  XGetInputFocus(connection, &focus, &revertTo);
  return focus == None || focus == PointerRoot || focus == DefaultRootWindow(connection);
}

}  // namespace display
