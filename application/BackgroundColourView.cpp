#include "application/BackgroundColourView.h"

BackgroundColourView::BackgroundColourView(BRect NewBounds)
    : BView(NewBounds, "Background View", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
            B_WILL_DRAW | B_PULSE_NEEDED) {
  red = green = blue = 255;
  dred = 1;
  dgreen = 2;
  dblue = 3;
  // No view colour yet: the first pulse sets it.
}

BackgroundColourView::~BackgroundColourView() {}

// Moves one component a step; at either end (159, 255) the step turns
// round and the component keeps its value for this pulse.
static void StepComponent(int *ComponentPntr, int *StepPntr) {
  *ComponentPntr += *StepPntr;
  if (*ComponentPntr < 159 || *ComponentPntr > 255) {
    *StepPntr = -*StepPntr;
    *ComponentPntr += *StepPntr;
  }
}

void BackgroundColourView::Pulse() {
  StepComponent(&red, &dred);
  StepComponent(&green, &dgreen);
  StepComponent(&blue, &dblue);

  const rgb_color Colour = make_color(static_cast<uint8>(red), static_cast<uint8>(green),
                                      static_cast<uint8>(blue), 255);
  SetViewColor(Colour);
  Invalidate();

  // Direct children only: the controls of the strip, not their insides.
  BView *ChildPntr;
  for (int32 i = 0; (ChildPntr = ChildAt(i)) != NULL; i++) {
    ChildPntr->SetViewColor(Colour);
    ChildPntr->Invalidate();
  }
}
