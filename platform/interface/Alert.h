// BAlert: a small modal window with a message, an icon and up to three
// buttons, that the program waits on.
//
// The alert shows its title, its text wrapped to the window's width, the
// icon of its type drawn from shapes, and its buttons in a row at the
// bottom right; the last button is the default (Enter presses it) and has
// the keyboard focus at first, Tab moves it along the row from left to
// right, and Escape presses the first button. Go() shows the alert centred
// over the calling thread's window (or the screen), moved where needed to
// lie wholly on the screen's usable area, waits until a button is pressed and
// returns the button's index (-1 when the alert is quit unanswered); the
// alert then closes and deletes itself. An alert that cannot be shown (its
// thread cannot start, or the display cannot open its window: see
// BWindow::Show()) deletes itself and Go() returns that error at once, a
// value below -1; Go(invoker) returns it too, and sends nothing.
// Called on a window's thread, Go() keeps that window redrawing, following
// the user's moves and resizes and showing itself inactive while it waits,
// and the clicks and keys that window got meanwhile are dropped (the alert
// is modal). Go(invoker) returns at once and later sends the invoker's
// message with an int32 "which" (the index) to its target. Either way, an
// alert that is answered gives the activation (and so the keyboard) back to
// the window it was opened over when it closes.
//
// Ownership: the alert owns itself once Go() is called; before that the
// creator may Quit() it.
#ifndef PLATFORM_INTERFACE_ALERT_H
#define PLATFORM_INTERFACE_ALERT_H

#include <memory>
#include <string>
#include <vector>

#include "platform/interface/Window.h"

class BButton;
class BInvoker;

namespace interface_private {
struct ModalOutcome;
}

enum button_width { B_WIDTH_AS_USUAL, B_WIDTH_FROM_WIDEST, B_WIDTH_FROM_LABEL };

enum alert_type { B_EMPTY_ALERT = 0, B_INFO_ALERT, B_IDEA_ALERT, B_WARNING_ALERT, B_STOP_ALERT };

class BAlert : public BWindow {
 public:
  // Texts are copied; NULL labels mean no such button (button0 NULL gives
  // an "OK" button, so that the alert can always be closed).
  BAlert(const char *title, const char *text, const char *button0, const char *button1 = NULL,
         const char *button2 = NULL, button_width width = B_WIDTH_AS_USUAL,
         alert_type type = B_INFO_ALERT);
  ~BAlert() override;

  int32 Go();
  status_t Go(BInvoker *invoker);

  // The button at an index, or NULL.
  BButton *ButtonAt(int32 index) const;
  alert_type Type() const { return fType; }
  const char *Text() const { return fText.c_str(); }

  void MessageReceived(BMessage *message) override;
  void DispatchMessage(BMessage *message, BHandler *target) override;

 private:
  void Press(int32 index);
  void LayOut(button_width width);

  std::string fText;
  alert_type fType;
  std::vector<BButton *> fButtons;  // owned by the view tree
  // Shared with Go(): the alert may be gone when Go() reads it.
  std::shared_ptr<interface_private::ModalOutcome> fOutcome;
  BInvoker *fInvoker = NULL;  // owned once Go(invoker) is called
  // The display window of the window the alert was opened over (0: none);
  // an id, so that it is safe to use after that window has gone.
  display::WindowId fParentWindow = 0;
};

#endif  // PLATFORM_INTERFACE_ALERT_H
