/*
 * BInvoker: a message and a target to send it to, for objects that send a
 * message when something happens (controls, menu items).
 *
 * The target is a handler (its looper receives the message and hands it to
 * the handler) or a looper alone (the looper handles it itself). The target
 * is resolved when it is set: a handler must already belong to a looper.
 * Invoking a target that has quit fails cleanly; a handler that has left its
 * looper by the time the message arrives simply does not get it.
 *
 * Ownership: the invoker owns its message. It owns neither target.
 */
#ifndef PLATFORM_APP_INVOKER_H
#define PLATFORM_APP_INVOKER_H

#include "platform/app/Handler.h"
#include "platform/app/Message.h"

class BLooper;

class BInvoker {
 public:
  BInvoker();
  // Takes ownership of the message (may be NULL). The target as SetTarget.
  BInvoker(BMessage *message, const BHandler *handler, const BLooper *looper = NULL);
  virtual ~BInvoker();

  BInvoker(const BInvoker &) = delete;
  BInvoker &operator=(const BInvoker &) = delete;

  // Takes ownership of the message (may be NULL) and deletes the old one.
  virtual status_t SetMessage(BMessage *message);
  BMessage *Message() const { return fMessage; }
  // The message's code, 0 without a message.
  uint32 Command() const;

  // - handler given: the target is the handler, in its looper. B_BAD_HANDLER
  //   when it belongs to no looper, B_MISMATCHED_VALUES when `looper` is
  //   given and is not the handler's looper. The target is then cleared.
  // - only a looper: the looper handles the message itself.
  // - neither: no target.
  virtual status_t SetTarget(const BHandler *handler, const BLooper *looper = NULL);
  // The target handler (the looper itself when only a looper was given),
  // NULL without a target; *looper receives the target looper.
  BHandler *Target(BLooper **looper = NULL) const;
  // True when there is a target (every target lives in this process).
  bool IsTargetLocal() const { return fTargetLooper != NULL; }

  // Posts a copy of `message` (NULL: of the invoker's own message) to the
  // target, with an int64 field "when" (system_time() at the call) and a
  // pointer field "source" (this invoker), each replacing any field of that
  // name. B_BAD_VALUE without a message, B_BAD_PORT_ID without a target,
  // B_ERROR when the target looper has quit.
  virtual status_t Invoke(BMessage *message = NULL);

 private:
  BMessage *fMessage = NULL;
  BHandler *fTargetHandler = NULL;  // NULL: the looper's preferred handler
  BLooper *fTargetLooper = NULL;
};

#endif /* PLATFORM_APP_INVOKER_H */
