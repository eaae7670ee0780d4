/*
 * Keeps an owned message and a target, and posts a stamped copy of the message to the target's
 * looper. SetTarget stores the looper beside the handler, so Invoke need not read the handler
 * again.
 */
#include "platform/app/Invoker.h"

#include "platform/app/Looper.h"

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage *message, const BHandler *handler, const BLooper *looper)
    : message_(message) {
  SetTarget(handler, looper);
}

BInvoker::~BInvoker() {
  delete message_;
}

status_t BInvoker::SetMessage(BMessage *message) {
  // Setting the message already held must not delete it, or message_ would dangle.
  if (message != message_) {
    delete message_;
    message_ = message;
  }
  return B_OK;
}

uint32 BInvoker::Command() const {
  return message_ != NULL ? message_->what : 0;
}

status_t BInvoker::SetTarget(const BHandler *handler, const BLooper *looper) {
  // Cleared first, so both error returns leave no target and a later Invoke with a message gives
  // B_BAD_PORT_ID.
  targetHandler_ = NULL;
  targetLooper_ = NULL;
  if (handler != NULL) {
    BLooper *handlersLooper = handler->Looper();
    if (handlersLooper == NULL) return B_BAD_HANDLER;
    if (looper != NULL && looper != handlersLooper) return B_MISMATCHED_VALUES;
    targetHandler_ = const_cast<BHandler *>(handler);
    targetLooper_ = handlersLooper;
  } else if (looper != NULL) {
    targetLooper_ = const_cast<BLooper *>(looper);
  }
  return B_OK;
}

BHandler *BInvoker::Target(BLooper **looper) const {
  if (looper != NULL) *looper = targetLooper_;
  if (targetHandler_ != NULL) return targetHandler_;
  return targetLooper_;
}

status_t BInvoker::Invoke(BMessage *message) {
  const BMessage *original = message != NULL ? message : message_;
  if (original == NULL) return B_BAD_VALUE;
  if (targetLooper_ == NULL) return B_BAD_PORT_ID;
  // The fields go into a copy, leaving the original unchanged for the next Invoke. PostUnchecked
  // queues its own copy, so this one can live on the stack.
  BMessage copy(*original);
  copy.RemoveName("when");
  copy.RemoveName("source");
  copy.AddInt64("when", system_time());
  copy.AddPointer("source", this);
  // The handler was checked against its looper when the target was set; if
  // it has left since, the looper drops the message instead of following
  // the pointer.
  return targetLooper_->PostUnchecked(&copy, targetHandler_);
}
