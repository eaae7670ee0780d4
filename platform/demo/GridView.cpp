#include "platform/demo/GridView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/demo/DemoLayout.h"

using namespace demo_layout;

namespace {

constexpr float kMajorSpacing = 2 * kGridSpacing;

// The first multiple of `step` at or before `value`, not below 0.
float FirstLineAtOrBefore(float value, float step) {
  return std::max(0.0f, std::floor(value / step) * step);
}

// Sets one bar for a sheet `whole` long of which `visible` shows.
void MatchBar(BScrollBar *bar, float whole, float visible) {
  if (bar == NULL) return;
  bar->SetRange(0, std::max(0.0f, whole - visible));
  bar->SetProportion(std::min(1.0f, visible / whole));
  bar->SetSteps(kScrollStep, std::max(kScrollStep, visible - kScrollStep));
}

}  // namespace

GridView::GridView(BRect frame)
    : BView(frame, "Grid", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS) {
  SetViewColor(kPaper);
}

void GridView::UpdateScrollBars() {
  const BRect bounds = Bounds();
  MatchBar(ScrollBar(B_HORIZONTAL), kPictureWidth, bounds.Width() + 1);
  MatchBar(ScrollBar(B_VERTICAL), kPictureHeight, bounds.Height() + 1);
}

void GridView::TargetedByScrollView(BScrollView *scrollView) {
  BView::TargetedByScrollView(scrollView);
  UpdateScrollBars();
}

void GridView::AttachedToWindow() {
  BView::AttachedToWindow();
  UpdateScrollBars();
}

void GridView::FrameResized(float, float) {
  UpdateScrollBars();
}

void GridView::Draw(BRect updateRect) {
  const BRect sheet(0, 0, kPictureWidth - 1, kPictureHeight - 1);
  const BRect area = updateRect & sheet;
  if (!area.IsValid()) return;
  DrawLines(area);
  DrawLabels(area);
}

// Lines are one pixel wide and filled as rectangles, so each lies exactly
// on its pixel column or row.
void GridView::DrawLines(BRect area) {
  for (float x = FirstLineAtOrBefore(area.left, kGridSpacing); x <= area.right; x += kGridSpacing) {
    const bool major = std::fmod(x, kMajorSpacing) == 0;
    SetHighColor(major ? kMajorLine : kMinorLine);
    FillRect(BRect(x, area.top, x, area.bottom));
  }
  for (float y = FirstLineAtOrBefore(area.top, kGridSpacing); y <= area.bottom; y += kGridSpacing) {
    const bool major = std::fmod(y, kMajorSpacing) == 0;
    SetHighColor(major ? kMajorLine : kMinorLine);
    FillRect(BRect(area.left, y, area.right, y));
  }
}

// Each major crossing is labelled below and right of it; labels that
// reach into the area from a crossing above or left of it are drawn too.
void GridView::DrawLabels(BRect area) {
  SetHighColor(60, 60, 60);
  SetLowColor(kPaper);
  const float reach = kMajorSpacing;  // a label is narrower and lower than this
  for (float y = FirstLineAtOrBefore(area.top - reach, kMajorSpacing); y <= area.bottom;
       y += kMajorSpacing) {
    for (float x = FirstLineAtOrBefore(area.left - reach, kMajorSpacing); x <= area.right;
         x += kMajorSpacing) {
      char label[32];
      std::snprintf(label, sizeof label, "%d, %d", static_cast<int>(x), static_cast<int>(y));
      DrawString(label, BPoint(x + 4, y + 16));
    }
  }
}
