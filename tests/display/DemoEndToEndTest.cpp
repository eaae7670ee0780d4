// PlatformDemo on a private Xvfb server: its window's title and icon, its
// first frame, clicks, pulses and resizing, and its exit with 0 when the
// window is closed or "Quit" is picked; and its one-line complaint without
// a screen.
#include "tests/display/DemoDriver.h"

namespace display_test {
namespace {

using namespace demo_layout;

// The drawing view's centre, in window coordinates, at the window's
// opening size (the shape sits there until it is clicked elsewhere).
BPoint DrawingCentre(float widthGrowth = 0) {
  const BRect frame = DrawingFrame();
  return BPoint(frame.left + std::floor((frame.Width() + widthGrowth) / 2),
                frame.top + std::floor(frame.Height() / 2));
}

// A colour of the pulse swatch's colour wheel: far from every grey.
bool IsSaturated(const Rgb &colour) {
  const int high = std::max({colour.red, colour.green, colour.blue});
  const int low = std::min({colour.red, colour.green, colour.blue});
  return high - low > 100;
}

class DemoEndToEndTest : public DemoTest {};

TEST_F(DemoEndToEndTest, ShowsClicksPulsesAndResizingThenQuitsWhenClosed) {
  StartDemo("demo-e2e");
  const std::string name = RunCommand("xprop -id " + window_ + " WM_NAME _NET_WM_ICON").output;
  EXPECT_NE(name.find("\"Platform Demo\""), std::string::npos) << name.substr(0, 200);
  EXPECT_NE(name.find("Icon (32 x 32)"), std::string::npos) << name.substr(0, 200);

  // The first frame: a red circle in the middle of the drawing view, the
  // panel grey around the controls.
  const BPoint centre = DrawingCentre();
  const Rgb red = ToRgb(kPalette[0]);
  ASSERT_TRUE(WaitForScreen([&] { return WindowPixel(centre.x, centre.y) == red; }))
      << "screen shows " << Describe(WindowPixel(centre.x, centre.y));
  EXPECT_EQ(WindowPixel(kMargin / 2, kMenuBarHeight + kMargin / 2), ToRgb(kPanelGrey));
  const BRect pulse = PulseFrame();
  const Rgb firstPulse = WindowPixel(pulse.right - 4, pulse.top + 3);
  EXPECT_TRUE(IsSaturated(firstPulse)) << Describe(firstPulse);

  // The pulse swatch changes colour by itself.
  EXPECT_TRUE(
      WaitForScreen([&] { return !(WindowPixel(pulse.right - 4, pulse.top + 3) == firstPulse); }));

  // A click in the drawing view moves the shape under the pointer.
  const BPoint click(DrawingFrame().left + 60, DrawingFrame().top + 70);
  ASSERT_TRUE(ClickInWindow(click.x, click.y));
  EXPECT_TRUE(WaitForScreen([&] {
    return WindowPixel(click.x, click.y) == red && WindowPixel(centre.x, centre.y) == ToRgb(kPaper);
  }));

  // Resized by 100 x 100: the shape stays where it was clicked, the pulse
  // swatch keeps to the bottom-right corner, the grid takes the new room.
  ASSERT_TRUE(Xdotool("windowsize " + window_ + " " + std::to_string(int(kWindowWidth) + 100) +
                      " " + std::to_string(int(kWindowHeight) + 100)));
  const BRect scroll = ScrollFrame();
  EXPECT_TRUE(WaitForScreen([&] {
    return IsSaturated(WindowPixel(pulse.right + 100 - 4, pulse.top + 100 + 3)) &&
           WindowPixel(scroll.left + 40, scroll.bottom + 60) == ToRgb(kPaper);
  })) << "pulse swatch "
      << Describe(WindowPixel(pulse.right + 100 - 4, pulse.top + 100 + 3)) << ", grid "
      << Describe(WindowPixel(scroll.left + 40, scroll.bottom + 60));
  EXPECT_EQ(WindowPixel(click.x, click.y), red);

  // The close box: the window asks the application to quit, which exits 0.
  EXPECT_EQ(CloseAndWait(), 0) << "log: " << ReadAll(log_);
}

TEST_F(DemoEndToEndTest, QuitInTheDemoMenuExitsWithZero) {
  StartDemo("demo-quit");
  const BRect bar = MenuBarFrame();
  ASSERT_TRUE(ClickInWindow(bar.left + 20, std::floor((bar.top + bar.bottom) / 2)));
  std::string list;
  ASSERT_TRUE(WaitUntil([&] { return !(list = FindWindowNamed("_menu_")).empty(); }))
      << "the Demo menu did not open";
  WindowGeometry geometry;
  ASSERT_TRUE(GetGeometry(list, &geometry));
  // "Quit" is the last entry; the two entries share the list's height less
  // its one-pixel frame and the separator.
  const int entryHeight = (geometry.height - 2 - 8) / 2;
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(geometry.x + geometry.width / 2) + " " +
                      std::to_string(geometry.y + geometry.height - 1 - entryHeight / 2) +
                      " click 1"));
  EXPECT_EQ(demo_.WaitForExit(), 0) << "log: " << ReadAll(log_);
}

TEST(DemoWithoutScreenTest, SaysSoInOneLineAndFails) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  ChildProcess demo;
  const std::string log = ArtefactPath("demo-no-screen.log");
  ASSERT_TRUE(demo.Start(PLATFORM_DEMO_PROGRAM, log));
  EXPECT_EQ(demo.WaitForExit(), 1);
  EXPECT_EQ(ReadAll(log), "PlatformDemo: cannot open a display: DISPLAY is not set\n");
}

}  // namespace
}  // namespace display_test
