// The SDL backend's clipboard and bell on a private Xvfb server: another
// program's text read whole, in one piece or in the many pieces X sends a
// large one in, up to the display's limit; nothing on the clipboard; a
// text offered only as Latin-1; this program's own text; and the bell.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/display/sdl/SdlDisplay.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

// Last: Xlib's macros (None, Bool, Status) clash with GoogleTest's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

using display::Display;
using display_test::ChildProcess;
using display_test::WaitUntil;
using display_test::XvfbServer;

constexpr size_t kMiB = size_t{1} << 20;

std::string ArtefactPath(const std::string &name) {
  return std::string(DISPLAY_TEST_ARTEFACTS) + "/" + name;
}

// Numbers counting up, cut to `size` bytes: a piece out of place or lost
// shows.
std::string CountingText(size_t size) {
  std::string text;
  text.reserve(size + 16);
  for (size_t number = 0; text.size() < size; ++number) text += std::to_string(number) + ' ';
  text.resize(size);
  return text;
}

class SdlClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(server_.Start(&error)) << error;
    setenv("DISPLAY", server_.DisplayName().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    display_ = display::SdlDisplay::Open(&error);
    ASSERT_NE(display_, nullptr) << error;
    connection_ = XOpenDisplay(server_.DisplayName().c_str());
    ASSERT_NE(connection_, nullptr);
  }
  void TearDown() override {
    display_.reset();
    if (connection_ != nullptr) XCloseDisplay(connection_);
  }

  ::Window ClipboardOwner() {
    return XGetSelectionOwner(connection_, XInternAtom(connection_, "CLIPBOARD", False));
  }

  // Another program, xclip, offers `bytes` on the clipboard as `target`;
  // returns once it owns the clipboard. The xclip of an earlier call must
  // have ended: the clipboard has no owner once the server sees it gone.
  void OfferWithXclip(const std::string &bytes, const char *target, ChildProcess *xclip) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string file = ArtefactPath("clipboard-" + name + ".txt");
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(WaitUntil([&] { return ClipboardOwner() == 0; })) << "the clipboard is owned";
    ASSERT_TRUE(
        xclip->StartCommand({"xclip", "-selection", "clipboard", "-quiet", "-t", target, file},
                            ArtefactPath("xclip-" + name + ".log")));
    ASSERT_TRUE(WaitUntil([&] { return ClipboardOwner() != 0; })) << "xclip took no clipboard";
  }

  XvfbServer server_;
  std::unique_ptr<display::SdlDisplay> display_;
  ::Display *connection_ = nullptr;
};

TEST_F(SdlClipboardTest, NothingOnTheClipboardIsNoText) {
  std::string text = "left over";
  EXPECT_TRUE(display_->ReadClipboardText(&text));
  EXPECT_EQ(text, "");
}

// X sends a text larger than one request in pieces: read whole up to the
// limit, refused past it; a refused text leaves nothing behind for the
// next read.
TEST_F(SdlClipboardTest, AnotherProgramsTextArrivesWholeUpToTheLimit) {
  if (!display_test::ProgramOnPath("xclip")) GTEST_SKIP() << "xclip is not installed";
  const struct {
    const char *name;
    size_t size;
    bool whole;
  } cases[] = {
      {"1 KiB", 1024, true},
      {"1 MiB", kMiB, true},
      {"3 MiB, in pieces", 3 * kMiB, true},
      {"past the limit", Display::kMaxClipboardBytes + 1, false},
      {"at the limit", Display::kMaxClipboardBytes, true},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.name);
    const std::string offered = CountingText(test.size);
    ChildProcess xclip;
    ASSERT_NO_FATAL_FAILURE(OfferWithXclip(offered, "UTF8_STRING", &xclip));
    std::string text = "left over";
    EXPECT_EQ(display_->ReadClipboardText(&text), test.whole);
    if (test.whole) {
      EXPECT_EQ(text.size(), offered.size());
      EXPECT_TRUE(text == offered) << "the text arrived changed";
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

TEST_F(SdlClipboardTest, ALatin1TextArrivesAsUtf8) {
  if (!display_test::ProgramOnPath("xclip")) GTEST_SKIP() << "xclip is not installed";
  ChildProcess xclip;
  ASSERT_NO_FATAL_FAILURE(OfferWithXclip("caf\xE9 \xBD", "STRING", &xclip));
  std::string text;
  EXPECT_TRUE(display_->ReadClipboardText(&text));
  EXPECT_EQ(text, "caf\xC3\xA9 \xC2\xBD");  // "café ½"
}

// This program's own text goes through the X server too, answered by the
// display thread.
TEST_F(SdlClipboardTest, ThisProgramsOwnLargeTextComesBack) {
  const std::string own = CountingText(4 * kMiB);
  display_->SetClipboardText(own);
  std::string text;
  EXPECT_TRUE(display_->ReadClipboardText(&text));
  EXPECT_TRUE(text == own) << text.size() << " bytes came back";
}

TEST_F(SdlClipboardTest, BeepRingsTheBell) {
  int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(connection_, &opcode, &eventBase, &errorBase, &major, &minor)) {
    GTEST_SKIP() << "the server has no XKB to report bells";
  }
  ASSERT_TRUE(XkbSelectEvents(connection_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask));
  XSync(connection_, False);
  display_->Beep();
  EXPECT_TRUE(WaitUntil([&] {
    while (XPending(connection_) > 0) {
      XEvent event;
      XNextEvent(connection_, &event);
      if (event.type == eventBase &&
          reinterpret_cast<XkbAnyEvent *>(&event)->xkb_type == XkbBellNotify) {
        return true;
      }
    }
    return false;
  })) << "no bell rang";
}

}  // namespace
