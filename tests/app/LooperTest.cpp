// BLooper: delivery on the looper's thread in posting order, handlers,
// quitting from its own thread and from another, the loop hooks and timer.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "WaitFor.h"
#include "platform/app/Looper.h"

namespace {

// Ordinary traffic: RecordingLooper journals it and does nothing more unless a test has installed
// onMessage.
constexpr uint32 kWork = PLATFORM_FOUR_CHAR('w', 'o', 'r', 'k');
// Makes RecordingLooper call Quit from inside MessageReceived, which is how a test gets a quit on
// the looper's own thread.
constexpr uint32 kQuitNow = PLATFORM_FOUR_CHAR('q', 'u', 'i', 't');

// What a looper saw, kept outside the looper so it can be read after the
// looper has deleted itself.
struct Journal {
  // Guards the three vectors below. They grow together under one lock, so index i in each
  // describes the same message. Once Count() has shown the final number and no more messages can
  // come, a test may read them without the lock.
  std::mutex mutex;
  std::vector<BMessage> received;
  std::vector<thread_id> receivedOn;
  std::vector<bool> lockedWhenReceived;
  // Atomic, like the next three, so that a test can poll them while the looper's thread is still
  // running.
  std::atomic<int> started{0};
  std::atomic<int> ending{0};
  std::atomic<int> timerTicks{0};
  std::atomic<bool> destroyed{false};
  // Not atomic: LoopEnding writes it before raising `ending`, and so before the destructor sets
  // `destroyed`. Read it only after one of those was seen or Quit has returned.
  thread_id endingOn = -1;

  // Locks because the looper's thread may be in the middle of a push_back while a test polls.
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return received.size();
  }
};

// Writes down what happens on the looper's thread, then runs the callbacks a test supplied. Create
// it with new, since quitting deletes it, and keep the Journal alive for longer, since the
// destructor still writes there.
class RecordingLooper : public BLooper {
 public:
  explicit RecordingLooper(Journal *journal, const char *name = "recording")
      : BLooper(name), journal_(journal) {}
  ~RecordingLooper() override { journal_->destroyed = true; }

  void MessageReceived(BMessage *message) override {
    {
      // The inner scope lets go of the mutex before the callbacks run. DispatchNow called from
      // onMessage enters MessageReceived again on this same thread, and a std::mutex cannot be
      // locked twice by its owner.
      std::lock_guard<std::mutex> lock(journal_->mutex);
      journal_->received.push_back(*message);
      journal_->receivedOn.push_back(find_thread(NULL));
      journal_->lockedWhenReceived.push_back(IsLocked());
    }
    // Comes after the recording, so the quitting message is itself in the journal. Quit on this
    // thread has to leave the object alive until the message is done: the next line still reads
    // onMessage.
    if (message->what == kQuitNow) Quit();
    if (onMessage) onMessage(message);
  }

  // The interval is in microseconds; 0 stops the timer.
  void StartTimer(bigtime_t interval) { SetLoopTimer(interval); }
  // Returns how many queued messages were dispatched, which is 0 when called from a thread other
  // than the looper's.
  int32 DispatchNow(const std::function<bool(const BMessage &)> &wanted) {
    return DispatchQueuedNow(wanted);
  }

  // Runs on the looper's thread after the message was journalled, with no lock of its own, so it
  // too is set before Run().
  std::function<void(BMessage *)> onMessage;
  std::function<void()> onTick;  // set before Run()

 protected:
  void LoopStarted() override {
    EXPECT_TRUE(IsLocked());
    // The hook comes before the first delivery, even when messages were posted ahead of Run().
    EXPECT_EQ(journal_->Count(), 0u);
    ++journal_->started;
  }
  void LoopEnding() override {
    EXPECT_TRUE(IsLocked());
    journal_->endingOn = find_thread(NULL);
    ++journal_->ending;
  }
  void LoopTimerFired() override {
    EXPECT_TRUE(IsLocked());
    EXPECT_EQ(find_thread(NULL), Thread());
    ++journal_->timerTicks;
    if (onTick) onTick();
  }

 private:
  Journal *journal_;
};

// Keeps the messages sent to it and does not call the base MessageReceived, so they go no further
// along the handler chain. Its fields are plain: they are written on the looper's thread, and a
// test reads them under the looper's lock or after something else shows that delivery is over.
class NamedHandler : public BHandler {
 public:
  explicit NamedHandler(const char *name) : BHandler(name) {}
  void MessageReceived(BMessage *message) override {
    received.push_back(message->what);
    receivedOn = find_thread(NULL);
  }
  std::vector<uint32> received;
  thread_id receivedOn = -1;
};

TEST(Looper, DeliversOnItsThreadInPostingOrderFromManySenders) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  const thread_id thread = looper->Run();
  ASSERT_GT(thread, 0);
  EXPECT_EQ(looper->Thread(), thread);
  EXPECT_NE(thread, find_thread(NULL));
  EXPECT_EQ(BLooper::LooperForThread(thread), looper);

  constexpr int kSenders = 4;
  constexpr int kPerSender = 250;
  // Four senders with 250 messages each make 1000. They may interleave in whatever way the
  // scheduler likes; just the order within one sender is fixed.
  std::vector<std::thread> senders;
  for (int sender = 0; sender < kSenders; ++sender) {
    senders.emplace_back([looper, sender] {
      for (int sequence = 0; sequence < kPerSender; ++sequence) {
        BMessage message(kWork);
        message.AddInt32("sender", sender);
        message.AddInt32("sequence", sequence);
        EXPECT_EQ(looper->PostMessage(&message), B_OK);
      }
    });
  }
  for (std::thread &sender : senders) sender.join();
  ASSERT_TRUE(WaitFor([&] { return journal.Count() == kSenders * kPerSender; }));

  // One counter per sender: a message must carry the next number of its own sender. The order
  // s0:0, s1:0, s0:1 passes, while s0:1 ahead of s0:0 fails.
  std::vector<int32> nextExpected(kSenders, 0);
  for (size_t i = 0; i < journal.received.size(); ++i) {
    int32 sender = -1, sequence = -1;
    ASSERT_EQ(journal.received[i].FindInt32("sender", &sender), B_OK);
    ASSERT_EQ(journal.received[i].FindInt32("sequence", &sequence), B_OK);
    EXPECT_EQ(sequence, nextExpected[sender]++) << "sender " << sender;
    EXPECT_EQ(journal.receivedOn[i], thread);
    EXPECT_TRUE(journal.lockedWhenReceived[i]);
  }
  EXPECT_EQ(journal.started.load(), 1);

  ASSERT_TRUE(looper->Lock());
  looper->Quit();
  // Can be checked straight away, because Quit from another thread returns after the looper was
  // deleted.
  EXPECT_TRUE(journal.destroyed);
}

TEST(Looper, PostingFromOtherThreadsWhileTheLooperQuitsIsSafe) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  looper->Run();
  // A poster gets here only by leaving its loop on B_ERROR. A failed ASSERT_EQ returns from the
  // lambda first, so the final count would then fall short of 4.
  std::atomic<int> refused{0};
  std::vector<std::thread> posters;
  for (int i = 0; i < 4; ++i) {
    posters.emplace_back([&] {
      // Keeps posting until the looper is gone; every answer is B_OK or B_ERROR.
      for (;;) {
        const status_t status = looper->PostMessage(kWork);
        if (status == B_ERROR) break;
        ASSERT_EQ(status, B_OK);
      }
      ++refused;
    });
  }
  // Waits for real traffic, so that the quit lands in the middle of the posting and not before it.
  ASSERT_TRUE(WaitFor([&] { return journal.Count() >= 100; }));
  ASSERT_TRUE(looper->Lock());
  looper->Quit();
  for (std::thread &poster : posters) poster.join();
  EXPECT_EQ(refused.load(), 4);
  EXPECT_TRUE(journal.destroyed);
}

TEST(Looper, PostingCopiesTheMessage) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  BMessage message(kWork);
  message.AddString("text", "before");
  // Posted before Run(), so the message sits in the queue while the original is changed. A queue
  // that held the caller's pointer would deliver "after".
  ASSERT_EQ(looper->PostMessage(&message), B_OK);
  message.ReplaceString("text", "after");
  looper->Run();
  ASSERT_TRUE(WaitFor([&] { return journal.Count() == 1; }));
  const char *text = NULL;
  EXPECT_EQ(journal.received[0].FindString("text", &text), B_OK);
  EXPECT_STREQ(text, "before");
  looper->Lock();
  looper->Quit();
}

TEST(Looper, RejectsBadPosts) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  BLooper *other = new BLooper("other");
  NamedHandler foreign("foreign");
  other->Lock();
  other->AddHandler(&foreign);
  other->Unlock();

  // The cast selects the BMessage * overload; PostMessage also takes a plain uint32 command.
  EXPECT_EQ(looper->PostMessage((BMessage *)NULL), B_BAD_VALUE);
  BMessage message(kWork);
  EXPECT_EQ(looper->PostMessage(&message, &foreign), B_MISMATCHED_VALUES);
  // A handler that belongs to no looper is refused in the same way as one that belongs to another
  // looper.
  NamedHandler loose("loose");
  EXPECT_EQ(looper->PostMessage(&message, &loose), B_MISMATCHED_VALUES);

  other->Lock();
  other->RemoveHandler(&foreign);
  other->Quit();
  looper->Lock();
  looper->Quit();
}

TEST(Looper, RoutesMessagesToItsHandlersAndDropsThoseForDepartedOnes) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  NamedHandler first("first"), second("second");
  looper->Lock();
  looper->AddHandler(&first);
  looper->AddHandler(&second);
  // The looper is a handler of its own and sits at index 0, so two added handlers make three, at
  // indices 0 to 2.
  EXPECT_EQ(looper->CountHandlers(), 3);
  EXPECT_EQ(looper->HandlerAt(0), looper);
  EXPECT_EQ(looper->HandlerAt(2), &second);
  EXPECT_EQ(looper->HandlerAt(3), nullptr);
  EXPECT_EQ(looper->HandlerAt(-1), nullptr);
  EXPECT_EQ(first.Looper(), looper);
  // Adding a handler makes the looper its next handler, which is where unhandled messages go.
  EXPECT_EQ(first.NextHandler(), looper);
  looper->Unlock();

  BMessage toFirst(1), toSecond(2), toLooper(3);
  // Posted first on purpose. The queue runs second, first, looper, so by the time the looper's own
  // message is journalled the two before it have been dealt with, and both handlers can be checked
  // without more waiting.
  EXPECT_EQ(looper->PostMessage(&toSecond, &second), B_OK);
  EXPECT_EQ(looper->PostMessage(&toFirst, &first), B_OK);
  looper->Lock();
  EXPECT_TRUE(looper->RemoveHandler(&second));  // its queued message must be dropped
  EXPECT_FALSE(looper->RemoveHandler(&second));
  EXPECT_FALSE(looper->RemoveHandler(looper));
  looper->Unlock();
  EXPECT_EQ(second.Looper(), nullptr);
  EXPECT_EQ(looper->PostMessage(&toLooper), B_OK);

  // Started only now, so that the removal surely happens while the message for `second` is still
  // queued.
  const thread_id thread = looper->Run();
  ASSERT_TRUE(WaitFor([&] { return journal.Count() == 1; }));
  EXPECT_EQ(journal.received[0].what, 3u);
  EXPECT_EQ(first.received, std::vector<uint32>{1});
  EXPECT_EQ(first.receivedOn, thread);
  EXPECT_TRUE(second.received.empty());

  looper->Lock();
  looper->Quit();
  EXPECT_EQ(first.Looper(), nullptr);  // the looper lets go of its handlers
}

TEST(Looper, UnhandledMessagesTravelAlongTheHandlerChain) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  BHandler plain("plain");  // default MessageReceived: passes it on
  looper->Lock();
  looper->AddHandler(&plain);
  looper->Unlock();
  looper->Run();
  BMessage message(kWork);
  ASSERT_EQ(looper->PostMessage(&message, &plain), B_OK);
  ASSERT_TRUE(WaitFor([&] { return journal.Count() == 1; }));  // reached the looper
  looper->Lock();
  looper->Quit();
}

TEST(Looper, HandlersLockTheirLooperAndLeaveItWhenDestroyed) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  NamedHandler *handler = new NamedHandler("first name");
  EXPECT_STREQ(handler->Name(), "first name");
  // A NULL name is stored as the empty string, so Name() still returns a string.
  handler->SetName(NULL);
  EXPECT_STREQ(handler->Name(), "");
  EXPECT_FALSE(handler->LockLooper());  // belongs to no looper yet

  looper->Lock();
  looper->AddHandler(handler);
  looper->Unlock();
  looper->Run();
  ASSERT_TRUE(handler->LockLooper());
  EXPECT_TRUE(looper->IsLocked());
  handler->UnlockLooper();
  EXPECT_FALSE(looper->IsLocked());

  NamedHandler next("next");
  // `next` was never added to the looper; the chain is set by hand here.
  handler->SetNextHandler(&next);
  EXPECT_EQ(handler->NextHandler(), &next);

  looper->Lock();
  delete handler;  // leaves the looper on its way out
  // The one left is the looper itself.
  EXPECT_EQ(looper->CountHandlers(), 1);
  looper->Quit();
  EXPECT_FALSE(next.LockLooper());
}

TEST(Looper, QuitFromItsOwnThreadEndsAfterTheCurrentMessage) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  // Queued before Run(), which fixes the order the loop will see: work, quit, work.
  looper->PostMessage(kWork);
  looper->PostMessage(kQuitNow);
  looper->PostMessage(kWork);  // never handled: the loop ends before it
  const thread_id thread = looper->Run();
  ASSERT_TRUE(WaitFor([&] { return journal.destroyed.load(); }));
  // The work message and the quit message, which is journalled before it calls Quit.
  ASSERT_EQ(journal.Count(), 2u);
  EXPECT_EQ(journal.received[1].what, kQuitNow);
  EXPECT_EQ(journal.ending.load(), 1);
  EXPECT_EQ(journal.endingOn, thread);
  EXPECT_FALSE(looper->Lock());
  EXPECT_EQ(BLooper::LooperForThread(thread), nullptr);
}

TEST(Looper, QuitRequestedMessageAsksFirst) {
  struct Stubborn : RecordingLooper {
    using RecordingLooper::RecordingLooper;
    // Says no to the first request (1 > 1 is false) and yes to the second (2 > 1).
    bool QuitRequested() override { return ++asked > 1; }
    std::atomic<int> asked{0};
  };
  Journal journal;
  Stubborn *looper = new Stubborn(&journal);
  looper->Run();
  looper->PostMessage(B_QUIT_REQUESTED);
  // Queued behind the refused request: its arrival shows that the loop carried on.
  looper->PostMessage(kWork);
  ASSERT_TRUE(WaitFor([&] { return journal.Count() == 1; }));
  EXPECT_FALSE(journal.destroyed);  // refused the first time
  looper->PostMessage(B_QUIT_REQUESTED);
  ASSERT_TRUE(WaitFor([&] { return journal.destroyed.load(); }));
}

TEST(Looper, QuitFromAnotherThreadWaitsForTheQueuedMessagesAndTheThread) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  std::atomic<bool> slowDone{false};
  looper->onMessage = [&](BMessage *message) {
    if (message->what == 1) {
      snooze(30000);  // a message that takes a while
      slowDone = true;
    }
  };
  looper->Run();
  looper->PostMessage(1);
  for (int i = 0; i < 10; ++i) looper->PostMessage(kWork);
  ASSERT_TRUE(looper->Lock());
  looper->Quit();
  // Returned only once everything queued before the quit was handled and
  // the looper has been deleted on its own thread.
  EXPECT_TRUE(slowDone);
  // The slow message plus ten work messages.
  EXPECT_EQ(journal.Count(), 11u);
  EXPECT_TRUE(journal.destroyed);
  EXPECT_EQ(journal.ending.load(), 1);
  EXPECT_NE(journal.endingOn, find_thread(NULL));
}

TEST(Looper, QuitBeforeRunDeletesAtOnce) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  looper->PostMessage(kWork);  // deleted with the looper
  looper->Quit();              // takes the lock itself when the caller forgot
  EXPECT_TRUE(journal.destroyed);
  // Without Run() there is no loop to end, so the LoopEnding hook is not called.
  EXPECT_EQ(journal.ending.load(), 0);
}

TEST(Looper, RunTwiceIsRefused) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  EXPECT_GT(looper->Run(), 0);
  // The error takes the place of the thread id that the first call returned.
  EXPECT_EQ(looper->Run(), B_NOT_ALLOWED);
  looper->Lock();
  looper->Quit();
}

TEST(Looper, DetachedMessageBelongsToTheCaller) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  std::atomic<BMessage *> kept{NULL};
  looper->onMessage = [&](BMessage *message) {
    EXPECT_EQ(looper->CurrentMessage(), message);
    // Takes the message away from the looper, which then has no current message and no longer
    // deletes it after the handler returns. The pointer is atomic because the test's thread picks
    // it up.
    kept = looper->DetachCurrentMessage();
    EXPECT_EQ(looper->CurrentMessage(), nullptr);
  };
  looper->Run();
  BMessage message(kWork);
  message.AddInt32("value", 42);
  looper->PostMessage(&message);
  ASSERT_TRUE(WaitFor([&] { return kept.load() != NULL; }));
  looper->Lock();
  // The looper goes first, so that the lookup below shows the message outliving it.
  looper->Quit();
  int32 value = 0;
  EXPECT_EQ(kept.load()->FindInt32("value", &value), B_OK);  // still alive
  EXPECT_EQ(value, 42);
  delete kept.load();
}

TEST(Looper, AWaitingHandlerDispatchesTheChosenQueuedMessagesAndLeavesTheRestInOrder) {
  constexpr uint32 kWait = PLATFORM_FOUR_CHAR('w', 'a', 'i', 't');
  constexpr uint32 kOther = PLATFORM_FOUR_CHAR('o', 't', 'h', 'r');
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  NamedHandler handler("handler");
  // Holds the looper inside its first message until the whole queue is laid out, so DispatchNow
  // sees the same queue in every run.
  std::atomic<bool> allPosted{false};
  std::atomic<int32> dispatched{-1};
  std::atomic<bool> currentKept{false};
  looper->onMessage = [&](BMessage *message) {
    if (message->what != kWait) return;
    while (!allPosted) snooze(1000);
    dispatched = looper->DispatchNow([](const BMessage &m) { return m.what == kWork; });
    currentKept = looper->CurrentMessage() == message;
  };
  looper->Run();
  // The handler has to be added before kWait is posted. The looper keeps its lock while it handles
  // that message and waits for allPosted, so asking for the lock in between would block both
  // threads.
  ASSERT_TRUE(looper->Lock());
  looper->AddHandler(&handler);
  looper->Unlock();
  // Not on the looper's thread: nothing happens.
  EXPECT_EQ(looper->DispatchNow([](const BMessage &) { return true; }), 0);
  looper->PostMessage(kWait);
  for (int32 i = 0; i < 2; ++i) {
    BMessage work(kWork), other(kOther);
    work.AddInt32("index", i);
    other.AddInt32("index", i);
    looper->PostMessage(&other);
    looper->PostMessage(&work);
  }
  BMessage forHandler(kWork);
  looper->PostMessage(&forHandler, &handler);  // for another handler: stays queued
  allPosted = true;
  ASSERT_TRUE(WaitFor([&] {
    // The handler's vector is plain and is written while the looper's lock is held, so it is read
    // under that lock too.
    looper->Lock();
    bool last = !handler.received.empty();  // the handler's message came last
    looper->Unlock();
    return last;
  }));
  looper->Lock();
  looper->RemoveHandler(&handler);
  looper->Quit();  // waits for the looper's thread
  // Two of the three kWork messages: the third is addressed to another handler, so the predicate's
  // match is not enough.
  EXPECT_EQ(dispatched.load(), 2);
  EXPECT_TRUE(currentKept.load());
  ASSERT_EQ(journal.received.size(), 5u);
  // The work messages overtake the others, yet each kind keeps its own order. kWait carries no
  // index, so the failed lookup leaves -1.
  const std::pair<uint32, int32> expected[] = {
      {kWait, -1}, {kWork, 0}, {kWork, 1}, {kOther, 0}, {kOther, 1}};
  for (size_t i = 0; i < 5; ++i) {
    int32 index = -1;
    journal.received[i].FindInt32("index", &index);
    EXPECT_EQ(journal.received[i].what, expected[i].first) << "message " << i;
    EXPECT_EQ(index, expected[i].second) << "message " << i;
  }
  EXPECT_EQ(handler.received, std::vector<uint32>{kWork});
}

TEST(Looper, TimerFiresAtItsIntervalOnTheLooperThreadUntilStopped) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  looper->Run();
  looper->StartTimer(10000);
  const bigtime_t start = system_time();
  ASSERT_TRUE(WaitFor([&] { return system_time() - start >= 300000; }));
  const int ticks = journal.timerTicks.load();
  // 300000 / 10000 gives the 30 ticks; the wide limits allow for a busy machine.
  EXPECT_GE(ticks, 5);  // 30 expected
  EXPECT_LE(ticks, 60);

  looper->StartTimer(0);
  const int afterStop = journal.timerTicks.load();
  snooze(50000);
  EXPECT_LE(journal.timerTicks.load(), afterStop + 1);  // one may have been under way
  looper->Lock();
  looper->Quit();
}

// An interval too long to ever pass (up to the largest bigtime_t) is a timer
// that never fires, and messages are delivered as usual.
// A timer whose handling takes longer than its interval is always due again
// when the loop comes back for more; messages must still get their turn.
TEST(Looper, ASlowTimerLeavesRoomForMessages) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  // A tick takes 3000 microseconds against an interval of 1000, so the next one is overdue
  // whenever a tick returns.
  looper->onTick = [] { snooze(3000); };
  looper->Run();
  looper->StartTimer(1000);
  ASSERT_TRUE(WaitFor([&] { return journal.timerTicks.load() >= 2; }));
  for (int i = 0; i < 5; ++i) ASSERT_EQ(looper->PostMessage(kWork), B_OK);
  EXPECT_TRUE(WaitFor([&] { return journal.Count() == 5; }));
  const int ticks = journal.timerTicks.load();
  EXPECT_TRUE(WaitFor([&] { return journal.timerTicks.load() > ticks; }));  // and ticks go on
  looper->StartTimer(0);  // so that the quit gets through even when this test fails
  looper->Lock();
  looper->Quit();
}

TEST(Looper, TimerWithAFarAwayIntervalNeverFires) {
  // Both would overflow a careless deadline. The first does so when added to the current time; the
  // second, 9223372036854776, passes INT64_MAX when multiplied by 1000 to get nanoseconds. A
  // wrapped deadline would lie in the past and fire at once.
  for (bigtime_t interval : {INT64_MAX, INT64_MAX / 1000 + 1}) {
    SCOPED_TRACE(interval);
    Journal journal;
    RecordingLooper *looper = new RecordingLooper(&journal);
    looper->Run();
    looper->StartTimer(interval);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(looper->PostMessage(kWork), B_OK);
    EXPECT_TRUE(WaitFor([&] { return journal.Count() == 3; }));
    // Gives a wrongly computed deadline time to show itself as a tick.
    snooze(20000);
    EXPECT_EQ(journal.timerTicks.load(), 0);
    looper->Lock();
    looper->Quit();
  }
}

TEST(Looper, TimerKeepsFiringWhileMessagesFlood) {
  Journal journal;
  RecordingLooper *looper = new RecordingLooper(&journal);
  looper->Run();
  looper->StartTimer(5000);
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    while (!stop) looper->PostMessage(kWork);
  });
  // EXPECT and not ASSERT: returning here would destroy a thread that was not joined, which ends
  // the whole program.
  EXPECT_TRUE(WaitFor([&] { return journal.timerTicks.load() >= 5; }));
  // The flood stops before the quit, so the queue that Quit waits for no longer grows.
  stop = true;
  flood.join();
  looper->Lock();
  looper->Quit();
}

}  // namespace
