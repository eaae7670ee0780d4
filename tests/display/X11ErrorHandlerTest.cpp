// The SDL backend keeps the program alive through X protocol errors, such as
// a request that races the destruction of its window.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/display/sdl/SdlDisplay.h"
#include "platform/display/sdl/X11WindowClass.h"
#include "tests/display/XvfbServer.h"

// Last: Xlib's macros (None, Bool, Status) clash with GoogleTest's names.
#include <X11/Xlib.h>

namespace {

using display_test::XvfbServer;

// A window id that the server never handed out.
constexpr ::Window kNoSuchWindow = 0x3ffffff;

TEST(X11ErrorHandler, ErrorsAboutGoneWindowsAndOthersDoNotEndTheProgram) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  std::string error;
  ASSERT_TRUE(server.StartAsTheDisplay(&error)) << error;
  std::unique_ptr<display::SdlDisplay> sdl = display::SdlDisplay::Open(&error);
  ASSERT_NE(sdl, nullptr) << error;

  // The handler is process-wide, so errors on a second connection reach it too.
  ::Display *connection = XOpenDisplay(server.DisplayName().c_str());
  ASSERT_NE(connection, nullptr);
  const unsigned long before = display::X11ErrorCount();

  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = kNoSuchWindow;
  event.xclient.format = 32;
  XSendEvent(connection, kNoSuchWindow, False, NoEventMask, &event);  // BadWindow
  XSync(connection, False);
  EXPECT_EQ(display::X11ErrorCount(), before + 1);

  XGetAtomName(connection, static_cast<Atom>(0x7ffffff));  // BadAtom: reported, not fatal
  XSync(connection, False);
  EXPECT_EQ(display::X11ErrorCount(), before + 2);

  XCloseDisplay(connection);
  sdl.reset();
}

// SDL puts back, when it quits, the handler it found when it started: an
// error that arrives while it closes its connections (a wake-up it sent to a
// window destroyed meanwhile), or after, must still meet this handler, also
// for a display opened after the first one closed.
TEST(X11ErrorHandler, StaysInPlaceAcrossClosingAndReopeningTheDisplay) {
  if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  XvfbServer server;
  std::string error;
  ASSERT_TRUE(server.StartAsTheDisplay(&error)) << error;
  ::Display *connection = XOpenDisplay(server.DisplayName().c_str());
  ASSERT_NE(connection, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<display::SdlDisplay> sdl = display::SdlDisplay::Open(&error);
    ASSERT_NE(sdl, nullptr) << error;
    sdl.reset();
    const unsigned long before = display::X11ErrorCount();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = kNoSuchWindow;
    event.xclient.format = 32;
    XSendEvent(connection, kNoSuchWindow, False, NoEventMask, &event);  // BadWindow
    XSync(connection, False);  // Xlib's default handler would end the test here
    EXPECT_EQ(display::X11ErrorCount(), before + 1);
  }
  XCloseDisplay(connection);
}

}  // namespace
