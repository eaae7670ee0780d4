// The application object's screen in a program that links the SDL backend:
// BApplication::OpenScreen() and CloseScreen().
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/display/memory/MemoryDisplay.h"
#include "platform/display/sdl/SdlDisplay.h"
#include "platform/display/sdl/X11TextScale.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/ScreenResources.h"
#include "tests/display/XvfbServer.h"

namespace {

using display_test::XvfbServer;

constexpr const char *kSignature = "application/x-vnd.screen-test";

class ApplicationScreenTest : public ::testing::Test {
 protected:
  void TearDown() override { display::Display::Reset(); }
};

// A display installed before (as tests install a memory display) is the
// screen: nothing else is opened, even where no screen could be.
TEST_F(ApplicationScreenTest, AnInstalledDisplayIsTheScreen) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  auto memory = std::make_unique<display::MemoryDisplay>();
  display::Display *installed = memory.get();
  display::Display::Install(std::move(memory));
  BApplication application(kSignature);
  std::string why = "untouched";
  EXPECT_EQ(application.OpenScreen(&why), B_OK);
  EXPECT_EQ(why, "untouched");
  EXPECT_EQ(display::Display::Current(), installed);
}

// Where no screen can be opened: B_ERROR with the backend's one line, and
// no display installed, so that windows made anyway report it from Show().
TEST_F(ApplicationScreenTest, AScreenThatCannotBeOpenedIsReportedWithItsLine) {
  unsetenv("WAYLAND_DISPLAY");
  const struct {
    const char *what;
    const char *display;  // nullptr: unset
    const char *line;
  } kCases[] = {
      {"no DISPLAY", nullptr, "cannot open a display: DISPLAY is not set"},
      {"no server", ":7391", "cannot open a display: no X server answers at DISPLAY \":7391\""},
  };
  BApplication application(kSignature);
  for (const auto &test : kCases) {
    SCOPED_TRACE(test.what);
    if (test.display != nullptr) {
      setenv("DISPLAY", test.display, 1);
    } else {
      unsetenv("DISPLAY");
    }
    std::string why;
    EXPECT_EQ(application.OpenScreen(&why), B_ERROR);
    EXPECT_EQ(why, test.line);
    EXPECT_EQ(display::Display::Current(), nullptr);
    EXPECT_EQ(application.OpenScreen(nullptr), B_ERROR);  // the reason may be left unasked
  }
}

// On an X server: the screen is opened once and installed, a second call
// keeps it, and CloseScreen() closes it.
TEST_F(ApplicationScreenTest, TheScreenIsOpenedOnceAndClosedAgain) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  std::string error;
  ASSERT_TRUE(server.StartAsTheDisplay(&error)) << error;
  BApplication application(kSignature);
  std::string why;
  ASSERT_EQ(application.OpenScreen(&why), B_OK) << why;
  display::Display *screen = display::Display::Current();
  EXPECT_NE(dynamic_cast<display::SdlDisplay *>(screen), nullptr);
  EXPECT_EQ(application.OpenScreen(&why), B_OK);
  EXPECT_EQ(display::Display::Current(), screen);
  application.CloseScreen();
  EXPECT_EQ(display::Display::Current(), nullptr);
}

// The desktop's text scale: Xft.dpi over 96, times GDK_SCALE; settings
// that are no number, or out of all reason, count as absent.
TEST(DesktopTextScaleTest, XftDpiOverNinetySixTimesGdkScale) {
  const struct {
    const char *resources;
    const char *gdkScale;
    float scale;
  } kCases[] = {
      {"", "", 1},
      {"Xft.dpi:\t96\n", "", 1},
      {"Xft.dpi:\t192\n", "", 2},
      {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", "", 1.25f},
      {"*dpi:\t144\n", "", 1.5f},
      {"Xcursor.size:\t48\n", "", 1},
      {"", "2", 2},
      {"Xft.dpi:\t96\n", "2", 2},
      {"Xft.dpi:\t192\n", "2", 4},
      {"Xft.dpi:\tlarge\n", "", 1},
      {"Xft.dpi:\t0\n", "", 1},
      {"Xft.dpi:\t100000\n", "", 1},
      {"", "two", 1},
      {"", "0", 1},
      {"", "-2", 1},
      {"", "2x", 1},
      {"", "1000", 1},
  };
  for (const auto &test : kCases) {
    SCOPED_TRACE(std::string("resources \"") + test.resources + "\", GDK_SCALE \"" + test.gdkScale +
                 "\"");
    EXPECT_FLOAT_EQ(display::TextScaleFor(test.resources, test.gdkScale), test.scale);
  }
}

// On an X server whose resources say Xft.dpi 192, or with GDK_SCALE 2, the
// opened screen's text scale is 2; without either it is 1.
TEST_F(ApplicationScreenTest, TheOpenedScreenHasTheDesktopsTextScale) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  std::string error;
  ASSERT_TRUE(server.StartAsTheDisplay(&error)) << error;
  display_test::ChildProcess keeper;
  const std::string keeperLog = std::string(DISPLAY_TEST_ARTEFACTS) + "/resources-keeper.log";
  const struct {
    const char *what;
    const char *resources;
    const char *gdkScale;  // nullptr: unset
    float scale;
  } kCases[] = {
      {"nothing said", "", nullptr, 1},
      {"Xft.dpi 192", "Xft.dpi: 192", nullptr, 2},
      {"GDK_SCALE 2", "", "2", 2},
  };
  BApplication application(kSignature);
  for (const auto &test : kCases) {
    SCOPED_TRACE(test.what);
    ASSERT_TRUE(display_test::SetScreenResources(test.resources, &keeper, keeperLog, &error))
        << error;
    if (test.gdkScale != nullptr) {
      setenv("GDK_SCALE", test.gdkScale, 1);
    } else {
      unsetenv("GDK_SCALE");
    }
    std::string why;
    ASSERT_EQ(application.OpenScreen(&why), B_OK) << why;
    EXPECT_FLOAT_EQ(display::Display::Current()->TextScale(), test.scale);
    application.CloseScreen();
  }
  unsetenv("GDK_SCALE");
}

}  // namespace
