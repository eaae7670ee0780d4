// SdlDisplay on a private Xvfb server: what reaches the X screen, and what the
// X tools' clicks, keys and window requests give back as events; the
// clipboard (another program's text read whole, in one piece or in the many
// pieces X sends a large one in, up to the display's limit; nothing on it; a
// text offered only as Latin-1; this program's own text) and the bell.
#include "platform/display/sdl/SdlDisplay.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/display/ChildProcess.h"
#include "tests/display/EventRecorder.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

// Last: Xlib's macros (None, Bool, Status) clash with GoogleTest's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

using display::Event;
using display::EventType;
using display_test::ChildProcess;
using display_test::EventRecorder;
using display_test::Rgb;
using display_test::RunCommand;
using display_test::Screenshot;
using display_test::WaitUntil;
using display_test::XvfbServer;

// SetUp() gives this name to the display, and the tests find its windows on the X server by it.
constexpr const char *kWindowClass = "application/x-vnd.display-test";
// Alpha is in the top byte, then red, green and blue, the order in which ToRgb() takes them apart.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00C800;

// A frame of one colour with a 10 x 10 marker square at (20, 20).
std::vector<uint32_t> MakeFrame(int width, int height, uint32_t colour, uint32_t marker) {
  // Rows are packed, so callers pass width * 4 as the stride. The marker is written without a
  // bounds check: both sides must be at least 30 pixels. The smallest frame used here is 80 x 60.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, colour);
  for (int y = 20; y < 30; ++y) {
    for (int x = 20; x < 30; ++x) pixels[static_cast<size_t>(y) * width + x] = marker;
  }
  return pixels;
}

// Each cast keeps the low byte of the shifted value and the alpha is dropped: 0xFF00C800 gives (0,
// 200, 0).
Rgb ToRgb(uint32_t argb) {
  return Rgb{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
             static_cast<uint8_t>(argb)};
}

std::string ArtefactPath(const std::string &name) {
  return std::string(DISPLAY_TEST_ARTEFACTS) + "/" + name;
}

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(server_.StartAsTheDisplay(&error)) << error;
    display_ = display::SdlDisplay::Open(&error);
    ASSERT_NE(display_, nullptr) << error;
    display_->SetApplicationName(kWindowClass);
  }

  // Creates a window, shows it with a red frame carrying a blue marker and
  // waits until X reports it visible. Fills xWindow_ with its X id.
  display::WindowId OpenWindow(display::WindowSpec windowSpec) {
    const display::WindowId id = display_->CreateWindow(windowSpec, &recorder_);
    EXPECT_NE(id, 0u);
    // Showing alone does not map the window; the frame presented below is needed as well, as
    // WindowAppearsOnlyWithItsFirstFrame checks.
    display_->ShowWindow(id, true);
    std::vector<uint32_t> frame = MakeFrame(windowSpec.width, windowSpec.height, kRed, kBlue);
    display_->PresentFrame(id, frame.data(), windowSpec.width, windowSpec.height,
                           windowSpec.width * 4);
    // The ASSERT macros work only in functions returning void, so this is an EXPECT: after a
    // failure xWindow_ is empty and the test goes on. The lookup goes by class, so it suits a
    // moment when one window of the display is visible.
    EXPECT_TRUE(WaitUntil([&] {
      xWindow_ = display_test::FindVisibleWindowByClass(kWindowClass);
      return !xWindow_.empty();
    })) << "the window never became visible";
    return id;
  }

  // The screen positions in the tests follow from these numbers: the window covers x 100 to 299
  // and y 80 to 229, and the marker of its frame covers x 120 to 129 and y 100 to 109.
  static display::WindowSpec TestSpec() {
    display::WindowSpec windowSpec;
    windowSpec.title = "Display Test";
    windowSpec.x = 100;
    windowSpec.y = 80;
    windowSpec.width = 200;
    windowSpec.height = 150;
    return windowSpec;
  }

  // Waits until the screen shows `expected` at (x, y); keeps the last picture.
  bool WaitForScreenPixel(int x, int y, Rgb expected, const std::string &artefact) {
    // Each attempt takes a new picture over the same file, so after a failure the PNG shows the
    // last state seen. After a success shot_ still holds the matching picture, and tests read
    // further pixels from it without another wait.
    return WaitUntil([&] {
      return shot_.Take(ArtefactPath(artefact), XvfbServer::kScreenWidth,
                        XvfbServer::kScreenHeight) &&
             shot_.Pixel(x, y) == expected;
    });
  }

  // The arguments pass through the shell, so the caller quotes what needs quoting. True means only
  // that xdotool ended with status 0; the events it caused may reach the recorder later.
  bool Xdotool(const std::string &arguments) {
    return RunCommand("xdotool " + arguments + " >/dev/null 2>&1").exitStatus == 0;
  }

  XvfbServer server_;  // declared first: the display closes before the server ends
  // Declared before display_, and so destroyed after it: windows that a test leaves open still
  // have their sink while the display shuts down.
  EventRecorder recorder_;
  std::unique_ptr<display::SdlDisplay> display_;
  std::string xWindow_;
  Screenshot shot_;
};

// The wait at (105, 85), a point outside the marker, makes sure the frame has been drawn. The
// pixel checks after it all read that one picture, so they need no waits of their own.
TEST_F(SdlDisplayTest, WindowShowsItsFrameWithTitleClassAndPosition) {
  OpenWindow(TestSpec());
  ASSERT_TRUE(WaitForScreenPixel(100 + 5, 80 + 5, ToRgb(kRed), "sdl-window.png"))
      << "screen shows " << Describe(shot_.Pixel(105, 85));
  EXPECT_EQ(shot_.Pixel(100 + 20, 80 + 20), ToRgb(kBlue));  // the marker's corners
  EXPECT_EQ(shot_.Pixel(100 + 29, 80 + 29), ToRgb(kBlue));
  EXPECT_EQ(shot_.Pixel(100 + 30, 80 + 30), ToRgb(kRed));
  EXPECT_EQ(shot_.Pixel(100 + 199, 80 + 149), ToRgb(kRed));  // the last pixel is inside
  EXPECT_NE(shot_.Pixel(100 + 200, 80 + 150), ToRgb(kRed));  // the next one is outside
  EXPECT_NE(shot_.Pixel(99, 79), ToRgb(kRed));

  const std::string properties = RunCommand("xprop -id " + xWindow_ + " WM_CLASS WM_NAME").output;
  // WM_CLASS holds two strings, the instance and the class, and both must be the application name.
  EXPECT_NE(properties.find("\"application/x-vnd.display-test\", "
                            "\"application/x-vnd.display-test\""),
            std::string::npos)
      << properties;
  EXPECT_NE(properties.find("\"Display Test\""), std::string::npos) << properties;
  const std::string geometry = RunCommand("xdotool getwindowgeometry " + xWindow_).output;
  // Without a window manager nothing puts a border or title bar around the window, so X reports
  // just the position and size of the specification.
  EXPECT_NE(geometry.find("Position: 100,80"), std::string::npos) << geometry;
  EXPECT_NE(geometry.find("Geometry: 200x150"), std::string::npos) << geometry;
}

TEST_F(SdlDisplayTest, NonAsciiTitleArrivesAsUtf8) {
  display::WindowSpec windowSpec = TestSpec();
  // The bytes are e circumflex (C3 AA) and the euro sign (E2 82 AC). A hex escape takes in all hex
  // digits that follow it; the `t` after \xAA is none, so the escape ends there.
  windowSpec.title = "Fen\xC3\xAAtre \xE2\x82\xAC";
  OpenWindow(windowSpec);
  // _NET_WM_NAME is the title property defined as UTF-8, so the bytes are looked for unchanged in
  // what xprop prints.
  const std::string name = RunCommand("xprop -id " + xWindow_ + " _NET_WM_NAME").output;
  EXPECT_NE(name.find(windowSpec.title), std::string::npos) << name;
}

TEST_F(SdlDisplayTest, WindowAppearsOnlyWithItsFirstFrame) {
  const display::WindowId id = display_->CreateWindow(TestSpec(), &recorder_);
  ASSERT_NE(id, 0u);
  display_->ShowWindow(id, true);
  // Until a frame arrives the window stays unmapped. ClipboardText waits for
  // the display thread, so the show request has been handled by now.
  display_->ClipboardText();
  // Checked once and not waited for: a wait for an empty result would also pass if the window had
  // been visible for a moment. The round trip above is what gives the check its meaning.
  EXPECT_EQ(display_test::FindVisibleWindowByClass(kWindowClass), "");
  std::vector<uint32_t> frame = MakeFrame(200, 150, kGreen, kBlue);
  display_->PresentFrame(id, frame.data(), 200, 150, 200 * 4);
  EXPECT_TRUE(WaitForScreenPixel(105, 85, ToRgb(kGreen), "sdl-first-frame.png"));
}

TEST_F(SdlDisplayTest, ShownAgainItRepaintsFromTheLastFrame) {
  const display::WindowId id = OpenWindow(TestSpec());
  ASSERT_TRUE(WaitForScreenPixel(105, 85, ToRgb(kRed), "sdl-repaint.png"));
  display_->ShowWindow(id, false);
  // The window must be gone from the screen first; otherwise the pixel checks below could be met
  // by the picture from before it was hidden.
  ASSERT_TRUE(
      WaitUntil([&] { return display_test::FindVisibleWindowByClass(kWindowClass).empty(); }));
  display_->ShowWindow(id, true);
  // No frame is presented after the window is shown again, so the marker can only come from pixels
  // the display kept. (125, 105) is (25, 25) in the window, inside the marker.
  EXPECT_TRUE(WaitForScreenPixel(100 + 25, 80 + 25, ToRgb(kBlue), "sdl-repaint.png"));
  EXPECT_EQ(shot_.Pixel(105, 85), ToRgb(kRed));
}

TEST_F(SdlDisplayTest, ALaterFrameReplacesEarlierOnesAndHonoursTheStride) {
  const display::WindowId id = OpenWindow(TestSpec());
  // Frames of a wider buffer (stride 256 pixels) from another thread, as a
  // window thread would send them; only the last one must stay on screen.
  std::thread windowThread([&] {
    // Only the left 200 of the 256 columns belong to the window, so a row starts every 1024 bytes
    // and not every 800.
    std::vector<uint32_t> buffer(256 * 150);
    for (uint32_t step = 0; step < 40; ++step) {
      // The shift binds tighter than the `|`, so only the green byte varies. It ends at 39 * 5 =
      // 195, below the 200 of kGreen, so no earlier frame can pass for the last one.
      std::fill(buffer.begin(), buffer.end(), 0xFF000000 | (step * 5) << 8);
      display_->PresentFrame(id, buffer.data(), 200, 150, 256 * 4);
    }
    std::fill(buffer.begin(), buffer.end(), kGreen);
    // The buffer is refilled as soon as each call returns and dies with the thread, so the test
    // relies on the display not reading it afterwards.
    display_->PresentFrame(id, buffer.data(), 200, 150, 256 * 4);
  });
  windowThread.join();
  // This is the window's last pixel, at (299, 229). The thread has been joined, so every frame was
  // handed over before the wait begins.
  EXPECT_TRUE(WaitForScreenPixel(100 + 199, 80 + 149, ToRgb(kGreen), "sdl-last-frame.png"));
  EXPECT_EQ(shot_.Pixel(105, 85), ToRgb(kGreen));
}

TEST_F(SdlDisplayTest, ClicksArriveInWindowCoordinatesWithButtonsCountAndModifiers) {
  OpenWindow(TestSpec());
  ASSERT_TRUE(Xdotool("mousemove --window " + xWindow_ + " 30 40 click 1"));
  Event up;
  // The release follows the press, so once it has arrived the list of presses taken next is
  // complete and must hold exactly one.
  ASSERT_TRUE(recorder_.WaitForType(EventType::kMouseUp, &up));
  std::vector<Event> downs = recorder_.OfType(EventType::kMouseDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].x, 30);
  EXPECT_EQ(downs[0].y, 40);
  EXPECT_EQ(downs[0].buttons, display::kButtonPrimary);
  EXPECT_EQ(downs[0].clicks, 1);
  // `buttons` tells what is held after the event, so it is 0 once the only pressed button is up.
  EXPECT_EQ(up.buttons, 0);
  EXPECT_EQ(up.x, 30);

  // The recorder searches from its oldest event, so the first click is dropped before the next
  // part.
  recorder_.Clear();
  // Keys go to the window with the focus; without it the display would not see Control go down.
  ASSERT_TRUE(Xdotool("windowfocus --sync " + xWindow_));
  ASSERT_TRUE(Xdotool("mousemove --window " + xWindow_ +
                      " 50 60 keydown ctrl click --repeat 2 --delay 30 3 keyup ctrl"));
  Event second;
  // Two presses 30 ms apart count as a double click. The first has `clicks` 1, so this condition
  // picks out the second.
  ASSERT_TRUE(recorder_.WaitFor(
      [](const Event &e) { return e.type == EventType::kMouseDown && e.clicks == 2; }, &second));
  EXPECT_EQ(second.x, 50);
  EXPECT_EQ(second.y, 60);
  EXPECT_EQ(second.buttons, display::kButtonSecondary);  // X button 3 is the right one
  EXPECT_EQ(second.modifiers, display::kModControl);
}

TEST_F(SdlDisplayTest, PointerMotionAndWheelArrive) {
  OpenWindow(TestSpec());
  ASSERT_TRUE(Xdotool("mousemove --window " + xWindow_ + " 70 90"));
  Event moved;
  // Asks for the exact position, so motion events from points on the way are passed over.
  ASSERT_TRUE(recorder_.WaitFor(
      [](const Event &e) { return e.type == EventType::kMouseMoved && e.x == 70 && e.y == 90; },
      &moved));
  EXPECT_EQ(moved.buttons, 0);
  ASSERT_TRUE(Xdotool("click 5"));  // wheel towards the user: scroll down
  Event wheel;
  ASSERT_TRUE(recorder_.WaitForType(EventType::kMouseWheel, &wheel));
  // A positive wheelY means scrolling down. The wheel event also carries the pointer position left
  // by the move above.
  EXPECT_GT(wheel.wheelY, 0);
  EXPECT_EQ(wheel.x, 70);
  EXPECT_EQ(wheel.y, 90);
  // Without this the next wait would return the first wheel event again, as WaitForType() gives
  // the oldest match.
  recorder_.Clear();
  ASSERT_TRUE(Xdotool("click 4"));
  ASSERT_TRUE(recorder_.WaitForType(EventType::kMouseWheel, &wheel));
  EXPECT_LT(wheel.wheelY, 0);
  // (900, 700) lies outside the window, which ends at (299, 229), so the pointer leaves it.
  ASSERT_TRUE(Xdotool("mousemove 900 700"));
  Event exited;
  EXPECT_TRUE(recorder_.WaitForType(EventType::kMouseExited, &exited));
}

TEST_F(SdlDisplayTest, TypingGivesKeysWithModifiersAndUtf8Text) {
  OpenWindow(TestSpec());
  ASSERT_TRUE(Xdotool("windowfocus --sync " + xWindow_));
  Event activated;
  // Keys sent before the window is active could be lost, so typing starts only after this event.
  ASSERT_TRUE(recorder_.WaitForType(EventType::kActivated, &activated));
  ASSERT_TRUE(Xdotool("type --delay 20 aB"));
  ASSERT_TRUE(Xdotool("key --delay 20 Return F5 ctrl+x"));
  Event last;
  // The release of `x` comes after all the presses that are checked, so the list below is
  // complete.
  ASSERT_TRUE(recorder_.WaitFor(
      [](const Event &e) { return e.type == EventType::kKeyUp && e.key == 'x'; }, &last));

  std::vector<Event> downs = recorder_.OfType(EventType::kKeyDown);
  // The five are a, B, Return, F5 and x. Shift, pressed for `B`, and Control, pressed for `x`,
  // give no key-down event of their own; they show only in `modifiers`.
  ASSERT_EQ(downs.size(), 5u);
  EXPECT_EQ(downs[0].key, 'a');
  EXPECT_EQ(downs[0].modifiers, 0u);
  EXPECT_EQ(downs[1].key, 'B');
  EXPECT_EQ(downs[1].text, "B");
  EXPECT_EQ(downs[2].text, "\n");
  EXPECT_EQ(downs[1].modifiers, display::kModShift);
  EXPECT_EQ(downs[2].key, display::kKeyEnter);
  EXPECT_EQ(downs[3].key, display::kKeyFunction);
  EXPECT_EQ(downs[3].functionKey, 5);
  EXPECT_EQ(downs[4].key, 'x');
  EXPECT_EQ(downs[4].modifiers, display::kModControl);

  std::vector<Event> texts = recorder_.OfType(EventType::kTextInput);
  // Only `a` and `B` are typed text: Return, F5 and Control+x give key events but no text input.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "a");
  EXPECT_EQ(texts[1].text, "B");

  // Characters outside the keyboard map: xdotool maps a spare key to each
  // one just before pressing it, which a busy client may see too late, so
  // each gets a few tries.
  for (const std::string text : {"\xC3\xA9", "\xE2\x82\xAC"}) {  // e acute, euro sign
    bool arrived = false;
    for (int attempt = 0; attempt < 5 && !arrived; ++attempt) {
      ASSERT_TRUE(Xdotool("type --delay 50 '" + text + "'"));
      Event typed;
      // Each try waits up to 2 seconds, so a character gets about 10 seconds in all. The recorder
      // is not cleared between tries, so text that arrives late from an earlier one counts too.
      arrived = recorder_.WaitFor(
          [&](const Event &e) { return e.type == EventType::kTextInput && e.text == text; }, &typed,
          std::chrono::milliseconds(2000));
    }
    EXPECT_TRUE(arrived) << "no text input " << text;
  }
}

TEST_F(SdlDisplayTest, ResizeMoveAndCloseRequestsArrive) {
  OpenWindow(TestSpec());
  ASSERT_TRUE(Xdotool("windowsize " + xWindow_ + " 300 220"));
  Event resized;
  ASSERT_TRUE(recorder_.WaitForType(EventType::kResized, &resized));
  EXPECT_EQ(resized.width, 300);
  EXPECT_EQ(resized.height, 220);

  ASSERT_TRUE(Xdotool("windowmove " + xWindow_ + " 240 160"));
  Event moved;
  // Only x is in the condition, so a wrong y fails the comparison below with its value and not as
  // a bare timeout.
  ASSERT_TRUE(recorder_.WaitFor(
      [](const Event &e) { return e.type == EventType::kMoved && e.x == 240; }, &moved));
  EXPECT_EQ(moved.y, 160);

  // No close request may have come from the resizing or moving, so the one awaited below is the
  // answer to the helper program.
  EXPECT_TRUE(recorder_.OfType(EventType::kCloseRequested).empty());
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + xWindow_).exitStatus, 0);
  Event close;
  EXPECT_TRUE(recorder_.WaitForType(EventType::kCloseRequested, &close));
}

TEST_F(SdlDisplayTest, ProgramChangesReachTheXWindow) {
  const display::WindowId id = OpenWindow(TestSpec());
  display_->SetWindowTitle(id, "Renamed");
  display_->SetWindowFrame(id, 300, 200, 260, 180);
  // The new size, 260 x 180, lies between these limits, so setting them gives no reason to resize
  // the window again.
  display_->SetWindowSizeLimits(id, 120, 90, 640, 480);
  // SetWindowIcon() takes no size, only the pixels: 32 x 32 of them in the colour format of the
  // frames.
  std::vector<uint32_t> icon(32 * 32, kGreen);
  display_->SetWindowIcon(id, icon.data());
  display_->ClipboardText();  // the display thread has handled the requests

  // The round trip covers the display thread only; the X server may apply the move a little later,
  // so the position is polled.
  EXPECT_TRUE(WaitUntil([&] {
    return RunCommand("xdotool getwindowgeometry " + xWindow_).output.find("Position: 300,200") !=
           std::string::npos;
  }));
  const std::string geometry = RunCommand("xdotool getwindowgeometry " + xWindow_).output;
  EXPECT_NE(geometry.find("Geometry: 260x180"), std::string::npos) << geometry;
  const std::string properties =
      RunCommand("xprop -id " + xWindow_ + " WM_NAME WM_NORMAL_HINTS _NET_WM_ICON").output;
  EXPECT_NE(properties.find("\"Renamed\""), std::string::npos) << properties;
  EXPECT_NE(properties.find("minimum size: 120 by 90"), std::string::npos) << properties;
  EXPECT_NE(properties.find("maximum size: 640 by 480"), std::string::npos) << properties;
  // xprop prints a whole icon, so the failure message is cut to its first 300 characters.
  EXPECT_NE(properties.find("Icon (32 x 32)"), std::string::npos) << properties.substr(0, 300);
  // The program's own resizing is not reported back as the user's.
  EXPECT_TRUE(recorder_.OfType(EventType::kResized).empty());
}

TEST_F(SdlDisplayTest, ActivatingAWindowTakesTheFocusBack) {
  const display::WindowId first = OpenWindow(TestSpec());
  Event event;
  ASSERT_TRUE(recorder_.WaitForType(EventType::kActivated, &event));

  // A second window appears and takes the focus.
  EventRecorder second;
  display::WindowSpec windowSpec = TestSpec();
  // The first window ends at x 299, so the two do not overlap.
  windowSpec.x = 400;
  const display::WindowId other = display_->CreateWindow(windowSpec, &second);
  display_->ShowWindow(other, true);
  std::vector<uint32_t> frame = MakeFrame(200, 150, kGreen, kBlue);
  display_->PresentFrame(other, frame.data(), 200, 150, 200 * 4);
  ASSERT_TRUE(second.WaitForType(EventType::kActivated, &event));
  ASSERT_TRUE(recorder_.WaitForType(EventType::kDeactivated, &event));

  display_->ActivateWindow(first);
  EXPECT_TRUE(second.WaitForType(EventType::kDeactivated, &event));
  // Counts the events because the activation from the opening is still recorded: WaitForType()
  // would return that one at once and prove nothing.
  EXPECT_TRUE(WaitUntil([&] { return recorder_.OfType(EventType::kActivated).size() == 2; }));
  // `second` goes out of scope before the fixture closes the display, so its window must be
  // destroyed while the sink still exists.
  display_->DestroyWindow(other);
}

TEST_F(SdlDisplayTest, ActivatingAWindowWithAShownDialogActivatesTheDialog) {
  const display::WindowId parent = OpenWindow(TestSpec());
  Event event;
  ASSERT_TRUE(recorder_.WaitForType(EventType::kActivated, &event));

  // A dialog of the window, over its middle.
  EventRecorder dialogEvents;
  display::WindowSpec windowSpec = TestSpec();
  windowSpec.kind = display::WindowKind::kModal;
  windowSpec.x = 150;
  windowSpec.y = 120;
  windowSpec.width = 100;
  windowSpec.height = 60;
  const display::WindowId dialog = display_->CreateWindow(windowSpec, &dialogEvents);
  // The dialog is tied to its parent before it is shown, so the relation is known by the time it
  // becomes active.
  display_->SetModalParent(dialog, parent);
  display_->ShowWindow(dialog, true);
  std::vector<uint32_t> frame = MakeFrame(100, 60, kGreen, kBlue);
  display_->PresentFrame(dialog, frame.data(), 100, 60, 100 * 4);
  ASSERT_TRUE(dialogEvents.WaitForType(EventType::kActivated, &event));
  ASSERT_TRUE(recorder_.WaitForType(EventType::kDeactivated, &event));

  // Asked to activate the window, the display activates its dialog: the
  // window is not activated on the way, the dialog stays in front and a
  // key typed next reaches it.
  display_->ActivateWindow(parent);
  display_->ClipboardText();  // a round trip: the activation has been asked of X
  ASSERT_TRUE(Xdotool("key x"));
  ASSERT_TRUE(dialogEvents.WaitForType(EventType::kKeyDown, &event));
  // The one activation is that of the opening; a second would mean the parent took the focus on
  // the way to the dialog.
  EXPECT_EQ(recorder_.OfType(EventType::kActivated).size(), 1u);
  EXPECT_TRUE(recorder_.OfType(EventType::kKeyDown).empty());
  // (200, 150) is (50, 30) in the dialog, green and just outside its marker. If the parent lay in
  // front, the same point would show its red.
  EXPECT_TRUE(WaitForScreenPixel(150 + 50, 120 + 30, ToRgb(kGreen), "sdl-dialog-activation.png"));
  display_->DestroyWindow(dialog);
}

TEST_F(SdlDisplayTest, FixedSizeWindowsTellTheWindowManager) {
  display::WindowSpec windowSpec = TestSpec();
  // X has no flag for a fixed size in these hints: a window says so by giving its own size as both
  // minimum and maximum.
  windowSpec.resizable = false;
  OpenWindow(windowSpec);
  const std::string hints = RunCommand("xprop -id " + xWindow_ + " WM_NORMAL_HINTS").output;
  EXPECT_NE(hints.find("minimum size: 200 by 150"), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: 200 by 150"), std::string::npos) << hints;
}

TEST_F(SdlDisplayTest, PopUpWindowsAreMenusAboveOthers) {
  display::WindowSpec windowSpec = TestSpec();
  windowSpec.kind = display::WindowKind::kPopUp;
  OpenWindow(windowSpec);
  // The EWMH window type is what tells a window manager or compositor to treat the window as a
  // menu.
  const std::string type = RunCommand("xprop -id " + xWindow_ + " _NET_WM_WINDOW_TYPE").output;
  EXPECT_NE(type.find("_NET_WM_WINDOW_TYPE_POPUP_MENU"), std::string::npos) << type;
}

TEST_F(SdlDisplayTest, AShownPopUpLeavesTheFocusWithTheWindowItBelongsTo) {
  OpenWindow(TestSpec());
  const std::string owner = xWindow_;
  Event event;
  ASSERT_TRUE(recorder_.WaitForType(EventType::kActivated, &event));
  // xdotool prints the id of the focused window first, so the output must begin with the owner's
  // id.
  ASSERT_TRUE(
      WaitUntil([&] { return RunCommand("xdotool getwindowfocus").output.find(owner) == 0; }));

  // A list over the window's lower half, shown twice (opened, closed, opened).
  EventRecorder list;
  display::WindowSpec windowSpec = TestSpec();
  windowSpec.kind = display::WindowKind::kPopUp;
  windowSpec.x = 150;
  windowSpec.y = 150;
  windowSpec.width = 80;
  windowSpec.height = 60;
  const display::WindowId popUp = display_->CreateWindow(windowSpec, &list);
  std::vector<uint32_t> frame = MakeFrame(80, 60, kGreen, kBlue);
  // Presented once, before the first showing; both rounds below show this same frame.
  display_->PresentFrame(popUp, frame.data(), 80, 60, 80 * 4);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("showing " + std::to_string(round + 1));
    display_->ShowWindow(popUp, true);
    // (190, 190) is (40, 40) in the list, green and outside its marker. In the window below, the
    // point is red, so the two colours tell whether the list is showing. The focus is checked only
    // once the list is on the screen.
    ASSERT_TRUE(WaitForScreenPixel(150 + 40, 150 + 40, ToRgb(kGreen), "sdl-pop-up-focus.png"));
    EXPECT_EQ(RunCommand("xdotool getwindowfocus").output.find(owner), 0u)
        << "focus is on " << RunCommand("xdotool getwindowfocus").output;
    display_->ShowWindow(popUp, false);
    ASSERT_TRUE(WaitForScreenPixel(150 + 40, 150 + 40, ToRgb(kRed), "sdl-pop-up-focus.png"));
  }
  // A key typed now still reaches the window, which never lost the focus.
  ASSERT_TRUE(Xdotool("key x"));
  EXPECT_TRUE(recorder_.WaitForType(EventType::kKeyDown, &event));
  EXPECT_TRUE(list.OfType(EventType::kActivated).empty());
  EXPECT_TRUE(recorder_.OfType(EventType::kDeactivated).empty());
  display_->DestroyWindow(popUp);
}

TEST_F(SdlDisplayTest, DestroyedWindowLeavesTheScreenAndItsSinkIsNotCalled) {
  const display::WindowId id = OpenWindow(TestSpec());
  display_->DestroyWindow(id);
  // Cleared after DestroyWindow(), so whatever is recorded from here on came in after the window
  // was destroyed.
  recorder_.Clear();
  ASSERT_TRUE(
      WaitUntil([&] { return display_test::FindVisibleWindowByClass(kWindowClass).empty(); }));
  // (150, 120) was inside the window, so the click would have reached it.
  Xdotool("mousemove 150 120 click 1");
  display_->ClipboardText();  // a round trip through the display thread
  EXPECT_TRUE(recorder_.OfType(EventType::kMouseDown).empty());
}

// Notes calls that run, or still run, after its window was destroyed. The
// first call lingers, so that DestroyWindow() meets a call in progress.
class LingeringSink : public display::EventSink {
 public:
  void HandleDisplayEvent(const Event &) override {
    // Counted at both ends of the call: here one that starts after the window was destroyed, below
    // one that is still running then.
    if (destroyed_) ++late_;
    // exchange() returns the former value, so only the first call sleeps.
    if (!entered_.exchange(true)) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (destroyed_) ++late_;
  }
  // Atomic because the display's thread runs the handler while the test's thread reads and writes
  // these.
  std::atomic<bool> entered_{false};
  std::atomic<bool> destroyed_{false};
  std::atomic<int> late_{0};
};

TEST_F(SdlDisplayTest, DestroyWindowWaitsForASinkCallInProgress) {
  LingeringSink sink;
  const display::WindowId id = display_->CreateWindow(TestSpec(), &sink);
  display_->ShowWindow(id, true);
  std::vector<uint32_t> frame = MakeFrame(200, 150, kRed, kBlue);
  display_->PresentFrame(id, frame.data(), 200, 150, 200 * 4);
  ASSERT_TRUE(WaitUntil([&] {
    xWindow_ = display_test::FindVisibleWindowByClass(kWindowClass);
    return !xWindow_.empty();
  }));
  ASSERT_TRUE(Xdotool("mousemove --window " + xWindow_ + " 20 30"));
  // Any event sets this; the pointer move above makes sure that one comes.
  ASSERT_TRUE(WaitUntil([&] { return sink.entered_.load(); }));
  display_->DestroyWindow(id);
  // Set right after DestroyWindow() returns: from here on, a call that starts or ends counts as
  // late.
  sink.destroyed_ = true;
  Xdotool("mousemove 150 120 mousemove 160 125");
  display_->ClipboardText();  // a round trip: the display thread is past the call
  EXPECT_EQ(sink.late_, 0);
}

// Closes its window from inside the display's call, as a window might.
class ClosingSink : public display::EventSink {
 public:
  explicit ClosingSink(display::Display *display) : display_(display) {}
  void HandleDisplayEvent(const Event &event) override {
    if (event.type == EventType::kCloseRequested) {
      // The call in progress is this very one, so if DestroyWindow() waited for it to end here, it
      // would wait for itself.
      display_->DestroyWindow(event.window);
      // Reached only when DestroyWindow() has returned, so the test's wait for it also detects a
      // deadlock.
      closed_ = true;
    }
  }
  display::Display *display_;
  std::atomic<bool> closed_{false};
};

TEST_F(SdlDisplayTest, ASinkMayDestroyItsWindowWhileHandlingAnEvent) {
  ClosingSink sink(display_.get());
  const display::WindowId id = display_->CreateWindow(TestSpec(), &sink);
  display_->ShowWindow(id, true);
  std::vector<uint32_t> frame = MakeFrame(200, 150, kRed, kBlue);
  display_->PresentFrame(id, frame.data(), 200, 150, 200 * 4);
  ASSERT_TRUE(WaitUntil([&] {
    xWindow_ = display_test::FindVisibleWindowByClass(kWindowClass);
    return !xWindow_.empty();
  }));
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + xWindow_).exitStatus, 0);
  ASSERT_TRUE(WaitUntil([&] { return sink.closed_.load(); }));
  EXPECT_TRUE(
      WaitUntil([&] { return display_test::FindVisibleWindowByClass(kWindowClass).empty(); }));
  // Reading the text back needs the display thread, so this shows it still runs after the nested
  // call.
  display_->SetClipboardText("still answering");
  EXPECT_EQ(display_->ClipboardText(), "still answering");
}

TEST_F(SdlDisplayTest, ClipboardTextRoundTrips) {
  // The arrow and the quotation marks must come back byte for byte. The second text is shorter, so
  // a remainder of the first would show.
  const std::string text = "pair 12 \xE2\x86\x92 \"thirteen\"";
  display_->SetClipboardText(text);
  EXPECT_EQ(display_->ClipboardText(), text);
  display_->SetClipboardText("second");
  EXPECT_EQ(display_->ClipboardText(), "second");
}

TEST_F(SdlDisplayTest, ScreenSizeIsTheServersScreen) {
  int32_t width = 0, height = 0;
  display_->ScreenSize(&width, &height);
  EXPECT_EQ(width, XvfbServer::kScreenWidth);
  EXPECT_EQ(height, XvfbServer::kScreenHeight);
}

TEST_F(SdlDisplayTest, TheUsableAreaIsTheWholeScreenWithoutADesktop) {
  // No window manager or panel reserves a part of the bare server.
  display::ScreenArea area = display_->UsableScreenArea();
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, XvfbServer::kScreenWidth);
  EXPECT_EQ(area.height, XvfbServer::kScreenHeight);
}

// Opening fails with one clear line when no real screen is there.
struct NoScreenCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char *name;
  const char *displayVariable;  // nullptr: unset
  const char *videoDriver;      // nullptr: unset
  const char *expectedStart;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const NoScreenCase &c, std::ostream *out) {
  *out << c.name;
}

// Starts no server, so these cases run even where Xvfb is not installed.
class SdlDisplayOpenTest : public ::testing::TestWithParam<NoScreenCase> {};

TEST_P(SdlDisplayOpenTest, FailsWithOneClearLine) {
  const NoScreenCase &c = GetParam();
  unsetenv("WAYLAND_DISPLAY");
  if (c.displayVariable != nullptr) {
    setenv("DISPLAY", c.displayVariable, 1);
  } else {
    unsetenv("DISPLAY");
  }
  if (c.videoDriver != nullptr) setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
  std::string error;
  std::unique_ptr<display::Display> opened = display::OpenSdlDisplay(&error);
  // The environment belongs to the whole process, so a forced driver must not remain for later
  // tests. DISPLAY may stay changed, as the other fixture sets it anew.
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(opened, nullptr);
  // rfind() with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(error.rfind(c.expectedStart, 0), 0u) << error;
  EXPECT_GT(error.size(), std::string(c.expectedStart).size() - 1);
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// The last two cases share a DISPLAY and differ in the driver only: one that draws without a
// screen must be refused too, with a message of its own.
INSTANTIATE_TEST_SUITE_P(
    NoScreen, SdlDisplayOpenTest,
    ::testing::Values(NoScreenCase{"NoDisplayVariable", nullptr, nullptr,
                                   "cannot open a display: DISPLAY is not set"},
                      NoScreenCase{
                          "NoServerThere", ":7391", nullptr,
                          "cannot open a display: no X server answers at DISPLAY \":7391\""},
                      NoScreenCase{"OffScreenDriverOnly", ":7391", "offscreen",
                                   "cannot open a display: no screen"}),
    [](const ::testing::TestParamInfo<NoScreenCase> &param) { return param.param.name; });

constexpr size_t kMiB = size_t{1} << 20;

// Numbers counting up, cut to `size` bytes: a piece out of place or lost
// shows.
std::string CountingText(size_t size) {
  std::string text;
  text.reserve(size + 16);
  for (size_t number = 0; text.size() < size; ++number) text += std::to_string(number) + ' ';
  text.resize(size);
  return text;
}

// Another program's clipboard, seen from a connection of the test's own.
class SdlClipboardTest : public SdlDisplayTest {
 protected:
  void SetUp() override {
    SdlDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    connection_ = XOpenDisplay(server_.DisplayName().c_str());
    ASSERT_NE(connection_, nullptr);
  }
  void TearDown() override {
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
      {"past the limit", display::Display::kMaxClipboardBytes + 1, false},
      {"at the limit", display::Display::kMaxClipboardBytes, true},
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
