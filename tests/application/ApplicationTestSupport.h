// Shared helpers of the program's tests, on the memory display.
//
// Two ways to start the program:
// - RunProgram(): the program as main() runs it, the application's loop on
//   a thread of its own (real pulses, "Add Lots" reaching the application
//   object), ended by closing the main window.
// - StartWithoutLoop(): the application object made on the test thread and
//   ReadyToRun() called there, with no loop: no pulse comes by itself, and
//   the test thread plays the application thread (it calls Pulse() and
//   MessageReceived() directly), so growth steps are driven one at a time.
// OpenBareWindow() makes the main window without contents, so that a test
// can set the metrics and call InitializeContents() itself.
//
// Then: views found by name, clicks and keys injected where a person would
// give them, text fields read and written, the window's queue drained, and
// alerts found, read and answered by pressing their button.
//
// Every test starts from the program's initial globals and a fresh memory
// display, and leaves no window, tree or thread behind.
#ifndef TESTS_APPLICATION_APPLICATION_TEST_SUPPORT_H
#define TESTS_APPLICATION_APPLICATION_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "application/AVLTestApp.h"
#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"
#include "platform/display/memory/MemoryDisplay.h"
#include "platform/interface/InterfaceKit.h"

namespace application_test {

constexpr bigtime_t kTimeout = 10000000;  // generous: sanitizer builds are slow
constexpr const char *kMainWindowTitle = "AVL Duplicates Tree Demo by Torvelin";
constexpr const char *kAlertTitle = "Error Message";
constexpr uint32 kSyncMessage = PLATFORM_FOUR_CHAR('s', 'y', 'n', 'c');

constexpr uint32_t Argb(uint8 r, uint8 g, uint8 b) {
  return 0xff000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// Polls `condition` until it holds or the limit passes.
inline bool WaitFor(const std::function<bool()> &condition, bigtime_t limit = kTimeout) {
  const bigtime_t deadline = system_time() + limit;
  while (!condition()) {
    if (system_time() > deadline) return false;
    snooze(1000);
  }
  return true;
}

// The program's globals as they are when it starts.
inline void ResetProgramGlobals() {
  if (g_TheTree != NULL) AVLDupFreeTree(g_TheTree);
  g_TheTree = NULL;
  g_TypeForKeys = B_DOUBLE_TYPE;
  g_TypeForValues = B_DOUBLE_TYPE;
  g_KeyThing = AVLDupThingRecord{};  // empty between commands: nothing to release
  g_ValueThing = AVLDupThingRecord{};
  g_MarginBetweenControls = g_LineOfTextHeight = g_ButtonHeight = g_CheckBoxHeight = 0;
  g_RadioButtonHeight = g_PopUpMenuHeight = g_TextBoxHeight = 0;
}

// What a test saw of one alert.
struct AlertSeen {
  std::string title;
  std::string text;
  alert_type type = B_EMPTY_ALERT;
  std::vector<std::string> buttons;  // labels, left to right as made
};

// Added to a window, it answers sync messages: once one is handled, every
// message posted to the window before it has been handled too.
class SyncHandler : public BHandler {
 public:
  SyncHandler() : BHandler("test sync"), fSynced(create_sem(0, "test synced")) {}
  ~SyncHandler() override { delete_sem(fSynced); }
  void MessageReceived(BMessage *message) override {
    if (message->what == kSyncMessage) {
      release_sem(fSynced);
      return;
    }
    BHandler::MessageReceived(message);
  }
  bool Wait() { return acquire_sem_etc(fSynced, 1, B_RELATIVE_TIMEOUT, kTimeout) == B_OK; }

 private:
  sem_id fSynced;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramGlobals();
    auto memory = std::make_unique<display::MemoryDisplay>();
    fDisplay = memory.get();
    display::Display::Install(std::move(memory));
  }

  void TearDown() override {
    if (fProgram.joinable()) {
      // The test left the program running: close it as a user would.
      if (fWindowId != 0) fDisplay->InjectCloseRequest(fWindowId);
      EXPECT_TRUE(WaitForProgramEnd()) << "the program did not end when its window was closed";
    }
    if (fApp != nullptr) {
      // The loop never ran: the application object quits what is still open.
      fApp.reset();
    }
    fSync.reset();
    display::Display::Reset();
    ResetProgramGlobals();
  }

  display::MemoryDisplay &Display() { return *fDisplay; }

  // ---- starting the program ----------------------------------------------

  // The program as main() runs it, on a thread of its own; returns once the
  // main window has its contents.
  void RunProgram() {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(FindMainWindow());
  }

  // Starts the program on its own thread without waiting for its window
  // (for a start that fails).
  void StartProgram() {
    fProgramEnded = false;
    fProgram = std::thread([this] {
      {
        AVLTestApp application;
        application.Run();
        if (g_TheTree != NULL) {
          AVLDupFreeTree(g_TheTree);
          g_TheTree = NULL;
        }
      }
      fProgramEnded = true;
    });
  }

  // Waits until the program's thread has ended (after its window closed).
  bool WaitForProgramEnd() {
    if (!fProgram.joinable()) return true;
    if (!WaitFor([&] { return fProgramEnded.load(); })) return false;
    fProgram.join();
    fWindow = nullptr;
    fWindowId = 0;
    return true;
  }

  // The application object on the test thread, ReadyToRun() called
  // directly and no loop; returns once the main window has its contents.
  void StartWithoutLoop() {
    MakeApplicationObject();
    fApp->ReadyToRun();
    ASSERT_NO_FATAL_FAILURE(FindMainWindow());
  }

  // Only the application object, without a loop (alerts are found among
  // its windows).
  void MakeApplicationObject() {
    fApp.reset();  // one application object at a time
    fApp = std::make_unique<AVLTestApp>();
  }

  // The application object without a loop, the tree as ReadyToRun() makes
  // it, and the main window shown but empty.
  void OpenBareWindow() {
    MakeApplicationObject();
    g_TheTree = AVLDupAllocTree(g_TypeForKeys, g_TypeForValues, "The Global Tree", 1);
    ASSERT_NE(g_TheTree, nullptr);
    fWindow = new AVLTestWindow;
    fApp->m_AVLTestWindowPntr = fWindow;
    fWindowId = fDisplay->FindWindow(kMainWindowTitle);
    ASSERT_NE(fWindowId, 0u);
    fWindow->Show();
    ASSERT_TRUE(fDisplay->WaitForFrameCount(fWindowId, 0, kTimeout));
    AttachSyncHandler();
  }

  // The application object of StartWithoutLoop() and OpenBareWindow().
  AVLTestApp *App() { return fApp.get(); }
  AVLTestWindow *Window() { return fWindow; }
  display::WindowId WindowId() const { return fWindowId; }

  // Quits the main window from the test thread, as the toolkit does when
  // it closes; returns once it is gone.
  void QuitMainWindow() {
    if (fWindow != nullptr && fWindow->Lock()) fWindow->Quit();
  }

  // Quits the main window and waits until it is gone, so that the test may
  // reset the globals the window draws from.
  bool QuitMainWindowAndWait() {
    QuitMainWindow();
    return WaitFor([&] { return !WindowExists(); });
  }

  // True while the main window exists (a window that has quit cannot be
  // locked).
  bool WindowExists() {
    if (fWindow == nullptr || !fWindow->Lock()) return false;
    fWindow->Unlock();
    return true;
  }

  // ---- the window --------------------------------------------------------

  // Runs `action` with the main window locked.
  void Locked(const std::function<void()> &action) {
    ASSERT_TRUE(fWindow != nullptr && fWindow->Lock()) << "the main window is gone";
    action();
    fWindow->Unlock();
  }

  // Returns once the messages posted to the main window before the call,
  // and those they posted in turn (a few rounds deep), have been handled.
  bool Settle(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) {
      BMessage sync(kSyncMessage);
      if (fWindow->PostMessage(&sync, fSync.get()) != B_OK) return false;
      if (!fSync->Wait()) return false;
    }
    return true;
  }

  // A view of the main window by name (NULL when there is none).
  template <typename ViewType = BView>
  ViewType *Find(const char *name) {
    ViewType *found = nullptr;
    Locked([&] { found = dynamic_cast<ViewType *>(fWindow->FindView(name)); });
    return found;
  }

  // A view's frame in window coordinates.
  BRect FrameInWindow(const char *name) {
    BRect frame;
    Locked([&] {
      BView *view = fWindow->FindView(name);
      if (view == NULL) return;
      frame = view->ConvertToScreen(view->Bounds());
      frame.OffsetBy(-fWindow->Frame().left, -fWindow->Frame().top);
    });
    return frame;
  }

  // A click at a point of the window, as the mouse gives it.
  void ClickAt(BPoint where) {
    fDisplay->InjectMouseMoved(fWindowId, where.x, where.y);
    fDisplay->InjectMouseDown(fWindowId, where.x, where.y);
    fDisplay->InjectMouseUp(fWindowId, where.x, where.y);
    ASSERT_TRUE(Settle());
  }

  // A click in the middle of a named view.
  void Click(const char *name) {
    BRect frame = FrameInWindow(name);
    ASSERT_TRUE(frame.IsValid()) << "no view named " << name;
    ASSERT_NO_FATAL_FAILURE(ClickAt(BPoint(std::floor((frame.left + frame.right) / 2),
                                           std::floor((frame.top + frame.bottom) / 2))));
  }

  // A key that types no text (Enter, Tab, arrows...).
  void PressKey(int32 key, uint32 modifiers = 0) {
    fDisplay->InjectKeyDown(fWindowId, key, "", modifiers);
    fDisplay->InjectKeyUp(fWindowId, key, "", modifiers);
    ASSERT_TRUE(Settle());
  }

  // Types into a text field as a person would: a click in the field, all
  // of its text selected, the new text typed over it.
  void TypeInto(const char *name, const std::string &text) {
    BTextControl *field = Find<BTextControl>(name);
    ASSERT_NE(field, nullptr) << "no text field named " << name;
    BRect frame = FrameInWindow(name);
    ASSERT_NO_FATAL_FAILURE(
        ClickAt(BPoint(frame.right - 4, std::floor((frame.top + frame.bottom) / 2))));
    Locked([&] { field->Select(0, static_cast<int32>(std::strlen(field->Text()))); });
    fDisplay->InjectTextInput(fWindowId, text);
    ASSERT_TRUE(Settle());
  }

  // Sets a field's text directly (for texts too long to type).
  void SetText(const char *name, const std::string &text) {
    BTextControl *field = Find<BTextControl>(name);
    ASSERT_NE(field, nullptr) << "no text field named " << name;
    Locked([&] { field->SetText(text.c_str()); });
  }

  std::string Text(const char *name) {
    std::string text = "<no such field>";
    Locked([&] {
      if (auto *field = dynamic_cast<BTextControl *>(fWindow->FindView(name))) text = field->Text();
    });
    return text;
  }
  std::string CountText() { return Text("Count Text Control"); }

  // The label a type menu bar shows (its marked item's).
  std::string MenuLabel(const char *barName) {
    std::string label;
    Locked([&] {
      auto *bar = dynamic_cast<BMenuBar *>(fWindow->FindView(barName));
      if (bar != NULL && bar->ItemAt(0) != NULL) label = bar->ItemAt(0)->Label();
    });
    return label;
  }

  // Picks a type in a type menu as a person does: a click on the bar opens
  // the list, a click on the entry picks it.
  void PickType(const char *barName, const char *typeName) {
    ASSERT_NO_FATAL_FAILURE(Click(barName));
    const display::WindowId list = fDisplay->WaitForWindow("_menu_", kTimeout);
    ASSERT_NE(list, 0u) << "the list of " << barName << " did not open";
    ASSERT_TRUE(fDisplay->WaitForFrameCount(list, 0, kTimeout));
    display::MemoryWindowInfo info;
    ASSERT_TRUE(fDisplay->GetWindowInfo(list, &info));
    int index = -1;
    for (int i = 0; i < MAX_TYPE_NAMES; ++i)
      if (std::string(g_TypeNames[i]) == typeName) index = i;
    ASSERT_GE(index, 0) << typeName;
    // The entries share the list's height inside its one-pixel frame.
    const float entryHeight = (info.height - 2) / float(MAX_TYPE_NAMES);
    const float x = info.width / 2.0f, y = 1 + entryHeight * index + entryHeight / 2;
    fDisplay->InjectMouseMoved(list, x, y);
    fDisplay->InjectMouseDown(list, x, y);
    fDisplay->InjectMouseUp(list, x, y);
    ASSERT_TRUE(WaitFor([&] { return fDisplay->FindWindow("_menu_") == 0; }));
    ASSERT_TRUE(Settle());
  }

  // ---- the tree ------------------------------------------------------------

  uint32 TreeCount() {
    uint32 count = 0;
    Locked([&] { count = AVLDupGetTreeCount(g_TheTree); });
    return count;
  }

  // The tree's pairs in order, as the library prints them ("key/value").
  std::vector<std::string> TreePairs() {
    std::vector<std::string> pairs;
    Locked([&] {
      AVLDupIterate(
          g_TheTree, NULL, NULL, false, NULL, NULL, false,
          [](AVLDupThingConstPointer key, AVLDupThingConstPointer value, void *data) -> bool {
            char keyText[1024], valueText[1024];
            AVLDupConvertThingToString(key, g_TypeForKeys, keyText, sizeof(keyText));
            AVLDupConvertThingToString(value, g_TypeForValues, valueText, sizeof(valueText));
            static_cast<std::vector<std::string> *>(data)->push_back(std::string(keyText) + "/" +
                                                                     valueText);
            return true;
          },
          &pairs);
    });
    return pairs;
  }

  // ---- alerts --------------------------------------------------------------

  // Waits for an alert and reads it; false when none comes. *alert may be
  // NULL when only its presence matters. The alert is read only once the
  // display shows it: it joins the application's windows while it is still
  // being built, before its buttons are there.
  bool WaitForAlert(AlertSeen *alert = nullptr, display::WindowId *id = nullptr) {
    display::WindowId shown = 0;
    if (!WaitFor([&] { return ShownAlertWindow(&shown); })) return false;
    BAlert *found = nullptr;
    if (!WaitFor([&] { return (found = LockedAlert(alert)) != nullptr; })) return false;
    found->Unlock();
    if (id != nullptr) *id = shown;
    return true;
  }

  // Waits for an alert, reads it and presses its first button with the
  // mouse, then waits until it has gone. False when no alert came or it did
  // not go.
  bool AnswerAlert(AlertSeen *alert = nullptr) {
    display::WindowId id = 0;
    if (!WaitForAlert(alert, &id) || id == 0) return false;
    if (!fDisplay->WaitForFrameCount(id, 0, kTimeout)) return false;
    BPoint middle;
    BAlert *found = LockedAlert(nullptr);
    if (found == nullptr) return false;
    BButton *button = found->ButtonAt(0);
    BRect frame = button->ConvertToScreen(button->Bounds());
    frame.OffsetBy(-found->Frame().left, -found->Frame().top);
    found->Unlock();
    middle = BPoint(std::floor((frame.left + frame.right) / 2),
                    std::floor((frame.top + frame.bottom) / 2));
    fDisplay->InjectMouseMoved(id, middle.x, middle.y);
    fDisplay->InjectMouseDown(id, middle.x, middle.y);
    fDisplay->InjectMouseUp(id, middle.x, middle.y);
    return WaitFor([&] { return fDisplay->GetWindowInfo(id, nullptr) == false; });
  }

  // Runs `show` (which blocks until its alert is answered) on the test
  // thread while another thread answers the alert; what the alert said.
  AlertSeen ShowAndAnswer(const std::function<void()> &show) {
    AlertSeen alert;
    bool answered = false;
    std::thread answerer([&] { answered = AnswerAlert(&alert); });
    show();
    answerer.join();
    EXPECT_TRUE(answered) << "no alert was shown and answered";
    return alert;
  }

  // True when an alert is on screen now.
  bool AlertShown() {
    display::WindowId id = 0;
    return ShownAlertWindow(&id);
  }

  // The last modal window the display shows (an alert), in *id; false if
  // none is shown.
  bool ShownAlertWindow(display::WindowId *id) {
    *id = 0;
    for (const display::MemoryWindowInfo &info : fDisplay->Windows())
      if (info.kind == display::WindowKind::kModal && info.shown) *id = info.id;
    return *id != 0;
  }

  // ---- the picture -----------------------------------------------------------

  // The main window's last frame, once every change so far is drawn; its
  // width goes to fFrameWidth.
  std::vector<uint32_t> Frame() {
    EXPECT_TRUE(Settle());
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    EXPECT_TRUE(fDisplay->CopyFrame(fWindowId, &pixels, &width, &height));
    fFrameWidth = width;
    return pixels;
  }
  // Pixels of a colour inside the tree view's part of a frame.
  int64_t CountInTreeView(const std::vector<uint32_t> &pixels, uint32_t colour) {
    const BRect area = FrameInWindow("AVLTreeView");
    int64_t count = 0;
    for (int y = int(area.top); y <= int(area.bottom); ++y)
      for (int x = int(area.left); x <= int(area.right); ++x)
        if (pixels[size_t(y) * fFrameWidth + x] == colour) ++count;
    return count;
  }
  int32_t fFrameWidth = 0;  // of the last Frame()

 private:
  // Finds the main window among the application's windows and waits until
  // InitializeContents() has given it its tree view.
  void FindMainWindow() {
    fWindowId = fDisplay->WaitForWindow(kMainWindowTitle, kTimeout);
    ASSERT_NE(fWindowId, 0u) << "the main window did not open";
    ASSERT_TRUE(WaitFor([&] {
      for (int32 i = 0; be_app != nullptr && i < be_app->CountWindows(); ++i) {
        BLooper *looper = be_app->WindowLooperAt(i);
        if (looper == NULL || !looper->Lock()) continue;
        auto *window = dynamic_cast<AVLTestWindow *>(looper);
        const bool built = window != NULL && window->m_AVLTreeViewPntr != NULL;
        looper->Unlock();
        if (built) {
          fWindow = window;
          return true;
        }
      }
      return false;
    })) << "the main window got no contents";
    ASSERT_TRUE(fDisplay->WaitForFrameCount(fWindowId, 0, kTimeout));
    AttachSyncHandler();
  }

  void AttachSyncHandler() {
    fSync = std::make_unique<SyncHandler>();
    Locked([&] { fWindow->AddHandler(fSync.get()); });
  }

  // The first alert among the application's windows, locked; NULL if none.
  // A window busy in a command that waits on its alert (a self test) holds
  // its own lock until the alert is answered, so windows whose lock does not
  // come at once are passed over instead of waited for.
  BAlert *LockedAlert(AlertSeen *alert) {
    for (int32 i = 0; be_app != nullptr && i < be_app->CountWindows(); ++i) {
      BLooper *looper = be_app->WindowLooperAt(i);
      if (looper == NULL || looper->LockWithTimeout(10000) != B_OK) continue;
      if (auto *found = dynamic_cast<BAlert *>(looper)) {
        if (alert != nullptr) {
          alert->title = found->Title();
          alert->text = found->Text();
          alert->type = found->Type();
          alert->buttons.clear();
          for (int32 b = 0; found->ButtonAt(b) != NULL; ++b)
            alert->buttons.push_back(found->ButtonAt(b)->Label());
        }
        return found;
      }
      looper->Unlock();
    }
    return nullptr;
  }

  display::MemoryDisplay *fDisplay = nullptr;
  std::unique_ptr<AVLTestApp> fApp;
  std::thread fProgram;
  std::atomic<bool> fProgramEnded{false};
  AVLTestWindow *fWindow = nullptr;
  display::WindowId fWindowId = 0;
  std::unique_ptr<SyncHandler> fSync;
};

}  // namespace application_test

#endif  // TESTS_APPLICATION_APPLICATION_TEST_SUPPORT_H
