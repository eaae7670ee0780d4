// PlatformDemo's controls in a real window on a private Xvfb server, used
// as a person would: the shape menu, the colour radio buttons, the outline
// check box, the caption field with Enter reaching the default button, the
// scrolling grid (an arrow and the wheel), the three-button alert from a
// button and from the menu bar. The pictures of the window, the open menus
// and the alert are left in the build folder.
#include <cmath>
#include <functional>

#include "tests/display/DemoDriver.h"

namespace display_test {
namespace {

using namespace demo_layout;

// Window coordinates of places the test looks at or clicks.
BPoint DrawingCentre() {
  const BRect frame = DrawingFrame();
  return BPoint(frame.left + std::floor(frame.Width() / 2),
                frame.top + std::floor(frame.Height() / 2));
}

// The grid view inside the scroll view's fancy border and bars.
BRect GridFrame() {
  BRect frame = ScrollFrame().InsetByCopy(2, 2);
  frame.right -= 14;
  frame.bottom -= 14;
  return frame;
}

// The caption's line along the bottom of the drawing view.
BRect CaptionLine() {
  const BRect frame = DrawingFrame();
  return BRect(frame.left + 2, frame.bottom - 24, frame.left + 180, frame.bottom - 3);
}

class DemoControlsEndToEndTest : public DemoTest {
 protected:
  // The first row at or above `from` (window coordinates) whose pixel in
  // column x is a major grid line; -1 when there is none down to `to`.
  float MajorLineRowAbove(float x, float from, float to) const {
    for (float y = from; y >= to; --y) {
      if (WindowPixel(x, y) == ToRgb(kMajorLine)) return y;
    }
    return -1;
  }

  // Clicks `where` (window coordinates) to open a menu's list, photographs
  // the list into `png` and clicks the point `entryY` pixels below its top.
  // `entryY` is given the list's height, which tells the entries' height.
  void PickFromMenu(BPoint where, const std::function<int(int)> &entryY, const std::string &png) {
    ASSERT_TRUE(ClickInWindow(where.x, where.y));
    std::string list;
    ASSERT_TRUE(WaitUntil([&] { return !(list = FindWindowNamed("_menu_")).empty(); }))
        << "the menu did not open";
    WindowGeometry geometry;
    ASSERT_TRUE(GetGeometry(list, &geometry));
    const int x = geometry.x + geometry.width / 2;
    const int y = geometry.y + entryY(geometry.height);
    EXPECT_TRUE(WaitForScreen(
        [&] {
          return !(shot_.Pixel(x, y) == Rgb{0, 0, 0});
        },
        png))
        << "the open menu shows nothing";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
    EXPECT_TRUE(WaitUntil([&] { return FindWindowNamed("_menu_").empty(); }))
        << "the menu stayed open";
  }

  // Picks a shape from the shape field's list: a one-pixel frame around
  // entries of equal height.
  void PickShape(int entry) {
    const BRect field = RowFrame(kShapeRow);
    PickFromMenu(
        BPoint(field.left + kLabelWidth + 20, Middle(field).y),
        [&](int height) { return 1 + int((height - 2) / float(kShapeCount) * (entry + 0.5f)); },
        "demo-menu.png");
  }

  // Waits for the alert, photographs it into `png` and clicks the button at
  // `index`.
  void AnswerAlert(int index, const std::string &png) {
    std::string alert;
    ASSERT_TRUE(WaitUntil([&] { return !(alert = FindWindowNamed("Demo Question")).empty(); }))
        << "no alert; log: " << ReadAll(log_);
    WindowGeometry geometry;
    ASSERT_TRUE(GetGeometry(alert, &geometry));
    // The alert's buttons sit in a row at its bottom right, 10 pixels from
    // the edges, 75 wide (their labels are short), 8 apart, 25 high.
    const int right = geometry.x + geometry.width - 1 - 10 - (2 - index) * (75 + 8);
    const int x = right - 37;
    const int y = geometry.y + geometry.height - 1 - 10 - 12;
    EXPECT_TRUE(WaitForScreen(
        [&] {
          return !(shot_.Pixel(x, y) == Rgb{0, 0, 0});
        },
        png))
        << "the alert shows nothing";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"));
    EXPECT_TRUE(WaitUntil([&] { return FindWindowNamed("Demo Question").empty(); }))
        << "the alert stayed open";
  }
};

TEST_F(DemoControlsEndToEndTest, EveryControlWorksInTheRealWindow) {
  StartDemo("demo-controls");
  const BPoint centre = DrawingCentre();
  ASSERT_TRUE(WaitForScreen([&] { return WindowPixel(centre.x, centre.y) == ToRgb(kPalette[0]); },
                            "demo-window.png"))
      << "screen shows " << Describe(WindowPixel(centre.x, centre.y));
  // A corner of the shape's square lies outside the circle.
  const BPoint corner(centre.x - kShapeHalfSize + 4, centre.y - kShapeHalfSize + 4);
  EXPECT_EQ(WindowPixel(corner.x, corner.y), ToRgb(kPaper));
  const BRect field = RowFrame(kShapeRow);
  const std::string fieldBefore = WindowPixels(field);
  const std::string answerBefore = WindowPixels(RowFrame(kAnswerRow));
  EXPECT_EQ(WindowInkOtherThan(ToRgb(kPaper), CaptionLine()), 0);

  // The shape menu: "Square" renames the field and squares the shape.
  PickShape(1);
  EXPECT_TRUE(WaitForLog("Shape: Square\n")) << ReadAll(log_);
  EXPECT_TRUE(WaitForScreen([&] {
    return WindowPixel(corner.x, corner.y) == ToRgb(kPalette[0]) &&
           WindowPixels(field) != fieldBefore;
  })) << "corner "
      << Describe(WindowPixel(corner.x, corner.y));

  // The radio buttons colour the shape; the check box outlines it.
  const BPoint blue = Middle(RowFrame(kBlueRow));
  ASSERT_TRUE(ClickInWindow(kMargin + 8, blue.y));
  EXPECT_TRUE(WaitForScreen([&] { return WindowPixel(centre.x, centre.y) == ToRgb(kPalette[2]); }))
      << Describe(WindowPixel(centre.x, centre.y));
  const BPoint edge(centre.x - kShapeHalfSize + 1, centre.y);
  EXPECT_EQ(WindowPixel(edge.x, edge.y), ToRgb(kPalette[2]));
  ASSERT_TRUE(ClickInWindow(kMargin + 8, Middle(RowFrame(kOutlineRow)).y));
  EXPECT_TRUE(WaitForScreen([&] { return WindowPixel(edge.x, edge.y) == ToRgb(kOutline); }))
      << Describe(WindowPixel(edge.x, edge.y));
  EXPECT_TRUE(WaitForLog("Colour: Blue\nOutline: on\n")) << ReadAll(log_);

  // Typed into the caption field, the text shows under the shape once Enter
  // reaches the default button.
  const BRect caption = RowFrame(kCaptionRow);
  ASSERT_TRUE(ClickInWindow(caption.left + kLabelWidth + 30, Middle(caption).y));
  ASSERT_TRUE(Xdotool("windowfocus --sync " + window_));
  ASSERT_TRUE(Xdotool("type --delay 30 Hello"));
  ASSERT_TRUE(Xdotool("key Return"));
  EXPECT_TRUE(WaitForLog("Caption: Hello\n")) << ReadAll(log_);
  EXPECT_TRUE(WaitForScreen([&] { return WindowInkOtherThan(ToRgb(kPaper), CaptionLine()) > 40; }));

  // The grid: the major line at x = 100 sits 100 pixels into the view; one
  // click on the right arrow moves the picture a step left.
  const BRect grid = GridFrame();
  const float between = grid.top + 25;  // a row between horizontal lines
  EXPECT_EQ(WindowPixel(grid.left + 100, between), ToRgb(kMajorLine));
  ASSERT_TRUE(ClickInWindow(grid.right - 6, grid.bottom + 8));
  EXPECT_TRUE(WaitForScreen([&] {
    return WindowPixel(grid.left + 100 - kScrollStep, between) == ToRgb(kMajorLine) &&
           !(WindowPixel(grid.left + 100, between) == ToRgb(kMajorLine));
  })) << "the picture did not move a step left";
  // The wheel over the picture moves it up: the line at y = 100 rises.
  const float column = grid.left + 25;
  EXPECT_EQ(MajorLineRowAbove(column, grid.top + 100, grid.top + 1), grid.top + 100);
  ASSERT_TRUE(ClickInWindow(Middle(grid).x, Middle(grid).y, 5));
  EXPECT_TRUE(WaitForScreen([&] {
    const float row = MajorLineRowAbove(column, grid.top + 100, grid.top + 1);
    return row > grid.top && row < grid.top + 100;
  })) << "the picture did not move up";

  // The alert: "Maybe" is button 1, and its index shows in the window.
  const BPoint ask = Middle(AskButtonFrame());
  ASSERT_TRUE(ClickInWindow(ask.x, ask.y));
  AnswerAlert(1, "demo-alert.png");
  EXPECT_TRUE(WaitForLog("Answer: 1 (Maybe)\n")) << ReadAll(log_);
  EXPECT_TRUE(WaitForScreen([&] { return WindowPixels(RowFrame(kAnswerRow)) != answerBefore; },
                            "demo-window-used.png"));
  const std::string firstAnswer = WindowPixels(RowFrame(kAnswerRow));

  // The menu bar's Demo menu asks too: its first entry, above a separator
  // and "Quit", each entry a line of text with padding (the rest of the
  // list's height).
  const BRect bar = MenuBarFrame();
  PickFromMenu(
      BPoint(bar.left + 20, Middle(bar).y), [](int height) { return 1 + (height - 2 - 8) / 4; },
      "demo-menubar.png");
  AnswerAlert(2, "demo-alert-again.png");
  EXPECT_TRUE(WaitForLog("Answer: 2 (Yes)\n")) << ReadAll(log_);
  EXPECT_TRUE(WaitForScreen([&] { return WindowPixels(RowFrame(kAnswerRow)) != firstAnswer; },
                            "demo-window-final.png"));

  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadAll(log_);
}

}  // namespace
}  // namespace display_test
