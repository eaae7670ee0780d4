// The in-memory display and the translation of its events into messages.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "InterfaceTestSupport.h"
#include "platform/interface/DisplayEventMessages.h"

namespace interface_test {
namespace {

// Drives memory displays directly: a test creates windows with a sink, shows them or injects
// input, then reads back the recorded events and the state the display keeps. Events reach the
// sink before the call that causes them returns, so the tests check them without waiting. One sink
// calls back into the display from inside an event. The last test needs no display and checks how
// single events turn into lists of window messages.
class RecordingSink : public display::EventSink {
 public:
  // Stores a copy in order of arrival, so tests can check both the number of events and their
  // sequence.
  void HandleDisplayEvent(const display::Event &event) override { events.push_back(event); }
  std::vector<display::Event> events;
};

TEST(MemoryDisplayTest, PopUpsShowWithoutTakingTheActivationAndHidingDeactivates) {
  display::MemoryDisplay memory;
  RecordingSink mainSink, popUpSink;
  display::WindowSpec windowSpec;
  windowSpec.title = "Main";
  display::WindowId main = memory.CreateWindow(windowSpec, &mainSink);
  windowSpec.title = "Menu";
  windowSpec.kind = display::WindowKind::kPopUp;
  display::WindowId popUp = memory.CreateWindow(windowSpec, &popUpSink);
  memory.ShowWindow(main, true);
  // The pop-up becomes visible but the main window stays active, and the pop-up's sink hears
  // nothing.
  memory.ShowWindow(popUp, true);
  display::MemoryWindowInfo info;
  ASSERT_TRUE(memory.GetWindowInfo(popUp, &info));
  EXPECT_TRUE(info.shown);
  EXPECT_FALSE(info.active);
  EXPECT_TRUE(popUpSink.events.empty());
  ASSERT_TRUE(memory.GetWindowInfo(main, &info));
  EXPECT_TRUE(info.active);
  // Passing false hides the window. It loses the activation, which gives its sink the second and
  // last of its events.
  memory.ShowWindow(main, false);
  ASSERT_TRUE(memory.GetWindowInfo(main, &info));
  EXPECT_FALSE(info.active);
  ASSERT_EQ(mainSink.events.size(), 2u);
  EXPECT_EQ(mainSink.events[0].type, display::EventType::kActivated);
  EXPECT_EQ(mainSink.events[1].type, display::EventType::kDeactivated);
}

TEST(MemoryDisplayTest, TheScreenAndItsUsableAreaCanBeSet) {
  display::MemoryDisplay memory;
  int32_t width = 0, height = 0;
  memory.ScreenSize(&width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  // The values are x, y, width and height: 24 rows stay free at the top, and the area ends at row
  // 724 of 768.
  memory.SetUsableScreenArea(display::ScreenArea{0, 24, 1024, 700});
  display::ScreenArea area = memory.UsableScreenArea();
  EXPECT_EQ(area.y, 24);
  EXPECT_EQ(area.height, 700);
  // An area reaching past the screen is cut to it.
  memory.SetUsableScreenArea(display::ScreenArea{-10, 700, 2000, 200});
  // The left edge moves from -10 to 0 and the right edge from 1990 to 1024. Below row 700 only 768
  // - 700 = 68 rows are left.
  area = memory.UsableScreenArea();
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 700);
  EXPECT_EQ(area.width, 1024);
  EXPECT_EQ(area.height, 68);
  // A new screen size makes all of it usable.
  memory.SetScreenSize(800, 600);
  // The old area began at row 700, below the end of a screen 600 high, so keeping it would leave
  // nothing usable.
  memory.ScreenSize(&width, &height);
  area = memory.UsableScreenArea();
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, 800);
  EXPECT_EQ(area.height, 600);
}

TEST(MemoryDisplayTest, WindowsFramesInputAndClipboard) {
  display::MemoryDisplay memory(800, 600);
  int32_t width = 0, height = 0;
  memory.ScreenSize(&width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  RecordingSink sink;
  display::WindowSpec windowSpec;
  windowSpec.title = "One";
  windowSpec.width = 4;
  windowSpec.height = 3;
  windowSpec.minWidth = 2;
  display::WindowId id = memory.CreateWindow(windowSpec, &sink);
  // Zero stands for no window: a successful creation never returns it here, and a search for an
  // unknown title does.
  ASSERT_NE(id, 0u);
  EXPECT_EQ(memory.FindWindow("One"), id);
  EXPECT_EQ(memory.FindWindow("Two"), 0u);
  EXPECT_EQ(memory.Pixel(id, 0, 0), 0u) << "no frame yet";
  EXPECT_FALSE(memory.WaitForNextFrame(id, 1000));

  std::vector<uint32_t> frame(4 * 3, 0xff112233);
  // With 4 pixels in a row, index 5 is row 1, column 1 (1 * 4 + 1), the pixel read back below.
  frame[5] = 0xffabcdef;
  memory.PresentFrame(id, frame.data(), 4, 3, 16);
  EXPECT_EQ(memory.FrameCount(id), 1);
  EXPECT_EQ(memory.Pixel(id, 1, 1), 0xffabcdefu);
  // Column 4 is just past a frame 4 wide; reading outside the frame gives 0, as reading before the
  // first frame does.
  EXPECT_EQ(memory.Pixel(id, 4, 0), 0u);
  // This wait succeeds once the count is above the given number. One frame is already there, so no
  // further one is needed, unlike with WaitForNextFrame().
  EXPECT_TRUE(memory.WaitForFrameCount(id, 0, 1000));

  memory.ShowWindow(id, true);
  memory.InjectMouseDown(id, 2, 1);
  memory.InjectResize(id, 1, 50);  // clamped to the minimum width
  // Stops the test if an event is missing, since the checks below index up to the third one.
  ASSERT_EQ(sink.events.size(), 3u);
  EXPECT_EQ(sink.events[0].type, display::EventType::kActivated);
  EXPECT_EQ(sink.events[1].type, display::EventType::kMouseDown);
  EXPECT_EQ(sink.events[1].x, 2);
  // The event carries the clamped width, 2 instead of the injected 1, so the receiver learns the
  // size the window really has.
  EXPECT_EQ(sink.events[2].width, 2);
  display::MemoryWindowInfo info;
  ASSERT_TRUE(memory.GetWindowInfo(id, &info));
  EXPECT_TRUE(info.shown);
  EXPECT_TRUE(info.active);
  EXPECT_EQ(info.height, 50);

  memory.SetClipboardText("copied");
  EXPECT_EQ(memory.ClipboardText(), "copied");

  // Named after the process: tests may run side by side.
  std::string png =
      ::testing::TempDir() + "memory_display_frame_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(memory.WriteFrameToPng(id, png));
  FILE *file = std::fopen(png.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  std::remove(png.c_str());
  // A PNG file opens with an eight-byte signature whose second and third bytes are these letters.
  EXPECT_EQ(signature[1], 'P');
  EXPECT_EQ(signature[2], 'N');
  EXPECT_FALSE(memory.WriteFrameToPng(id + 1, png)) << "no such window";

  // Once destroyed, a window is no longer listed, and injecting into its old id returns false.
  memory.DestroyWindow(id);
  EXPECT_FALSE(memory.InjectCloseRequest(id));
  EXPECT_TRUE(memory.Windows().empty());
}

// Destroys the window an event is for while the display is still delivering that event.
class ClosingSink : public display::EventSink {
 public:
  explicit ClosingSink(display::MemoryDisplay *memory) : fMemory(memory) {}
  void HandleDisplayEvent(const display::Event &event) override {
    if (event.type == display::EventType::kCloseRequested) fMemory->DestroyWindow(event.window);
  }

 private:
  // Not owned; the display must outlive the deliveries made to this sink.
  display::MemoryDisplay *fMemory;
};

TEST(MemoryDisplayTest, ASinkMayDestroyItsWindowWhileHandlingAnEvent) {
  display::MemoryDisplay memory;
  ClosingSink sink(&memory);
  display::WindowId id = memory.CreateWindow(display::WindowSpec(), &sink);
  ASSERT_NE(id, 0u);
  // The call still reports delivery although the window is gone when it returns. A display that
  // went on using the window's entry after calling the sink would touch something already
  // destroyed.
  EXPECT_TRUE(memory.InjectCloseRequest(id));
  EXPECT_TRUE(memory.Windows().empty());
  EXPECT_FALSE(memory.InjectCloseRequest(id));
}

TEST(EventMessagesTest, KeysTypedTextAndMouseBecomeWindowMessages) {
  using interface_private::MessagesForDisplayEvent;
  display::Event key;
  key.type = display::EventType::kKeyDown;
  key.key = display::kKeyEnter;
  auto messages = MessagesForDisplayEvent(key);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0]->what, uint32(B_KEY_DOWN));
  std::string bytes;
  messages[0]->FindString("bytes", &bytes);
  // The event has no text, so the newline comes from the key code alone.
  EXPECT_EQ(bytes, "\n");

  key.key = 'a';  // a character key: its character comes as text input
  key.text = "a";
  // Reporting the key as well as the text input would deliver the character twice. The space key
  // follows the same rule, although it has a named key code like Enter.
  EXPECT_TRUE(MessagesForDisplayEvent(key).empty());
  key.key = display::kKeySpace;
  key.text = " ";
  EXPECT_TRUE(MessagesForDisplayEvent(key).empty());
  key.key = 'c';
  key.text = "c";
  key.modifiers = B_CONTROL_KEY;  // but a shortcut is reported
  messages = MessagesForDisplayEvent(key);
  ASSERT_EQ(messages.size(), 1u);
  messages[0]->FindString("bytes", &bytes);
  EXPECT_EQ(bytes, "c");

  display::Event text;
  text.type = display::EventType::kTextInput;
  text.text = "a\xc3\xa9";
  messages = MessagesForDisplayEvent(text);
  // The text is three bytes but two characters, one of a single byte and one of two. Each
  // character gets its own message, so a UTF-8 sequence is not split.
  ASSERT_EQ(messages.size(), 2u);
  messages[1]->FindString("bytes", &bytes);
  EXPECT_EQ(bytes, "\xc3\xa9");

  display::Event click;
  click.type = display::EventType::kMouseDown;
  click.x = 3;
  click.y = 4;
  click.buttons = B_PRIMARY_MOUSE_BUTTON;
  click.clicks = 2;
  messages = MessagesForDisplayEvent(click);
  ASSERT_EQ(messages.size(), 1u);
  BPoint where;
  int32 clicks = 0;
  // A double click is one message with a count of 2, not two messages, and its position travels as
  // a point.
  EXPECT_EQ(messages[0]->FindPoint("where", &where), B_OK);
  EXPECT_EQ(messages[0]->FindInt32("clicks", &clicks), B_OK);
  EXPECT_EQ(where, BPoint(3, 4));
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace interface_test
