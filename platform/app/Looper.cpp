#include "platform/app/Looper.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "platform/app/LooperRegistry.h"
#include "platform/app/LooperState.h"
#include "platform/app/ToolkitTesting.h"

BLooper::BLooper(const char *name, int32 priority)
    : BHandler(name), fState(std::make_shared<LooperState>()), fPriority(priority) {
  fHandlers.push_back(this);
  fLooper = this;
  LooperRegistry::Instance().Add(this, fState);
}

BLooper::~BLooper() {
  Retire();
  for (BHandler *handler : fHandlers) {
    if (handler == this) continue;
    handler->fLooper = NULL;
    if (handler->fNextHandler == this) handler->fNextHandler = NULL;
  }
  fHandlers.clear();
  fLooper = NULL;
  // Only reached while the thread still runs if the looper was deleted
  // directly; detaching at least avoids terminating the process.
  if (fThreadHandle.joinable()) fThreadHandle.detach();
  if (!fDeletedByOwnThread) fState->MarkEnded();
}

void BLooper::Retire() {
  LooperRegistry::Instance().Remove(this);
  fState->lock.MarkDead();
  fState->queue.Close();
}

// ---- running and quitting

thread_id BLooper::Run() {
  if (fEverRun.exchange(true)) return B_NOT_ALLOWED;
  // Held until the handle is stored and the thread's id is known, so whoever
  // locks the looper next (the new thread included, which needs the lock
  // before it can end) sees both.
  fState->lock.Acquire(B_INFINITE_TIMEOUT);
  status_t failure = B_OK;
  std::future<thread_id> startedId;
  try {
    auto started = std::make_shared<std::promise<thread_id>>();
    startedId = started->get_future();
#ifdef AVL_FAULT_INJECTION
    if (toolkit_testing::ThreadStartShouldFail()) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
#endif
    fThreadHandle = std::thread([this, started] { ThreadMain(started); });
  } catch (const std::system_error &) {
    failure = B_NO_MORE_THREADS;
  } catch (const std::bad_alloc &) {
    failure = B_NO_MEMORY;
  }
  if (failure != B_OK) {
    fState->lock.Release();
    fEverRun = false;  // not run: Quit() deletes it at once, Run() may be tried again
    return failure;
  }
  const thread_id thread = startedId.get();  // the thread needs no lock to report it
  fState->lock.Release();
  return thread;
}

void BLooper::ThreadMain(std::shared_ptr<std::promise<thread_id>> started) {
  const thread_id me = find_thread(NULL);
  fThread = me;
  LooperRegistry::Instance().SetThread(me, this);
  started->set_value(me);
  started.reset();

  Loop();

  std::shared_ptr<LooperState> state = fState;  // outlives the looper
  state->lock.Acquire(B_INFINITE_TIMEOUT);
  LoopEnding();
  if (fThreadHandle.joinable()) fThreadHandle.detach();  // nobody is waiting to join
  fDeletedByOwnThread = true;
  delete this;
  state->MarkEnded();
}

status_t BLooper::RunLoopOnCallingThread() {
  if (fEverRun.exchange(true)) return B_NOT_ALLOWED;
  const thread_id me = find_thread(NULL);
  fThread = me;
  LooperRegistry::Instance().SetThread(me, this);
  Loop();
  return B_OK;
}

void BLooper::Loop() {
  fState->lock.Acquire(B_INFINITE_TIMEOUT);
  LoopStarted();
  fState->lock.Release();
  while (!fQuitting) {
    MessageQueue::Event event = fState->queue.Next();
    if (event.kind == MessageQueue::EventKind::kQuit) break;
    fState->lock.Acquire(B_INFINITE_TIMEOUT);
    if (event.kind == MessageQueue::EventKind::kTimer)
      LoopTimerFired();
    else
      DispatchEvent(event.message, event.target);
    fState->lock.Release();
  }
}

void BLooper::DispatchEvent(BMessage *message, BHandler *target) {
  if (target == NULL) {
    target = this;
  } else if (!HasHandler(target)) {
    delete message;  // the handler left the looper after the message was posted
    return;
  }
  fCurrentMessage = message;
  DispatchMessage(message, target);
  delete fCurrentMessage;  // NULL when detached
  fCurrentMessage = NULL;
}

int32 BLooper::DispatchQueuedNow(const std::function<bool(const BMessage &)> &wanted) {
  if (Thread() != find_thread(NULL)) return 0;
  std::vector<MessageQueue::Event> taken = fState->queue.TakeMessages(wanted);
  // The message being handled stays current around the nested ones.
  BMessage *outer = fCurrentMessage;
  for (const MessageQueue::Event &event : taken) DispatchEvent(event.message, event.target);
  fCurrentMessage = outer;
  return static_cast<int32>(taken.size());
}

void BLooper::StopLoop() {
  if (Thread() == find_thread(NULL))
    fQuitting = true;
  else
    fState->queue.PostQuit();
}

void BLooper::Quit() {
  if (!IsLocked() && !Lock()) return;  // already gone
  if (!fEverRun) {
    delete this;
    return;
  }
  // Once quitting, only the looper's own thread may lock it, so that nobody
  // can get in between and keep the thread from finishing.
  fState->lock.RestrictTo(Thread());
  if (Thread() == find_thread(NULL)) {
    fQuitting = true;
    return;
  }
  QuitFromOtherThread();
}

void BLooper::QuitFromOtherThread() {
  // From here on only locals: the looper may be deleted at any moment once
  // the lock is given up.
  std::shared_ptr<LooperState> state = fState;
  std::thread handle = std::move(fThreadHandle);
  state->queue.PostQuit();
  state->lock.ReleaseAll();
  if (handle.joinable())
    handle.join();
  else
    state->WaitUntilEnded();
}

bool BLooper::QuitRequested() {
  return true;
}

// ---- messages

status_t BLooper::PostMessage(uint32 command) {
  BMessage message(command);
  return PostUnchecked(&message, NULL);
}

status_t BLooper::PostMessage(BMessage *message, BHandler *handler, BHandler * /*replyTo*/) {
  if (message == NULL) return B_BAD_VALUE;
  if (LooperRegistry::Instance().Find(this) == nullptr) return B_ERROR;
  if (handler != NULL && handler->Looper() != this) return B_MISMATCHED_VALUES;
  return PostUnchecked(message, handler);
}

status_t BLooper::PostMessageFirst(const BMessage *message) {
  return PostUnchecked(message, NULL, true);
}

status_t BLooper::PostUnchecked(const BMessage *message, BHandler *handler, bool first) {
  if (message == NULL) return B_BAD_VALUE;
  std::shared_ptr<LooperState> state = LooperRegistry::Instance().Find(this);
  if (state == nullptr) return B_ERROR;
  std::unique_ptr<BMessage> copy;
  try {
    copy = std::make_unique<BMessage>(*message);
  } catch (const std::bad_alloc &) {
    return B_NO_MEMORY;
  }
  return state->queue.Post(std::move(copy), handler, first);
}

void BLooper::DispatchMessage(BMessage *message, BHandler *target) {
  if (message == NULL || target == NULL) return;
  if (message->what == B_QUIT_REQUESTED && target == this) {
    if (QuitRequested()) Quit();
    return;
  }
  target->MessageReceived(message);
}

BMessage *BLooper::DetachCurrentMessage() {
  BMessage *message = fCurrentMessage;
  fCurrentMessage = NULL;
  return message;
}

// ---- handlers

void BLooper::AddHandler(BHandler *handler) {
  if (handler == NULL || handler->Looper() != NULL) return;
  fHandlers.push_back(handler);
  handler->fLooper = this;
  if (handler->fNextHandler == NULL) handler->fNextHandler = this;
}

bool BLooper::RemoveHandler(BHandler *handler) {
  if (handler == NULL || handler == this) return false;
  auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
  if (found == fHandlers.end()) return false;
  fHandlers.erase(found);
  handler->fLooper = NULL;
  if (handler->fNextHandler == this) handler->fNextHandler = NULL;
  return true;
}

int32 BLooper::CountHandlers() const {
  return (int32)fHandlers.size();
}

BHandler *BLooper::HandlerAt(int32 index) const {
  if (index < 0 || index >= CountHandlers()) return NULL;
  return fHandlers[index];
}

bool BLooper::HasHandler(const BHandler *handler) const {
  return std::find(fHandlers.begin(), fHandlers.end(), handler) != fHandlers.end();
}

// ---- the lock: always reached through the table of live loopers, so that
// a looper that is gone is never dereferenced

bool BLooper::Lock() {
  return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout) {
  std::shared_ptr<LooperState> state = LooperRegistry::Instance().Find(this);
  if (state == nullptr) return B_BAD_VALUE;
  return state->lock.Acquire(timeout);
}

void BLooper::Unlock() {
  std::shared_ptr<LooperState> state = LooperRegistry::Instance().Find(this);
  if (state != nullptr) state->lock.Release();
}

bool BLooper::IsLocked() const {
  std::shared_ptr<LooperState> state = LooperRegistry::Instance().Find(this);
  return state != nullptr && state->lock.IsHeldByCaller();
}

thread_id BLooper::LockingThread() const {
  std::shared_ptr<LooperState> state = LooperRegistry::Instance().Find(this);
  return state == nullptr ? -1 : state->lock.Owner();
}

int32 BLooper::CountLocks() const {
  std::shared_ptr<LooperState> state = LooperRegistry::Instance().Find(this);
  return state == nullptr ? 0 : state->lock.Count();
}

BLooper *BLooper::LooperForThread(thread_id thread) {
  return LooperRegistry::Instance().LooperForThread(thread);
}

// ---- hooks

void BLooper::SetLoopTimer(bigtime_t interval) {
  fState->queue.SetTimer(interval);
}

void BLooper::LoopTimerFired() {}

void BLooper::LoopStarted() {}

void BLooper::LoopEnding() {}
