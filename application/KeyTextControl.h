// KeyTextControl: the main window's key field. It edits as any text
// control does, except that a paste of several lines is a list of pairs:
// the field stays as it was and the window is sent the text to add
// (MSG_ADD_PAIRS_FROM_TEXT). A single line pastes into the field.
#ifndef APPLICATION_KEY_TEXT_CONTROL_H
#define APPLICATION_KEY_TEXT_CONTROL_H

#include "platform/interface/InterfaceKit.h"

class KeyTextControl : public BTextControl {
 public:
  using BTextControl::BTextControl;
  bool TakePastedText(const char *TextPntr) override;
};

#endif  // APPLICATION_KEY_TEXT_CONTROL_H
