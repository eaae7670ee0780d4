// The caller's wait in a modal window's Go().

#include "platform/interface/ModalWait.h"

#include <algorithm>
#include <cmath>

namespace interface_private {

namespace {

constexpr bigtime_t kRedrawInterval = 50000;  // how often a waiting window redraws

}  // namespace

ModalOutcome::ModalOutcome()
    : answered(create_sem(0, "modal answered")), gone(create_sem(0, "modal gone")) {}

ModalOutcome::~ModalOutcome() {
  delete_sem(answered);
  delete_sem(gone);
}

BWindow *ModalWait::CallingWindow(const BWindow *modal) {
  auto *caller = dynamic_cast<BWindow *>(BLooper::LooperForThread(find_thread(NULL)));
  return caller != modal ? caller : NULL;
}

display::WindowId ModalWait::PlaceOver(BWindow *modal, BWindow *caller) {
  const display::WindowId parent = caller != NULL ? caller->fDisplayWindow : 0;
  display::Display *screen = display::Display::Current();
  if (screen == NULL) return parent;
  display::ScreenArea usable = screen->UsableScreenArea();
  BRect area(usable.x, usable.y, usable.x + usable.width - 1, usable.y + usable.height - 1);
  BRect over = area;
  if (caller != NULL) over = caller->Frame();
  BRect frame = modal->Frame();
  float x = std::floor(over.left + (over.Width() - frame.Width()) / 2);
  float y = std::floor(over.top + (over.Height() - frame.Height()) / 2);
  // Wholly inside the usable screen; one larger than it keeps its top left
  // corner there, where its title and text start.
  x = std::max(area.left, std::min(x, area.right - frame.Width()));
  y = std::max(area.top, std::min(y, area.bottom - frame.Height()));
  modal->MoveTo(x, y);
  return parent;
}

status_t ModalWait::ShowAndWait(BWindow *modal, BWindow *caller, ModalOutcome *outcome) {
  const status_t shown = modal->Show();
  if (shown != B_OK) {
    modal->Quit();  // never ran: deleted at once
    return shown;
  }
  // From here on the modal window may be gone at any moment: only
  // `outcome` and `caller` are used.
  for (sem_id sem : {outcome->answered, outcome->gone}) {
    for (;;) {
      if (caller == NULL) {
        if (acquire_sem(sem) != B_INTERRUPTED) break;
        continue;
      }
      status_t status = acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, kRedrawInterval);
      if (status == B_OK || (status != B_TIMED_OUT && status != B_INTERRUPTED)) break;
      caller->FollowDisplayWhileWaiting();
    }
  }
  // Clicks and keys given to the waiting window meanwhile were meant for
  // the modal window's time, not for after it.
  if (caller != NULL) caller->DiscardInputBefore(system_time());
  return B_OK;
}

void ModalWait::Ended(BWindow *modal, display::WindowId parent, ModalOutcome *outcome) {
  // Answered: the window it was opened over is active again once the modal
  // window has left the screen (while shown, it would keep the activation).
  if (outcome->index.load() >= 0 && parent != 0) {
    display::Display *display = modal->fDisplay;
    modal->CloseDisplayWindow();
    display->ActivateWindow(parent);
  }
  // Quit without an answer (the application closing every window): Go()
  // stops waiting for one.
  if (outcome->index.load() < 0) release_sem(outcome->answered);
  release_sem(outcome->gone);
}

}  // namespace interface_private
