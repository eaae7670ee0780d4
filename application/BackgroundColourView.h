// BackgroundColourView: the view under the main window's strip of controls.
// On every window pulse it moves its colour one step along a slow bounce
// through pale colours (each component between 159 and 255) and gives that
// colour to itself and to each of its direct children.
//
// Locking: Pulse() runs on the window's thread with the window locked; the
// colour fields are touched nowhere else.
#ifndef APPLICATION_BACKGROUND_COLOUR_VIEW_H
#define APPLICATION_BACKGROUND_COLOUR_VIEW_H

#include "platform/interface/InterfaceKit.h"

class BackgroundColourView : public BView {
 public:
  int red, green, blue;     // current colour, 159..255 once pulsed
  int dred, dgreen, dblue;  // step per pulse; the sign is the direction

  explicit BackgroundColourView(BRect NewBounds);
  ~BackgroundColourView() override;

  void Pulse() override;
};

#endif  // APPLICATION_BACKGROUND_COLOUR_VIEW_H
