/*
 * Holds one owned message and a target resolved to a looper and perhaps a handler; Invoke() posts
 * a stamped copy there. The looper pointer alone decides whether a target exists.
 */
#include "platform/app/Invoker.h"

#include "platform/app/Looper.h"

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage *message, const BHandler *handler, const BLooper *looper)
    : fMessage(message) {
  SetTarget(handler, looper);
}

BInvoker::~BInvoker() {
  delete fMessage;
}

status_t BInvoker::SetMessage(BMessage *message) {
  // Passing the message already held must not delete it, or fMessage would dangle.
  if (message != fMessage) {
    delete fMessage;
    fMessage = message;
  }
  return B_OK;
}

uint32 BInvoker::Command() const {
  return fMessage != NULL ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler *handler, const BLooper *looper) {
  // Cleared first, so either error return below leaves no target and a later Invoke() gives
  // B_BAD_PORT_ID.
  fTargetHandler = NULL;
  fTargetLooper = NULL;
  if (handler != NULL) {
    BLooper *handlersLooper = handler->Looper();
    if (handlersLooper == NULL) return B_BAD_HANDLER;
    if (looper != NULL && looper != handlersLooper) return B_MISMATCHED_VALUES;
    fTargetHandler = const_cast<BHandler *>(handler);
    fTargetLooper = handlersLooper;
  } else if (looper != NULL) {
    fTargetLooper = const_cast<BLooper *>(looper);
  }
  return B_OK;
}

BHandler *BInvoker::Target(BLooper **looper) const {
  if (looper != NULL) *looper = fTargetLooper;
  if (fTargetHandler != NULL) return fTargetHandler;
  return fTargetLooper;
}

status_t BInvoker::Invoke(BMessage *message) {
  const BMessage *original = message != NULL ? message : fMessage;
  if (original == NULL) return B_BAD_VALUE;
  if (fTargetLooper == NULL) return B_BAD_PORT_ID;
  // The stamps go on a local copy, so the original stays unchanged for the next call.
  // PostUnchecked() queues its own copy, so this one may end with the function.
  BMessage copy(*original);
  copy.RemoveName("when");
  copy.RemoveName("source");
  copy.AddInt64("when", system_time());
  copy.AddPointer("source", this);
  // The handler was checked against its looper when the target was set; if
  // it has left since, the looper drops the message instead of following
  // the pointer.
  return fTargetLooper->PostUnchecked(&copy, fTargetHandler);
}
