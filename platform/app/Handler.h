/*
 * BHandler: an object that messages can be sent to. A handler belongs to at
 * most one looper (see BLooper::AddHandler); its messages are delivered on
 * that looper's thread with the looper locked.
 *
 * Handlers form chains: a handler that does not understand a message passes
 * it to its next handler. A handler added to a looper gets the looper as its
 * next handler unless it already has one.
 *
 * Ownership: neither the looper nor the next handler owns the handler. A
 * handler that is destroyed while it belongs to a looper removes itself
 * from it (the caller must hold that looper's lock).
 */
#ifndef PLATFORM_APP_HANDLER_H
#define PLATFORM_APP_HANDLER_H

#include <atomic>
#include <string>

#include "platform/kernel/KernelKit.h"

class BLooper;
class BMessage;

class BHandler {
 public:
  // The name is copied; NULL gives an empty name.
  BHandler(const char *name = NULL);
  virtual ~BHandler();

  BHandler(const BHandler &) = delete;
  BHandler &operator=(const BHandler &) = delete;

  // Called on the looper's thread, with the looper locked, for each message
  // addressed to this handler. The default passes the message to the next
  // handler, if there is one, and otherwise ignores it.
  virtual void MessageReceived(BMessage *message);

  // The looper this handler belongs to, or NULL. May be read from any thread.
  BLooper *Looper() const { return fLooper.load(std::memory_order_acquire); }

  const char *Name() const { return fName.c_str(); }
  void SetName(const char *name);

  // The handler messages are passed on to; NULL ends the chain. Changed
  // only with the looper locked (or before the handler joins a looper).
  void SetNextHandler(BHandler *handler);
  BHandler *NextHandler() const { return fNextHandler; }

  // Locks the handler's looper. False when the handler belongs to no looper,
  // the looper is gone, or the handler left the looper while waiting.
  bool LockLooper();
  // Unlocks the looper locked by LockLooper.
  void UnlockLooper();

 private:
  friend class BLooper;  // sets fLooper when the handler joins or leaves

  std::string fName;
  std::atomic<BLooper *> fLooper{NULL};
  BHandler *fNextHandler = NULL;
};

#endif /* PLATFORM_APP_HANDLER_H */
