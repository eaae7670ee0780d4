// BApplication: the loop on the calling thread, ReadyToRun, pulses, and
// quitting that waits for every window's thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "WaitFor.h"
#include "platform/app/AppKit.h"

namespace {

constexpr const char *kSignature = "application/x-vnd.platform-app-tests";
constexpr uint32 kCloseWindow = PLATFORM_FOUR_CHAR('c', 'l', 'o', 's');

// True while the kernel still knows the thread.
bool ThreadExists(thread_id thread) {
  return access(("/proc/self/task/" + std::to_string(thread)).c_str(), F_OK) == 0;
}

// What a window saw; outlives the window.
struct WindowJournal {
  std::atomic<int> askedToQuit{0};
  std::atomic<bool> destroyed{false};
  thread_id thread = -1;
};

// Stands in for the window kit's windows: registers with the application,
// may refuse to quit, and may take a while to tear down.
class TestWindow : public BLooper {
 public:
  TestWindow(WindowJournal *journal, bigtime_t teardown = 0, int refusals = 0)
      : BLooper("test window"), journal_(journal), teardown_(teardown), refusals_(refusals) {
    be_app->RegisterWindowLooper(this);
  }
  ~TestWindow() override {
    be_app->UnregisterWindowLooper(this);
    journal_->destroyed = true;
  }
  bool QuitRequested() override { return ++journal_->askedToQuit > refusals_; }
  void MessageReceived(BMessage *message) override {
    if (message->what != kCloseWindow) return BLooper::MessageReceived(message);
    // What a program's window does when its close box is clicked.
    be_app->PostMessage(B_QUIT_REQUESTED);
    Quit();
  }
  thread_id Run() override { return journal_->thread = BLooper::Run(); }

 protected:
  void LoopEnding() override { snooze(teardown_); }

 private:
  WindowJournal *journal_;
  bigtime_t teardown_;
  int refusals_;
};

// An application whose ReadyToRun runs a test step.
class TestApp : public BApplication {
 public:
  TestApp() : BApplication(kSignature) {}
  void ReadyToRun() override {
    ++readyCount;
    readyOn = find_thread(NULL);
    if (onReady) onReady();
  }
  void Pulse() override {
    EXPECT_EQ(find_thread(NULL), Thread());
    EXPECT_TRUE(IsLocked());
    ++pulses;
    if (onPulse) onPulse();
  }
  void MessageReceived(BMessage *message) override {
    ++messages;
    BApplication::MessageReceived(message);
  }

  std::function<void()> onReady;
  std::function<void()> onPulse;
  int readyCount = 0;
  thread_id readyOn = -1;
  int pulses = 0;
  int messages = 0;
};

TEST(Application, RunsOnTheCallingThreadAndIsReadyOnce) {
  {
    TestApp app;
    EXPECT_EQ(be_app, &app);
    EXPECT_EQ(app.InitCheck(), B_OK);
    EXPECT_STREQ(app.Signature(), kSignature);
    app.PostMessage(PLATFORM_FOUR_CHAR('f', 'r', 's', 't'));  // queued before Run
    app.onReady = [&] {
      EXPECT_EQ(app.messages, 0);  // ReadyToRun comes first
      EXPECT_EQ(BLooper::LooperForThread(find_thread(NULL)), &app);
      EXPECT_EQ(app.Run(), B_NOT_ALLOWED);  // already running
      app.PostMessage(PLATFORM_FOUR_CHAR('s', 'c', 'n', 'd'));
      app.PostMessage(B_QUIT_REQUESTED);
    };
    EXPECT_EQ(app.Run(), find_thread(NULL));
    EXPECT_EQ(app.readyCount, 1);
    EXPECT_EQ(app.readyOn, find_thread(NULL));
    EXPECT_EQ(app.messages, 2);
    EXPECT_EQ(app.pulses, 0);             // no pulse unless a rate is set
    EXPECT_EQ(app.Run(), B_NOT_ALLOWED);  // has run
  }
  EXPECT_EQ(be_app, nullptr);
}

TEST(Application, RefusesASecondApplicationAndAMissingSignature) {
  TestApp first;
  status_t error = B_OK;
  BApplication second("application/x-vnd.second", &error);
  EXPECT_EQ(error, B_NOT_ALLOWED);
  EXPECT_EQ(second.Run(), B_NOT_ALLOWED);
  EXPECT_EQ(be_app, &first);
  BApplication unnamed(NULL, &error);
  EXPECT_EQ(error, B_BAD_VALUE);
  EXPECT_EQ(be_app, &first);
}

TEST(Application, PulsesAtItsRateOnTheApplicationThread) {
  TestApp app;
  bigtime_t start = 0;
  app.onReady = [&] {
    start = system_time();
    app.SetPulseRate(20000);
    EXPECT_EQ(app.PulseRate(), 20000);
  };
  app.onPulse = [&] {
    if (system_time() - start >= 500000) app.Quit();
  };
  app.Run();
  EXPECT_GE(app.pulses, 10);  // 25 expected
  EXPECT_LE(app.pulses, 40);
}

TEST(Application, QuitFromAnotherThreadEndsRun) {
  TestApp app;
  std::thread quitter;
  app.onReady = [&] { quitter = std::thread([&] { app.Quit(); }); };
  app.Run();
  quitter.join();
  EXPECT_EQ(app.readyCount, 1);
}

TEST(Application, QuittingWaitsUntilEveryWindowThreadHasEnded) {
  TestApp app;
  WindowJournal slow, quick, hidden;
  app.onReady = [&] {
    (new TestWindow(&slow, 150000))->Run();  // takes a while to tear down
    (new TestWindow(&quick))->Run();
    new TestWindow(&hidden);  // never shown: has no thread
    EXPECT_EQ(app.CountWindows(), 3);
    app.PostMessage(B_QUIT_REQUESTED);
  };
  app.Run();
  for (WindowJournal *journal : {&slow, &quick, &hidden}) {
    EXPECT_EQ(journal->askedToQuit.load(), 1);
    EXPECT_TRUE(journal->destroyed);
  }
  EXPECT_FALSE(ThreadExists(slow.thread));
  EXPECT_FALSE(ThreadExists(quick.thread));
  EXPECT_EQ(app.CountWindows(), 0);
}

TEST(Application, AWindowThatRefusesKeepsTheApplicationRunning) {
  TestApp app;
  WindowJournal stubborn;
  int requests = 0;
  app.onReady = [&] {
    (new TestWindow(&stubborn, 0, 1))->Run();  // refuses once
    app.PostMessage(B_QUIT_REQUESTED);
    app.SetPulseRate(5000);
  };
  app.onPulse = [&] {
    // Still running after the refusal: ask again, once.
    if (requests++ == 0) app.PostMessage(B_QUIT_REQUESTED);
  };
  app.Run();
  EXPECT_EQ(stubborn.askedToQuit.load(), 2);
  EXPECT_GE(requests, 1);
  EXPECT_TRUE(stubborn.destroyed);
}

TEST(Application, ExitsCleanlyWhenTheLastWindowClosesItself) {
  TestApp app;
  WindowJournal closing;
  TestWindow *window = NULL;
  app.onReady = [&] {
    window = new TestWindow(&closing, 50000);
    window->Run();
    window->PostMessage(kCloseWindow);
  };
  app.Run();
  EXPECT_TRUE(closing.destroyed);
  EXPECT_FALSE(window->Lock());  // gone, and safely so
  EXPECT_EQ(app.CountWindows(), 0);
}

TEST(Application, QuitBeforeRunEndsTheLoopRightAfterReadyToRun) {
  TestApp app;
  app.Quit();
  app.PostMessage(PLATFORM_FOUR_CHAR('l', 'a', 't', 'e'));  // behind the quit: never handled
  app.Run();
  EXPECT_EQ(app.readyCount, 1);
  EXPECT_EQ(app.messages, 0);
}

TEST(Application, DestroyingTheApplicationQuitsWindowsLeftOpen) {
  WindowJournal open;
  {
    TestApp app;
    (new TestWindow(&open, 20000))->Run();
  }
  EXPECT_EQ(open.askedToQuit.load(), 0);  // quit without asking: the program is ending
  EXPECT_TRUE(open.destroyed);
  EXPECT_FALSE(ThreadExists(open.thread));
}

TEST(Application, ListsItsWindowsAndForgetsDepartedOnes) {
  TestApp app;
  WindowJournal first, second;
  TestWindow *one = new TestWindow(&first);
  TestWindow *two = new TestWindow(&second);
  EXPECT_EQ(app.CountWindows(), 2);
  EXPECT_EQ(app.WindowLooperAt(0), one);
  EXPECT_EQ(app.WindowLooperAt(1), two);
  EXPECT_EQ(app.WindowLooperAt(2), nullptr);
  EXPECT_EQ(app.WindowLooperAt(-1), nullptr);
  app.RegisterWindowLooper(one);  // twice: listed once
  EXPECT_EQ(app.CountWindows(), 2);
  one->Quit();
  EXPECT_EQ(app.CountWindows(), 1);
  EXPECT_EQ(app.WindowLooperAt(0), two);
  two->Quit();
  EXPECT_EQ(app.CountWindows(), 0);
}

}  // namespace
