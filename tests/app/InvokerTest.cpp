// BInvoker: posting its message, stamped with "when" and "source", to a
// handler in another looper or to a looper itself.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "WaitFor.h"
#include "platform/app/AppKit.h"

namespace {

constexpr uint32 kInvoked = PLATFORM_FOUR_CHAR('i', 'n', 'v', 'k');

// Keeps copies of what it receives and the thread it received them on.
class Recorder {
 public:
  // Runs on the looper's thread while the test thread polls Count(), hence the mutex. The message
  // is copied so that the record does not depend on how long the delivered one lives.
  void Record(const BMessage *message) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back(*message);
    threads_.push_back(find_thread(NULL));
  }
  size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
  }
  // Returns a copy, because a reference into the vector could dangle after a later Record(). The
  // index is not checked, so wait for Count() first.
  BMessage At(size_t i) {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_[i];
  }
  thread_id ThreadAt(size_t i) {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_[i];
  }

 private:
  std::mutex mutex_;
  std::vector<BMessage> messages_;
  std::vector<thread_id> threads_;
};

// The recorder is borrowed and must outlive the handler.
class RecordingHandler : public BHandler {
 public:
  explicit RecordingHandler(Recorder *recorder) : BHandler("recorder"), recorder_(recorder) {}
  void MessageReceived(BMessage *message) override { recorder_->Record(message); }

 private:
  Recorder *recorder_;
};

class RecordingLooper : public BLooper {
 public:
  explicit RecordingLooper(Recorder *recorder) : BLooper("target"), recorder_(recorder) {}
  void MessageReceived(BMessage *message) override { recorder_->Record(message); }

 private:
  Recorder *recorder_;
};

// `before` and `after` must bracket the Invoke() call. The field count of 1 proves that an earlier
// "when" was replaced, since adding to a field that exists would give it a second value.
void ExpectStamped(const BMessage &message, const BInvoker *invoker, bigtime_t before,
                   bigtime_t after) {
  int64 when = -1;
  void *source = NULL;
  EXPECT_EQ(message.FindInt64("when", &when), B_OK);
  EXPECT_GE(when, before);
  EXPECT_LE(when, after);
  EXPECT_EQ(message.FindPointer("source", &source), B_OK);
  EXPECT_EQ(source, invoker);
  type_code type = 0;
  int32 count = 0;
  EXPECT_EQ(message.GetInfo("when", &type, &count), B_OK);
  EXPECT_EQ(count, 1);
}

TEST(Invoker, PostsToAHandlerOnAnotherLoopersThread) {
  // Two recorders tell the handler's deliveries from the looper's own; the second must stay empty.
  Recorder recorder, looperRecorder;
  BLooper *looper = new RecordingLooper(&looperRecorder);
  RecordingHandler handler(&recorder);
  // The looper's handler list may be changed only with the looper locked.
  looper->Lock();
  looper->AddHandler(&handler);
  looper->Unlock();
  const thread_id thread = looper->Run();

  BMessage *message = new BMessage(kInvoked);
  message->AddInt32("payload", 7);
  BInvoker invoker(message, &handler);
  EXPECT_EQ(invoker.Message(), message);
  EXPECT_EQ(invoker.Command(), kInvoked);
  BLooper *targetLooper = NULL;
  EXPECT_EQ(invoker.Target(&targetLooper), &handler);
  EXPECT_EQ(targetLooper, looper);
  EXPECT_TRUE(invoker.IsTargetLocal());

  const bigtime_t before = system_time();
  EXPECT_EQ(invoker.Invoke(), B_OK);
  EXPECT_EQ(invoker.Invoke(), B_OK);  // the stamp is replaced, not repeated
  // Taken before waiting for delivery, so the upper bound holds only if the stamp is made when
  // Invoke() is called, not when the message arrives.
  const bigtime_t after = system_time();
  // Delivery happens on another thread. This is an ASSERT because the loop below would index past
  // the end if a message were absent.
  ASSERT_TRUE(WaitFor([&] { return recorder.Count() == 2; }));
  EXPECT_EQ(looperRecorder.Count(), 0u);
  for (size_t i = 0; i < 2; ++i) {
    BMessage received = recorder.At(i);
    EXPECT_EQ(received.what, kInvoked);
    int32 payload = 0;
    EXPECT_EQ(received.FindInt32("payload", &payload), B_OK);
    EXPECT_EQ(payload, 7);
    ExpectStamped(received, &invoker, before, after);
    EXPECT_EQ(recorder.ThreadAt(i), thread);
  }
  EXPECT_FALSE(message->HasInt64("when"));  // the invoker's own message is untouched

  // The handler lives on this stack frame, so it has to leave the looper before the test returns.
  // Quit() is called with the lock still held.
  looper->Lock();
  looper->RemoveHandler(&handler);
  looper->Quit();
}

TEST(Invoker, PostsToALooperThatHandlesItItself) {
  Recorder recorder;
  BLooper *looper = new RecordingLooper(&recorder);
  looper->Run();
  // With no handler given, the looper itself becomes the target.
  BInvoker invoker(new BMessage(kInvoked), NULL, looper);
  EXPECT_EQ(invoker.Target(), looper);

  BMessage other(PLATFORM_FOUR_CHAR('o', 't', 'h', 'r'));
  other.AddInt64("when", -5);  // replaced by the stamp
  const bigtime_t before = system_time();
  // A message passed to Invoke() is sent in place of the invoker's own, so the code received is
  // that of `other` and not kInvoked.
  EXPECT_EQ(invoker.Invoke(&other), B_OK);
  ASSERT_TRUE(WaitFor([&] { return recorder.Count() == 1; }));
  EXPECT_EQ(recorder.At(0).what, other.what);
  ExpectStamped(recorder.At(0), &invoker, before, system_time());

  looper->Lock();
  looper->Quit();
  EXPECT_EQ(invoker.Invoke(), B_ERROR);  // the target has quit
}

TEST(Invoker, ReportsMissingMessageAndTarget) {
  Recorder recorder;
  BInvoker invoker;
  EXPECT_EQ(invoker.Command(), 0u);
  // The message is checked before the target: with neither set the result is B_BAD_VALUE, and once
  // a message exists it becomes B_BAD_PORT_ID.
  EXPECT_EQ(invoker.Invoke(), B_BAD_VALUE);
  invoker.SetMessage(new BMessage(1));
  invoker.SetMessage(new BMessage(2));  // the first is deleted
  EXPECT_EQ(invoker.Command(), 2u);
  EXPECT_EQ(invoker.Invoke(), B_BAD_PORT_ID);
  EXPECT_FALSE(invoker.IsTargetLocal());
  EXPECT_EQ(invoker.Target(), nullptr);

  RecordingHandler loose(&recorder);
  // A handler that belongs to no looper has no thread to receive on, so it is refused as a target.
  EXPECT_EQ(invoker.SetTarget(&loose), B_BAD_HANDLER);
  BLooper *one = new BLooper("one");
  BLooper *two = new BLooper("two");
  one->Lock();
  one->AddHandler(&loose);
  one->Unlock();
  // Naming a looper other than the handler's own is refused too, and the invoker is left without a
  // target.
  EXPECT_EQ(invoker.SetTarget(&loose, two), B_MISMATCHED_VALUES);
  EXPECT_EQ(invoker.Target(), nullptr);
  EXPECT_EQ(invoker.SetTarget(&loose, one), B_OK);
  EXPECT_EQ(invoker.Target(), &loose);

  one->Lock();
  one->RemoveHandler(&loose);
  one->Quit();
  two->Quit();
  // A target that was set and has since gone gives B_ERROR, distinct from the B_BAD_PORT_ID of one
  // never set.
  EXPECT_EQ(invoker.Invoke(), B_ERROR);
}

}  // namespace
