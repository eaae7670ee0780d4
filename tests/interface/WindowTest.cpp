// Running windows: thread and first frame, closing, mouse, keys, focus,
// pulses and user resizing.

#include <atomic>
#include <thread>

#include "InterfaceTestSupport.h"
#include "platform/app/ToolkitTesting.h"

namespace interface_test {
namespace {

// Records the input hooks it receives.
class InputView : public BView {
 public:
  // The default flags make the view a Tab stop. The key test passes B_WILL_DRAW alone to get a
  // view that Tab must skip.
  InputView(BRect frame, const char *name, uint32 flags = B_WILL_DRAW | B_NAVIGABLE)
      : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, flags) {}
  // The hook is given only the point, so the click count is read from the message the window is
  // dispatching at that moment.
  void MouseDown(BPoint where) override {
    ++downs;
    lastDown = where;
    Window()->CurrentMessage()->FindInt32("clicks", &clicks);
  }
  void MouseUp(BPoint where) override {
    ++ups;
    lastUp = where;
  }
  // Only the transit codes are kept, in order of arrival, so a test can compare the whole sequence
  // of entering, moving inside and leaving.
  void MouseMoved(BPoint, uint32 transit, const BMessage *) override {
    transits.push_back(transit);
  }
  // The string is built from numBytes, so the bytes need no terminating zero. Passing the key on
  // to BView afterwards keeps the base class's own key handling in play.
  void KeyDown(const char *bytes, int32 numBytes) override {
    keys += std::string(bytes, numBytes);
    BView::KeyDown(bytes, numBytes);
  }
  // These fields are plain, not atomic. The hooks write them on the window's thread, so a test
  // reads them only after Sync() and with the window locked.
  int downs = 0, ups = 0;
  int32 clicks = 0;
  BPoint lastDown, lastUp;
  std::vector<uint32> transits;
  std::string keys;
};

class WindowTest : public InterfaceTest {};

// A BRect includes both its edges, so the frame (10, 20, 109, 69) is 109 - 10 + 1 = 100 pixels
// wide and 69 - 20 + 1 = 50 high. A negative Thread() means that no thread has been started yet.
TEST_F(WindowTest, ShowStartsTheThreadAndPresentsTheFirstFrame) {
  TestWindow *window = new TestWindow(BRect(10, 20, 109, 69), "First Frame");
  display::WindowId id = IdOf(window);
  ASSERT_NE(id, 0u);
  EXPECT_LT(window->Thread(), 0);
  EXPECT_TRUE(window->IsHidden());
  window->Show();
  EXPECT_GE(window->Thread(), 0);
  ASSERT_TRUE(Display().WaitForFrameCount(id, 0, kTimeout));
  display::MemoryWindowInfo info;
  ASSERT_TRUE(Display().GetWindowInfo(id, &info));
  EXPECT_TRUE(info.shown);
  EXPECT_EQ(info.width, 100);
  EXPECT_EQ(info.height, 50);
  EXPECT_EQ(info.x, 10);
  // (99, 49) is the last pixel of the last row, so white there shows that the first frame reaches
  // the far corner.
  EXPECT_EQ(Display().Pixel(id, 99, 49), Argb(255, 255, 255));
  QuitWindow(window);
  EXPECT_TRUE(Display().Windows().empty());
}

#ifdef AVL_FAULT_INJECTION
// A window whose thread cannot start (as under memory pressure) says so
// from Show(): it stays hidden and without a thread, and a later Show()
// tries again.
TEST_F(WindowTest, AThreadThatCannotStartIsReportedByShowWhichMayTryAgain) {
  TestWindow *window = new TestWindow(BRect(10, 20, 109, 69), "No Thread Yet");
  display::WindowId id = IdOf(window);
  ASSERT_NE(id, 0u);
  // The argument is the number of starts that fail. The first Show() uses it up, and the second
  // one below succeeds on the same window object.
  toolkit_testing::FailThreadStart(1);
  EXPECT_EQ(window->Show(), B_NO_MORE_THREADS);
  EXPECT_LT(window->Thread(), 0);
  EXPECT_TRUE(window->IsHidden());
  display::MemoryWindowInfo info;
  ASSERT_TRUE(Display().GetWindowInfo(id, &info));
  // The display's own record must agree with IsHidden(): a failed Show() may not leave a visible
  // window that has no thread to serve it.
  EXPECT_FALSE(info.shown);

  EXPECT_EQ(window->Show(), B_OK);
  EXPECT_GE(window->Thread(), 0);
  EXPECT_FALSE(window->IsHidden());
  ASSERT_TRUE(Display().WaitForFrameCount(id, 0, kTimeout));
  QuitWindow(window);
  EXPECT_TRUE(Display().Windows().empty());
}

// A window the display cannot open: every Show() says so and starts
// nothing; Quit() deletes the window.
TEST_F(WindowTest, AWindowTheDisplayCannotOpenIsReportedByShow) {
  // This has to come before the constructor, because a window opens on the display when it is
  // made, not when it is shown. The single failure is used up there, yet both calls of Show()
  // report it, so Show() does not try to open the window again.
  toolkit_testing::FailWindowOpen(1);
  TestWindow *window = new TestWindow(BRect(10, 20, 109, 69), "Never Opened");
  EXPECT_TRUE(Display().Windows().empty());
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(window->Show(), B_NO_MEMORY) << attempt;
    EXPECT_LT(window->Thread(), 0);
    EXPECT_TRUE(window->IsHidden());
  }
  QuitWindow(window);
  // The next window opens as usual.
  TestWindow *next = new TestWindow(BRect(10, 20, 109, 69), "Opened");
  ASSERT_NE(IdOf(next), 0u);
  EXPECT_EQ(next->Show(), B_OK);
  QuitWindow(next);
  EXPECT_TRUE(Display().Windows().empty());
}
#endif

// A window made while no display is installed (no screen was opened) does
// not end the program: every Show() reports it and starts nothing, and
// Quit() deletes the window.
TEST_F(WindowTest, AWindowMadeWithoutADisplayIsReportedByShow) {
  // The display is removed before the window is made, and the test makes no use of Display() from
  // here on.
  display::Display::Reset();
  TestWindow *window = new TestWindow(BRect(10, 20, 109, 69), "No Display");
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(window->Show(), B_NO_INIT) << attempt;
    EXPECT_LT(window->Thread(), 0);
    EXPECT_TRUE(window->IsHidden());
  }
  QuitWindow(window);
}

TEST_F(WindowTest, TheCloseBoxQuitsTheWindowWithItsViews) {
  // A local class cannot use the automatic variables of the function around it, hence the static.
  // It is set to zero on the next line so that a repeated run in the same process starts afresh,
  // and it is atomic because the window's thread increments it while the test polls.
  static std::atomic<int> detached{0};
  detached = 0;
  class CountingView : public BView {
   public:
    CountingView() : BView(BRect(0, 0, 9, 9), "counting", B_FOLLOW_NONE, 0) {}
    void DetachedFromWindow() override { ++detached; }
  };
  TestWindow *window = new TestWindow();
  window->AddChild(new CountingView());
  display::WindowId id = ShowAndWait(window);
  // From here on `window` may be deleted at any moment by its own thread, so the test neither
  // locks nor syncs it. It watches the display's window list by title and the static counter
  // instead.
  ASSERT_TRUE(Display().InjectCloseRequest(id));
  for (bigtime_t waited = 0; Display().FindWindow("Test Window") != 0 && waited < kTimeout;
       waited += 1000) {
    snooze(1000);
  }
  EXPECT_EQ(Display().FindWindow("Test Window"), 0u);
  // The looper deletes the window after its display window: wait for it.
  for (bigtime_t waited = 0; detached == 0 && waited < kTimeout; waited += 1000) snooze(1000);
  EXPECT_EQ(detached, 1);
}

// The second click, at (25, 15), is 25 - 20 + 5 = 10 across and 15 - 10 = 5 down in outer. Inner
// starts at 30 in outer's coordinates, so that click stays with outer and arrives as (10, 5).
TEST_F(WindowTest, ClicksReachTheDeepestViewInItsOwnCoordinates) {
  TestWindow *window = new TestWindow();
  auto *outer = new InputView(BRect(20, 10, 119, 89), "outer");
  auto *inner = new InputView(BRect(30, 20, 59, 49), "inner");
  outer->AddChild(inner);
  outer->ScrollTo(5, 0);
  window->AddChild(outer);
  display::WindowId id = ShowAndWait(window);
  // The last argument is the click count, which the view finds again as "clicks" in the message.
  Display().InjectMouseDown(id, 60, 40, B_PRIMARY_MOUSE_BUTTON, 2);
  Display().InjectMouseUp(id, 60, 40);
  Display().InjectMouseDown(id, 25, 15);
  Display().InjectMouseUp(id, 25, 15);
  // Sync() comes before Lock() so that the injected events have been handled by the time the
  // counters are read.
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  // (60, 40) is (45, 30) in outer (scrolled by 5), (15, 10) in inner.
  EXPECT_EQ(inner->downs, 1);
  EXPECT_EQ(inner->lastDown, BPoint(15, 10));
  EXPECT_EQ(inner->clicks, 2);
  EXPECT_EQ(inner->ups, 1);
  EXPECT_EQ(outer->downs, 1);
  EXPECT_EQ(outer->lastDown, BPoint(10, 5));
  window->Quit();
}

TEST_F(WindowTest, AClickActivatesAnInactiveWindowButNeverAPopUp) {
  TestWindow *first = new TestWindow(BRect(100, 100, 299, 199), "First");
  // The border look B_BORDERED_WINDOW is what marks this window as a pop-up here; it is shown
  // before `second`, so it is not the active window when it is clicked.
  TestWindow *popUp = new TestWindow(BRect(120, 120, 219, 179), "Pop-up", 0, B_BORDERED_WINDOW);
  TestWindow *second = new TestWindow(BRect(400, 100, 599, 199), "Second");
  auto *view = new InputView(BRect(10, 10, 59, 59), "view");
  first->AddChild(view);
  display::WindowId firstId = ShowAndWait(first);
  display::WindowId popUpId = ShowAndWait(popUp);
  display::WindowId secondId = ShowAndWait(second);  // the active one now
  auto active = [&](display::WindowId id) {
    display::MemoryWindowInfo info;
    return Display().GetWindowInfo(id, &info) && info.active;
  };
  ASSERT_TRUE(active(secondId));
  Display().InjectMouseDown(popUpId, 20, 20);
  Display().InjectMouseUp(popUpId, 20, 20);
  ASSERT_TRUE(popUp->Sync());
  EXPECT_TRUE(active(secondId));
  EXPECT_FALSE(active(popUpId));

  Display().InjectMouseDown(firstId, 20, 20);
  Display().InjectMouseUp(firstId, 20, 20);
  // One Sync() covers what is already queued. Handling the click queues the activation as a
  // further message, which is why a second Sync() follows.
  ASSERT_TRUE(first->Sync());
  ASSERT_TRUE(first->Sync());  // the activation the click asked for
  EXPECT_TRUE(active(firstId));
  EXPECT_FALSE(active(secondId));
  ASSERT_TRUE(first->Lock());
  EXPECT_TRUE(first->IsActive());
  EXPECT_EQ(view->downs, 1);  // the click itself still arrives
  first->Quit();
  for (BWindow *window : {static_cast<BWindow *>(popUp), static_cast<BWindow *>(second)}) {
    if (window->Lock()) window->Quit();
  }
}

TEST_F(WindowTest, APointerHeldByAViewFollowsItOutsideAndHoverReportsTransits) {
  class GrabbingView : public InputView {
   public:
    using InputView::InputView;
    void MouseDown(BPoint where) override {
      InputView::MouseDown(where);
      // The mask is set inside MouseDown and holds until the button is released. That is why the
      // moves after the release go to `other` again.
      SetMouseEventMask(B_POINTER_EVENTS);
    }
  };
  TestWindow *window = new TestWindow();
  auto *grabbing = new GrabbingView(BRect(0, 0, 49, 49), "grabbing");
  auto *other = new InputView(BRect(100, 0, 149, 49), "other");
  window->AddChild(grabbing);
  window->AddChild(other);
  display::WindowId id = ShowAndWait(window);
  // The pointer enters `grabbing` at (10, 10) and presses. The drag to (120, 10) is outside its
  // frame, 0 .. 49, and is reported to it as leaving, while `other`, lying under the pointer,
  // hears nothing. The release also goes to `grabbing`. Only then does the move to 121 enter
  // `other`, and 122 is inside it.
  Display().InjectMouseMoved(id, 10, 10);
  Display().InjectMouseDown(id, 10, 10);
  Display().InjectMouseMoved(id, 120, 10, B_PRIMARY_MOUSE_BUTTON);
  Display().InjectMouseUp(id, 120, 10);
  Display().InjectMouseMoved(id, 121, 10);
  Display().InjectMouseMoved(id, 122, 10);
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(grabbing->ups, 1);
  EXPECT_EQ(grabbing->lastUp, BPoint(120, 10));
  EXPECT_EQ(other->ups, 0);
  EXPECT_EQ(grabbing->transits, (std::vector<uint32>{B_ENTERED_VIEW, B_EXITED_VIEW}));
  EXPECT_EQ(other->transits, (std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW}));
  BPoint where;
  // The value starts at 1 so that the zero expected below proves GetMouse() wrote it. The last
  // move, to (122, 10), is 122 - 100 = 22 across in `other`.
  uint32 buttons = 1;
  other->GetMouse(&where, &buttons);
  EXPECT_EQ(where, BPoint(22, 10));
  EXPECT_EQ(buttons, 0u);
  window->Quit();
}

// The focus goes from first to second, past `plain`, which is not navigable. The next Tab wraps to
// first, and Shift-Tab wraps backwards to second. No tab character shows up in the recorded keys,
// so Tab is used up before KeyDown sees it.
TEST_F(WindowTest, KeysGoToTheFocusViewAndTabMovesTheFocus) {
  TestWindow *window = new TestWindow();
  auto *first = new InputView(BRect(0, 0, 9, 9), "first");
  auto *plain = new InputView(BRect(20, 0, 29, 9), "plain", B_WILL_DRAW);
  auto *second = new InputView(BRect(40, 0, 49, 9), "second");
  window->AddChild(first);
  window->AddChild(plain);
  window->AddChild(second);
  display::WindowId id = ShowAndWait(window);
  ASSERT_TRUE(window->Lock());
  first->MakeFocus();
  window->Unlock();
  Display().InjectTextInput(id, "ab");
  Display().InjectKeyDown(id, display::kKeyTab);
  Display().InjectTextInput(id, "c");
  Display().InjectKeyDown(id, display::kKeyTab);                   // wraps to the first
  Display().InjectKeyDown(id, display::kKeyTab, "", B_SHIFT_KEY);  // and back
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(first->keys, "ab");
  EXPECT_EQ(second->keys, "c");
  EXPECT_EQ(plain->keys, "");
  EXPECT_EQ(window->CurrentFocus(), second);
  EXPECT_TRUE(second->IsFocus());
  EXPECT_FALSE(first->IsFocus());
  window->Quit();
}

// The window is never shown, so this also covers the focus of a window whose thread has not
// started.
TEST_F(WindowTest, AViewLeavingTheWindowTakesTheFocusWithIt) {
  TestWindow *window = new TestWindow();
  auto *field = new InputView(BRect(0, 0, 9, 9), "field");
  window->AddChild(field);
  ASSERT_TRUE(window->Lock());
  field->MakeFocus();
  EXPECT_EQ(window->CurrentFocus(), field);
  EXPECT_TRUE(window->RemoveChild(field));
  EXPECT_EQ(window->CurrentFocus(), nullptr);
  EXPECT_FALSE(field->IsFocus());
  EXPECT_EQ(field->Window(), nullptr);
  // RemoveChild() hands the view back to the caller. The window no longer deletes it, so the test
  // has to.
  delete field;
  window->Quit();
}

TEST_F(WindowTest, EnterReachesTheDefaultButtonUnlessTheFocusViewIsIt) {
  TestWindow *window = new TestWindow();
  auto *field = new InputView(BRect(0, 0, 9, 9), "field");
  auto *button = new InputView(BRect(20, 0, 29, 9), "button");
  window->AddChild(field);
  window->AddChild(button);
  display::WindowId id = ShowAndWait(window);
  ASSERT_TRUE(window->Lock());
  // A stand-in for a button: the default button is reached as a view.
  window->SetDefaultButton(button);
  // Only the addresses are compared. The object is an InputView and not a real button, so nothing
  // may be called on it through the pointer DefaultButton() returns.
  EXPECT_EQ(static_cast<void *>(window->DefaultButton()), static_cast<void *>(button));
  field->MakeFocus();
  window->Unlock();
  Display().InjectKeyDown(id, display::kKeyEnter);
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  // One Enter reaches both views: the focus view gets it as an ordinary key and the default button
  // gets it as well.
  EXPECT_EQ(field->keys, "\n");
  EXPECT_EQ(button->keys, "\n");
  button->MakeFocus();
  window->Unlock();
  Display().InjectKeyDown(id, display::kKeyEnter);
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(button->keys, "\n\n") << "the default button gets Enter once, not twice";
  EXPECT_EQ(field->keys, "\n");
  window->Quit();
}

TEST_F(WindowTest, PulsesArriveAtTheWindowsRateForShownPulseViews) {
  class PulseView : public BView {
   public:
    PulseView(uint32 flags) : BView(BRect(0, 0, 9, 9), "pulse", B_FOLLOW_NONE, flags) {}
    void Pulse() override { ++pulses; }
    // Atomic because the waiting loop below reads it without holding the window's lock.
    std::atomic<int> pulses{0};
  };
  TestWindow *window = new TestWindow();
  EXPECT_EQ(window->PulseRate(), 500000);
  auto *pulsing = new PulseView(B_PULSE_NEEDED);
  auto *quiet = new PulseView(0);
  auto *hidden = new PulseView(B_PULSE_NEEDED);
  window->AddChild(pulsing);
  window->AddChild(quiet);
  window->AddChild(hidden);
  hidden->Hide();
  window->SetPulseRate(20000);
  // The clock starts before the window is shown, so every pulse falls inside the measured time and
  // the upper bound on the count holds.
  bigtime_t start = system_time();
  ShowAndWait(window);
  while (pulsing->pulses < 10 && system_time() - start < kTimeout) snooze(2000);
  bigtime_t elapsed = system_time() - start;
  ASSERT_TRUE(window->Lock());
  // The count is read after the time was taken and the lock obtained, so another pulse may slip in
  // between. The bound below leaves room for two: at 200000 microseconds elapsed it allows 200000
  // / 20000 + 2 = 12 pulses.
  int counted = pulsing->pulses;
  EXPECT_GE(counted, 10);
  // Ten pulses at 20 ms take at least about 200 ms.
  EXPECT_GE(elapsed, 150000);
  // The timer never runs ahead of its rate.
  EXPECT_LE(counted, elapsed / 20000 + 2);
  EXPECT_EQ(quiet->pulses, 0);
  EXPECT_EQ(hidden->pulses, 0);
  window->Quit();
}

TEST_F(WindowTest, AUserResizeReflowsTheChildrenAndRedraws) {
  class ResizeWindow : public TestWindow {
   public:
    // The hook is given the size as a distance between edges, one less than the pixel count: 300 x
    // 150 pixels arrive as (299, 149).
    void FrameResized(float width, float height) override { size = BPoint(width, height); }
    BPoint size;
  };
  ResizeWindow *window = new ResizeWindow();
  auto *filling = new PaintView(BRect(0, 0, 199, 99), nullptr, B_FOLLOW_ALL, B_WILL_DRAW);
  filling->SetViewColor(0, 128, 0);
  // Following right and bottom moves the view and keeps its size. The window grows by 100 x 50, so
  // the left edge goes from 180 to 280, the top from 80 to 130, and the view still covers 20 x 20
  // pixels.
  auto *corner = new PaintView(BRect(180, 80, 199, 99), nullptr, B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
  corner->SetViewColor(255, 0, 0);
  window->AddChild(filling);
  window->AddChild(corner);
  display::WindowId id = ShowAndWait(window);
  // The frame count is taken before the resize, so the wait below ends only with a frame presented
  // after this point.
  int64_t frames = Display().FrameCount(id);
  ASSERT_TRUE(Display().InjectResize(id, 300, 150));
  ASSERT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 299, 149));
  EXPECT_EQ(window->size, BPoint(299, 149));
  EXPECT_EQ(filling->Frame(), BRect(0, 0, 299, 149));
  EXPECT_EQ(corner->Frame(), BRect(280, 130, 299, 149));
  window->Unlock();
  EXPECT_EQ(CountPixels(id, Argb(255, 0, 0)), 20 * 20);
  EXPECT_EQ(Display().Pixel(id, 250, 20), Argb(0, 128, 0));
  QuitWindow(window);
}

TEST_F(WindowTest, AViewCanFollowTheMouseInALoopUntilTheButtonIsReleased) {
  class TrackingView : public BView {
   public:
    TrackingView() : BView(BRect(0, 0, 99, 99), "tracking", B_FOLLOW_NONE, 0) {}
    // The loop keeps the window's thread inside this hook, so the drag and the release cannot be
    // dispatched as usual. GetMouse() has to pick them up itself, or the button would seem held
    // for good. The deadline ends the loop in that case, and `finished` then stays false.
    void MouseDown(BPoint) override {
      uint32 buttons = 0;
      bigtime_t deadline = system_time() + kTimeout;
      do {
        GetMouse(&released, &buttons);
        if (buttons != 0) snooze(500);
      } while (buttons != 0 && system_time() < deadline);
      finished = buttons == 0;
    }
    void MouseUp(BPoint) override { ++ups; }
    // Each pass overwrites this, so it ends as the point at which the buttons were first seen up.
    BPoint released;
    bool finished = false;
    int ups = 0;
  };
  TestWindow *window = new TestWindow();
  auto *view = new TrackingView();
  window->AddChild(view);
  display::WindowId id = ShowAndWait(window);
  Display().InjectMouseDown(id, 10, 10);
  Display().InjectMouseMoved(id, 150, 60, B_PRIMARY_MOUSE_BUTTON);
  Display().InjectMouseUp(id, 160, 70);
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_TRUE(view->finished);
  EXPECT_EQ(view->released, BPoint(160, 70));
  EXPECT_EQ(view->ups, 0) << "the release happened outside the view";
  window->Quit();
}

TEST_F(WindowTest, InputInjectedWhileTheWindowQuitsIsDroppedSafely) {
  TestWindow *window = new TestWindow();
  window->AddChild(new InputView(BRect(0, 0, 99, 99), "target"));
  display::WindowId id = ShowAndWait(window);
  std::atomic<int> delivered{0};
  std::thread injector([&] {
    // The loop ends when the display refuses the event because the window is gone. The remainder
    // keeps the x coordinate within the view's 0 .. 99, so the events hit a view for as long as
    // the window lives.
    for (int i = 0; Display().InjectMouseMoved(id, float(i % 100), 5); ++i) ++delivered;
  });
  while (delivered < 100) snooze(100);
  // The window quits while the other thread is still injecting, which is the overlap under test.
  // Waiting for 100 deliveries first makes sure that thread is really running.
  QuitWindow(window);
  // The thread uses `id` and `delivered` by reference, so it must end before the test returns.
  injector.join();
  EXPECT_GE(delivered, 100);
  EXPECT_FALSE(Display().InjectMouseMoved(id, 1, 1));
}

TEST_F(WindowTest, ScreenCoordinatesAddTheWindowsPosition) {
  TestWindow *window = new TestWindow(BRect(100, 50, 299, 149), "Screen");
  auto *view = new InputView(BRect(10, 20, 59, 69), "view");
  window->AddChild(view);
  display::WindowId id = ShowAndWait(window);
  ASSERT_TRUE(window->Lock());
  // The window's origin, the view's origin and the point add up: 100 + 10 + 1 = 111 and 50 + 20 +
  // 2 = 72.
  EXPECT_EQ(view->ConvertToScreen(BPoint(1, 2)), BPoint(111, 72));
  window->Unlock();
  ASSERT_TRUE(Display().InjectMove(id, 300, 200));
  // The window learns of its new position through a message, so it must be handled before Frame()
  // and the conversion are right. Then 311 - 300 - 10 = 1 and 222 - 200 - 20 = 2.
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(window->Frame(), BRect(300, 200, 499, 299));
  EXPECT_EQ(view->ConvertFromScreen(BPoint(311, 222)), BPoint(1, 2));
  window->Quit();
}

TEST_F(WindowTest, UpdateIfNeededRedrawsAndPresentsWhileTheThreadIsBusy) {
  // A click handler that changes a view and keeps the thread, as a modal
  // alert does, must still get the change on screen.
  class BusyView : public BView {
   public:
    BusyView(PaintView *target)
        : BView(BRect(0, 0, 49, 49), "busy", B_FOLLOW_NONE, 0), fTarget(target) {}
    void MouseDown(BPoint) override {
      fTarget->SetViewColor(0, 0, 255);
      // The count is taken after the colour change, so the difference covers just the drawing done
      // inside UpdateIfNeeded().
      int before = fTarget->drawCount;
      Window()->UpdateIfNeeded();
      drawnInside = fTarget->drawCount - before;
    }
    // It starts at -1 so that a hook that never ran cannot be taken for one that drew nothing.
    int drawnInside = -1;

   private:
    // Borrowed: both views belong to the window, which deletes them.
    PaintView *fTarget;
  };
  TestWindow *window = new TestWindow();
  auto *target = new PaintView(BRect(100, 0, 149, 49));
  auto *busy = new BusyView(target);
  window->AddChild(target);
  window->AddChild(busy);
  display::WindowId id = ShowAndWait(window);
  int64_t frames = Display().FrameCount(id);
  Display().InjectMouseDown(id, 10, 10);
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(busy->drawnInside, 1);
  window->Unlock();
  EXPECT_GT(Display().FrameCount(id), frames);
  EXPECT_EQ(Display().Pixel(id, 120, 20), Argb(0, 0, 255));
  QuitWindow(window);
}

TEST_F(WindowTest, DrawingInAMessageHandlerIsShownWhenTheMessageIsDone) {
  class StampView : public PaintView {
   public:
    StampView() : PaintView(BRect(0, 0, 99, 99)) {}
    void MouseDown(BPoint where) override {
      SetHighColor(255, 0, 0);
      // Both edges are part of the rectangle, so a press at (20, 30) fills 20 .. 29 by 30 .. 39,
      // which is 10 x 10 = 100 pixels.
      FillRect(BRect(where.x, where.y, where.x + 9, where.y + 9));
    }
  };
  TestWindow *window = new TestWindow();
  auto *view = new StampView();
  window->AddChild(view);
  display::WindowId id = ShowAndWait(window);
  int64_t frames = Display().FrameCount(id);
  Display().InjectMouseDown(id, 20, 30);
  ASSERT_TRUE(Display().WaitForFrameCount(id, frames, kTimeout));
  ASSERT_TRUE(window->Lock());
  // The one call is from the first frame. A second would mean the view was redrawn, and since Draw
  // does not paint the stamp, a redraw could wipe it out.
  EXPECT_EQ(view->drawCount, 1) << "no redraw, only the stamp";
  window->Unlock();
  BRect box;
  EXPECT_EQ(CountPixels(id, Argb(255, 0, 0), &box), 100);
  EXPECT_EQ(box, BRect(20, 30, 29, 39));
  QuitWindow(window);
}

TEST_F(WindowTest, TheWheelGoesToTheViewUnderThePointerAndUpToItsParents) {
  class WheelView : public BView {
   public:
    WheelView(BRect frame) : BView(frame, "wheel", B_FOLLOW_NONE, 0) {}
    void MessageReceived(BMessage *message) override {
      if (message->what == B_MOUSE_WHEEL_CHANGED) {
        message->FindFloat("be:wheel_delta_y", &deltaY);
        // Returning here ends the message's way up. Other messages go on to BView, which handles
        // or forwards them.
        return;
      }
      BView::MessageReceived(message);
    }
    float deltaY = 0;
  };
  TestWindow *window = new TestWindow();
  auto *parent = new WheelView(BRect(0, 0, 99, 99));
  // A plain BView does nothing with the wheel itself. The point (20, 20) lies in this child, so
  // the parent sees the message only if it is passed up.
  auto *child = new BView(BRect(10, 10, 49, 49), "child", B_FOLLOW_NONE, 0);
  parent->AddChild(child);
  window->AddChild(parent);
  display::WindowId id = ShowAndWait(window);
  Display().InjectWheel(id, 20, 20, 0, 3);
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(parent->deltaY, 3);
  window->Quit();
}

TEST_F(WindowTest, FixedSizeWindowsRefuseUserResizingButNotTheProgram) {
  TestWindow *window = new TestWindow(BRect(0, 0, 199, 99), "Fixed", B_NOT_H_RESIZABLE);
  display::WindowId id = ShowAndWait(window);
  // Only the width is fixed. Of the 400 x 300 asked for, the width stays at 200 pixels and the
  // height is taken, which gives the bounds (0, 0, 199, 299).
  ASSERT_TRUE(Display().InjectResize(id, 400, 300));
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 199, 299));
  // The limits are in the units of Bounds(), edge to edge. The present width of 199 is cut to the
  // maximum of 150, while the height of 299 lies within 50 .. 1000 and stays.
  window->SetSizeLimits(50, 150, 50, 1000);
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 150, 299)) << "the limits apply at once";
  window->ResizeTo(60, 60);
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 60, 60));
  window->Quit();
  // Quit() has already taken the window off the display when it returns, so no waiting is needed.
  EXPECT_EQ(Display().FindWindow("Fixed"), 0u);
}

// Limits that the present size meets leave the size alone, so that they
// do not undo a resize by the user that is still on its way to the window.
TEST_F(WindowTest, SizeLimitsThePresentSizeMeetsKeepAResizeOnItsWay) {
  TestWindow *window = new TestWindow(BRect(0, 0, 199, 99), "Limits");
  display::WindowId id = ShowAndWait(window);
  ASSERT_TRUE(window->Lock());
  ASSERT_TRUE(Display().InjectResize(id, 300, 250));  // queued behind the lock
  // The window still believes it is 199 x 99, which meets these limits. If the call set that size
  // again, it would overwrite the 300 x 250 the display already has.
  window->SetSizeLimits(100, 1000, 50, 1000);
  window->Unlock();
  ASSERT_TRUE(window->Sync());
  display::MemoryWindowInfo info;
  ASSERT_TRUE(Display().GetWindowInfo(id, &info));
  EXPECT_EQ(info.width, 300);
  EXPECT_EQ(info.height, 250);
  ASSERT_TRUE(window->Lock());
  // The display's record and the window's own bounds must end up agreeing: 300 x 250 pixels are
  // the edges 299 and 249.
  EXPECT_EQ(window->Bounds(), BRect(0, 0, 299, 249));
  window->Quit();
}

TEST_F(WindowTest, ThePointerLeavingTheWindowKeepsItsLastPositionAndButtons) {
  class DraggingView : public BView {
   public:
    DraggingView() : BView(BRect(10, 10, 109, 89), "dragging", B_FOLLOW_NONE, 0) {}
    void MouseDown(BPoint) override { SetMouseEventMask(B_POINTER_EVENTS); }
    void MouseMoved(BPoint where, uint32 transit, const BMessage *) override {
      moves.push_back(where);
      transits.push_back(transit);
    }
    std::vector<BPoint> moves;
    std::vector<uint32> transits;
  };
  TestWindow *window = new TestWindow();
  auto *view = new DraggingView();
  window->AddChild(view);
  display::WindowId id = ShowAndWait(window);
  Display().InjectMouseDown(id, 20, 20);
  Display().InjectMouseMoved(id, 95, 60, B_PRIMARY_MOUSE_BUTTON);
  // Leaving the window brings no new point. The view is told with the last one it had, 95 - 10 =
  // 85 across and 60 - 10 = 50 down.
  Display().InjectMouseExited(id);
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  // This one is an ASSERT because back() below must not be called on an empty vector.
  ASSERT_EQ(view->moves.size(), 2u);
  EXPECT_EQ(view->transits.back(), uint32(B_EXITED_VIEW));
  EXPECT_EQ(view->moves.back(), BPoint(85, 50)) << "the pointer did not jump to the corner";
  BPoint where;
  uint32 buttons = 0;
  // With false, GetMouse() gives the state the window holds now and does not look through the
  // queued messages.
  view->GetMouse(&where, &buttons, false);
  EXPECT_EQ(where, BPoint(85, 50));
  EXPECT_EQ(buttons, uint32(B_PRIMARY_MOUSE_BUTTON)) << "the button is still held";
  window->Quit();
}

TEST_F(WindowTest, AViewThatDeletesTheViewUnderThePointerWhenLeftIsSafe) {
  // Leaving `first` for `second`: first's exit hook deletes second, which
  // must then not be told that the pointer entered it.
  class LeavingView : public InputView {
   public:
    using InputView::InputView;
    void MouseMoved(BPoint where, uint32 transit, const BMessage *message) override {
      InputView::MouseMoved(where, transit, message);
      if (transit == B_EXITED_VIEW && victim != nullptr) {
        // The view is taken out of the window before it is deleted, so the tree never holds a dead
        // child. Clearing the pointer makes any later exit do nothing.
        victim->RemoveSelf();
        delete victim;
        victim = nullptr;
      }
    }
    BView *victim = nullptr;
  };
  TestWindow *window = new TestWindow();
  auto *first = new LeavingView(BRect(0, 0, 49, 49), "first");
  auto *second = new InputView(BRect(50, 0, 99, 49), "second");
  first->victim = second;
  window->AddChild(first);
  window->AddChild(second);
  display::WindowId id = ShowAndWait(window);
  Display().InjectMouseMoved(id, 10, 10);
  Display().InjectMouseMoved(id, 60, 10);
  Display().InjectMouseMoved(id, 61, 10);
  ASSERT_TRUE(window->Sync());
  ASSERT_TRUE(window->Lock());
  // `second` points to a deleted view by now, so the test looks the view up by name and does not
  // touch the pointer.
  EXPECT_EQ(window->FindView("second"), nullptr);
  EXPECT_EQ(first->transits, (std::vector<uint32>{B_ENTERED_VIEW, B_EXITED_VIEW}));
  window->Quit();
}

TEST_F(WindowTest, APulseThatChangesTheTreeCostsNoOtherViewItsPulse) {
  // In a round: `counter` pulses, `leaving` deletes itself, `next` pulses.
  // In the group: `remover` takes the group out of the window, and
  // `stranded`, still in the group, must not be pulsed outside the window.
  class PulseView : public BView {
   public:
    PulseView(const char *name, std::function<void(PulseView *)> onPulse = nullptr)
        : BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, B_PULSE_NEEDED),
          fOnPulse(std::move(onPulse)) {}
    void Pulse() override {
      ++pulses;
      if (Window() == nullptr) ++detachedPulses;
      // The callback must come last. The one of `leaving` deletes the view, so no member may be
      // used once it has run.
      if (fOnPulse) fOnPulse(this);
    }
    int pulses = 0, detachedPulses = 0;

   private:
    std::function<void(PulseView *)> fOnPulse;
  };
  TestWindow *window = new TestWindow();
  auto *counter = new PulseView("counter");
  auto *leaving = new PulseView("leaving", [](PulseView *self) {
    self->RemoveSelf();
    delete self;
  });
  auto *next = new PulseView("next");
  auto *group = new BView(BRect(50, 0, 99, 49), "group", B_FOLLOW_NONE, 0);
  // Atomic because the waiting loop polls it without the lock. It is set after the group has been
  // taken out, so a true value means the tree has already changed.
  std::atomic<bool> removed{false};
  auto *remover = new PulseView("remover", [&](PulseView *self) {
    self->Parent()->RemoveSelf();
    removed = true;
  });
  auto *stranded = new PulseView("stranded");
  window->AddChild(counter);
  window->AddChild(leaving);
  window->AddChild(next);
  group->AddChild(remover);
  // `stranded` is added after `remover`, so in the round that removes the group its turn is still
  // to come.
  group->AddChild(stranded);
  window->AddChild(group);
  window->SetPulseRate(10000);
  ShowAndWait(window);
  for (bigtime_t start = system_time(); !removed && system_time() - start < kTimeout;) snooze(1000);
  ASSERT_TRUE(removed);
  ASSERT_TRUE(window->Lock());
  EXPECT_GE(counter->pulses, 1);
  EXPECT_EQ(next->pulses, counter->pulses) << "every round reaches every view";
  EXPECT_EQ(stranded->detachedPulses, 0);
  window->Quit();
  // The group left the window, so Quit() did not delete it. Deleting it here also deletes
  // `remover` and `stranded`, its children.
  delete group;
}

}  // namespace
}  // namespace interface_test
