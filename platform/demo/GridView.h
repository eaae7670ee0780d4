// A large picture to scroll: a 2000 x 1500 sheet of squared paper whose
// major lines carry their coordinates. It keeps its scroll bars' range,
// proportion and steps matched to how much of the sheet shows.
#ifndef PLATFORM_DEMO_GRIDVIEW_H
#define PLATFORM_DEMO_GRIDVIEW_H

#include "platform/interface/InterfaceKit.h"

class GridView : public BView {
 public:
  explicit GridView(BRect frame);

  void Draw(BRect updateRect) override;
  void FrameResized(float newWidth, float newHeight) override;
  void AttachedToWindow() override;
  void TargetedByScrollView(BScrollView *scrollView) override;

 private:
  void UpdateScrollBars();
  void DrawLines(BRect area);
  void DrawLabels(BRect area);
};

#endif  // PLATFORM_DEMO_GRIDVIEW_H
