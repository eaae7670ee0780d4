// Where the demonstration window puts its views, and the colours it draws
// with. The window builds itself from these; its end-to-end test clicks and
// reads pixels by them, so the two cannot drift apart.
//
// The window is laid out in its opening size: a menu bar across the top, a
// column of controls on the left, one per row (each control takes its preferred height, centred in
// its row), the drawing view to their right, the scrolling grid below both
// and the status line along the bottom. When the window grows, the drawing
// view widens, the grid takes the new room on both axes and the status line
// keeps to the bottom; the column of controls stays where it is.
#ifndef PLATFORM_DEMO_DEMOLAYOUT_H
#define PLATFORM_DEMO_DEMOLAYOUT_H

#include "platform/support/GraphicsDefs.h"
#include "platform/support/Rect.h"

namespace demo_layout {

// The content area's size when the window opens, and its smallest size.
constexpr float kWindowWidth = 640;
constexpr float kWindowHeight = 520;
constexpr float kMinimumWidth = 480;
constexpr float kMinimumHeight = 400;

constexpr float kMargin = 10;  // around the window's edge and between groups
// The menu bar: the plain font's line, its items' padding and the frame.
constexpr float kMenuBarHeight = 23;
constexpr float kContentTop = kMenuBarHeight + kMargin;
constexpr float kRowHeight = 28;  // one control of the left column
constexpr float kColumnWidth = 210;
constexpr float kLabelWidth = 60;  // the labels before the choice field and the caption field
constexpr float kButtonWidth = 100;
constexpr float kStatusHeight = 20;
constexpr float kPulseWidth = 70;

// The rows of the left column, top to bottom.
enum Row : int {
  kShapeRow,
  kRedRow,
  kGreenRow,
  kBlueRow,
  kOutlineRow,
  kCaptionRow,
  kButtonRow,
  kAnswerRow,
  kRowCount
};

// A row of the left column, in window coordinates.
constexpr BRect RowFrame(int row) {
  const float top = kContentTop + row * kRowHeight;
  return BRect(kMargin, top, kMargin + kColumnWidth - 1, top + kRowHeight - 1);
}

constexpr float kColumnBottom = kContentTop + static_cast<int>(kRowCount) * kRowHeight - 1;

// The menu bar, across the window.
constexpr BRect MenuBarFrame() {
  return BRect(0, 0, kWindowWidth - 1, kMenuBarHeight - 1);
}

// The two buttons of the button row: "Show" (the default) and "Ask…".
constexpr BRect ShowButtonFrame() {
  const BRect row = RowFrame(kButtonRow);
  return BRect(row.left, row.top, row.left + kButtonWidth - 1, row.bottom);
}
constexpr BRect AskButtonFrame() {
  const BRect row = RowFrame(kButtonRow);
  return BRect(row.right - kButtonWidth + 1, row.top, row.right, row.bottom);
}

// The drawing view, right of the column and as tall as it.
constexpr BRect DrawingFrame() {
  return BRect(2 * kMargin + kColumnWidth, kContentTop, kWindowWidth - kMargin - 1, kColumnBottom);
}

// The status line and, at its right end, the pulse swatch.
constexpr BRect StatusFrame() {
  const float top = kWindowHeight - kMargin - kStatusHeight;
  return BRect(kMargin, top, kWindowWidth - 2 * kMargin - kPulseWidth - 1, top + kStatusHeight - 1);
}
constexpr BRect PulseFrame() {
  const BRect status = StatusFrame();
  return BRect(kWindowWidth - kMargin - kPulseWidth, status.top, kWindowWidth - kMargin - 1,
               status.bottom);
}

// The scroll view around the grid (its border and both bars included).
constexpr BRect ScrollFrame() {
  return BRect(kMargin, kColumnBottom + 1 + kMargin, kWindowWidth - kMargin - 1,
               StatusFrame().top - kMargin - 1);
}

// The grid picture: its size, the spacing of its lines (every second line
// is a major one, labelled with its coordinates) and a scroll bar's step.
constexpr float kPictureWidth = 2000;
constexpr float kPictureHeight = 1500;
constexpr float kGridSpacing = 50;
constexpr float kScrollStep = 10;

// Colours.
constexpr rgb_color kPanelGrey = {216, 216, 216, 255};
constexpr rgb_color kPaper = {255, 255, 255, 255};
constexpr rgb_color kMinorLine = {210, 215, 230, 255};
constexpr rgb_color kMajorLine = {90, 110, 190, 255};
constexpr rgb_color kOutline = {0, 0, 0, 255};
// The shape's colours, in the order of the radio buttons.
constexpr rgb_color kPalette[] = {{220, 40, 40, 255}, {40, 170, 60, 255}, {40, 70, 220, 255}};
constexpr const char *kPaletteNames[] = {"Red", "Green", "Blue"};
constexpr int kPaletteCount = 3;

// The menu bar's one menu and its items.
constexpr const char *kDemoMenuName = "Demo";
constexpr const char *kAskItemLabel = "Ask a Question…";
constexpr const char *kQuitItemLabel = "Quit";

// The shapes, in the order of the shape menu.
constexpr const char *kShapeNames[] = {"Circle", "Square", "Triangle"};
constexpr int kShapeCount = 3;
// Half the side of the square the shape fills; the outline's thickness.
constexpr float kShapeHalfSize = 40;
constexpr float kOutlineWidth = 3;

}  // namespace demo_layout

#endif  // PLATFORM_DEMO_DEMOLAYOUT_H
