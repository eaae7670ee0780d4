// Draws a still picture of the drawing calls: boxes, lines, ellipses and
// text. Grows with the window on every side.
#ifndef PLATFORM_DEMO_SHAPESVIEW_H
#define PLATFORM_DEMO_SHAPESVIEW_H

#include "platform/interface/InterfaceKit.h"

class ShapesView : public BView {
 public:
  explicit ShapesView(BRect frame);
  void Draw(BRect updateRect) override;
  void FrameResized(float newWidth, float newHeight) override;
};

#endif  // PLATFORM_DEMO_SHAPESVIEW_H
