/*
 * BLooper: a handler with its own thread and message queue.
 *
 * Life cycle. The constructor leaves the looper unlocked and without a
 * thread. Run() starts the looper's thread, which calls LoopStarted(), then
 * handles messages one at a time, in the order they were posted, until
 * Quit(); it then calls LoopEnding() and deletes the looper. A looper must be
 * made with new and ended with Quit(), never deleted directly while its
 * thread runs.
 *
 * Messages. PostMessage() copies the message into the queue; any thread may
 * post at any time, because posting takes only the queue's own mutex, never
 * the looper's lock. The thread takes the lock around each DispatchMessage()
 * and releases it between messages. After the dispatch the message is
 * deleted, unless DetachCurrentMessage() took it. A message addressed to a
 * handler that has left the looper by then is dropped.
 *
 * The lock nests on the owning thread and blocks other threads. Lock() on a
 * looper that is gone returns false without touching the looper's memory:
 * a process-wide table of live loopers is consulted instead. A thread
 * blocked in Lock() while the looper is destroyed gets false. (A looper's
 * address may be reused by a newer looper; Lock then locks that one, as
 * with any pointer.) Whoever deletes a looper holds its lock, so a looper
 * that a thread has locked stays alive until that thread unlocks it.
 *
 * Handlers. The looper is its own first handler. AddHandler() makes the
 * looper the handler's Looper(); the looper owns none of its handlers. The
 * handler list may only be used with the looper locked.
 */
#ifndef PLATFORM_APP_LOOPER_H
#define PLATFORM_APP_LOOPER_H

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/app/AppDefs.h"
#include "platform/app/Handler.h"
#include "platform/app/Message.h"

class LooperState;

class BLooper : public BHandler {
 public:
  // The priority is kept but not applied (see AppDefs.h).
  BLooper(const char *name = NULL, int32 priority = B_NORMAL_PRIORITY);
  // Detaches the handlers, closes the queue (queued messages are deleted)
  // and makes every later Lock() and PostMessage() fail.
  ~BLooper() override;

  // Starts the looper's thread and returns its id. Returns B_NOT_ALLOWED
  // when the looper already runs or has run; B_NO_MORE_THREADS when the
  // system gives no thread (short of memory for its stack, or at its thread
  // limit) and B_NO_MEMORY when memory runs out before: the looper then
  // stays as it was before the call, without a thread.
  virtual thread_id Run();

  // Ends the looper; the caller should hold its lock (it is taken if not).
  // - On the looper's own thread: the loop stops after the current message,
  //   then the thread calls LoopEnding() and deletes the looper.
  // - On another thread: a quit is queued behind the pending messages, the
  //   caller's hold on the lock is given up so that the thread can finish,
  //   and the call returns once the looper is deleted and its thread has
  //   ended.
  // - Before Run(): deletes the looper at once.
  // From the call on, Lock() by any other thread fails, and threads waiting
  // in Lock() get false. The looper must not be used after Quit().
  virtual void Quit();

  // Asked by the default DispatchMessage() on B_QUIT_REQUESTED; true lets
  // the looper quit. Default: true.
  virtual bool QuitRequested();

  // Posts a new message with this code to the looper itself.
  status_t PostMessage(uint32 command);
  // Posts a copy of the message for the handler (NULL: the looper itself),
  // which must belong to this looper. Replies are not supported: replyTo is
  // accepted and ignored. B_OK; B_BAD_VALUE for a NULL message;
  // B_MISMATCHED_VALUES for a handler of another looper; B_NO_MEMORY;
  // B_ERROR once the looper has quit.
  status_t PostMessage(BMessage *message, BHandler *handler = NULL, BHandler *replyTo = NULL);

  // Called on the looper's thread with the looper locked for each message.
  // Default: B_QUIT_REQUESTED addressed to the looper calls Quit() when
  // QuitRequested() agrees; everything else goes to the target's
  // MessageReceived().
  virtual void DispatchMessage(BMessage *message, BHandler *target);

  // The message being dispatched, or NULL; owned by the looper.
  BMessage *CurrentMessage() const { return fCurrentMessage; }
  // Takes the message being dispatched away from the looper: the caller
  // then owns and must delete it.
  BMessage *DetachCurrentMessage();

  // Handler list; use with the looper locked. AddHandler ignores NULL and
  // handlers that already belong to a looper. RemoveHandler refuses the
  // looper itself and handlers of other loopers.
  void AddHandler(BHandler *handler);
  bool RemoveHandler(BHandler *handler);
  int32 CountHandlers() const;
  BHandler *HandlerAt(int32 index) const;  // NULL out of range

  // The lock (see above). Lock() is LockWithTimeout(B_INFINITE_TIMEOUT)
  // == B_OK. LockWithTimeout returns B_OK, B_TIMED_OUT, or B_BAD_VALUE when
  // the looper is gone. Unlock() gives back one level held by the caller.
  bool Lock();
  status_t LockWithTimeout(bigtime_t timeout);
  void Unlock();
  // True when the calling thread holds the lock (false for a looper that is gone).
  bool IsLocked() const;
  thread_id LockingThread() const;  // -1 when unlocked
  int32 CountLocks() const;         // nesting depth of the holder

  // The looper's thread, or -1 before Run().
  thread_id Thread() const { return fThread.load(); }
  // The looper whose loop runs on that thread, or NULL.
  static BLooper *LooperForThread(thread_id thread);

 protected:
  // Timer, for periodic work such as pulses: LoopTimerFired() is called on
  // the looper's thread, with the looper locked, every `interval`
  // microseconds; 0 or less stops it. Ticks missed while a message was
  // being handled are not made up, and a tick is never handled twice in a
  // row while messages wait. May be called from any thread.
  void SetLoopTimer(bigtime_t interval);
  virtual void LoopTimerFired();

  // Called once on the looper's thread, with the looper locked, before the
  // first message.
  virtual void LoopStarted();
  // Called once on the looper's thread, with the looper locked, after the
  // loop has stopped and before the looper is deleted (the place to release
  // what the thread set up). Not called for a looper quit before Run().
  virtual void LoopEnding();

  // Runs the loop on the calling thread until Quit() (for an application
  // object, whose loop runs on the main thread). Calls LoopStarted() but not
  // LoopEnding(), and deletes nothing. B_OK, or B_NOT_ALLOWED when the
  // looper runs or has run already.
  status_t RunLoopOnCallingThread();
  // Posts a copy of the message to the looper itself, ahead of every queued
  // message (for B_READY_TO_RUN, which must come before anything else).
  status_t PostMessageFirst(const BMessage *message);
  // Stops the loop: after the current message when called on the looper's
  // thread, else behind the queued messages. Does not wait.
  void StopLoop();
  // On the looper's thread, from a handler that keeps the thread waiting
  // (a modal alert): takes the queued messages for the looper itself that
  // `wanted` accepts out of the queue and dispatches them now, oldest
  // first, as the loop would. The other messages stay queued in order.
  // Returns how many were dispatched; 0 on any other thread.
  int32 DispatchQueuedNow(const std::function<bool(const BMessage &)> &wanted);

 private:
  friend class BInvoker;  // posts to a handler checked when the target was set

  // PostMessage without the check that the handler belongs to the looper;
  // such messages are dropped at dispatch if the handler has left.
  status_t PostUnchecked(const BMessage *message, BHandler *handler, bool first = false);
  void ThreadMain(std::shared_ptr<std::promise<thread_id>> started);
  void Loop();
  void DispatchEvent(BMessage *message, BHandler *target);
  bool HasHandler(const BHandler *handler) const;
  void QuitFromOtherThread();
  // Removes the looper from the table of live loopers, kills its lock and
  // closes its queue. Idempotent.
  void Retire();

  std::shared_ptr<LooperState> fState;
  std::vector<BHandler *> fHandlers;  // guarded by the looper's lock
  int32 fPriority;
  std::atomic<thread_id> fThread{-1};
  std::thread fThreadHandle;           // touched only with the looper locked
  std::atomic<bool> fEverRun{false};   // Run() or RunLoopOnCallingThread() was called
  std::atomic<bool> fQuitting{false};  // set on the looper's thread to end the loop
  bool fDeletedByOwnThread = false;    // the thread reports the end itself
  BMessage *fCurrentMessage = NULL;
};

#endif /* PLATFORM_APP_LOOPER_H */
