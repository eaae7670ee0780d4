// The caller's side of a modal window: an alert's or a file panel's Go()
// (internal to the interface kit).
//
// Go() is called on some thread, often a window's. It shows the modal
// window over that calling window (or the screen's middle), then waits for
// the answer and for the window's end. Meanwhile a calling window keeps
// redrawing and following the user's moves and resizes, and the clicks and
// keys it gets are dropped: they were meant for the modal window's time.
// When the modal window closes after an answer, the activation (and so the
// keyboard) goes back to the calling window.
#ifndef PLATFORM_INTERFACE_MODAL_WAIT_H
#define PLATFORM_INTERFACE_MODAL_WAIT_H

#include <atomic>

#include "platform/display/Display.h"
#include "platform/interface/Window.h"
#include "platform/kernel/OS.h"

namespace interface_private {

// What Go() waits for: an answer (an index; -1 none) and then the modal
// window's end. Shared by Go() and the window, which may be gone when Go()
// reads it.
struct ModalOutcome {
  ModalOutcome();
  ~ModalOutcome();
  ModalOutcome(const ModalOutcome &) = delete;
  ModalOutcome &operator=(const ModalOutcome &) = delete;
  sem_id answered;
  sem_id gone;
  std::atomic<int32> index{-1};
};

struct ModalWait {
  // The window whose thread calls, when it is not `modal` itself; NULL on
  // any other thread.
  static BWindow *CallingWindow(const BWindow *modal);
  // Moves `modal` over the middle of `caller` (or of the screen), wholly
  // onto the usable screen area where it fits (else its top-left corner
  // stays there). The caller's display window, to give the activation
  // back to; 0 for none.
  static display::WindowId PlaceOver(BWindow *modal, BWindow *caller);
  // Shows `modal` (its Show() status; on failure the window is quit and
  // gone) and waits for the outcome's answer and end, the caller following
  // the display meanwhile. Then the caller drops the input it got.
  static status_t ShowAndWait(BWindow *modal, BWindow *caller, ModalOutcome *outcome);
  // In the modal window's destructor: once answered, it leaves the screen
  // and `parent` becomes the active window again. Then Go() is released.
  static void Ended(BWindow *modal, display::WindowId parent, ModalOutcome *outcome);
};

}  // namespace interface_private

#endif  // PLATFORM_INTERFACE_MODAL_WAIT_H
