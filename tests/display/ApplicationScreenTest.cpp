// The application object's screen in a program that links the SDL backend:
// BApplication::OpenScreen() and CloseScreen().
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/display/memory/MemoryDisplay.h"
#include "platform/display/sdl/SdlDisplay.h"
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

}  // namespace
