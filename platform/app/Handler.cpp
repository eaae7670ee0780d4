/*
 * Forwards unhandled messages along the chain of next handlers, and locks or leaves whichever
 * looper the handler belongs to at that moment.
 */
#include "platform/app/Handler.h"

#include "platform/app/Looper.h"

BHandler::BHandler(const char *name) : fName(name != NULL ? name : "") {}

BHandler::~BHandler() {
  BLooper *looper = Looper();
  // A looper is its own fLooper, but ~BLooper has already set that to NULL when this runs, so a
  // looper never removes itself here.
  if (looper != NULL && looper != this) looper->RemoveHandler(this);
}

void BHandler::MessageReceived(BMessage *message) {
  if (fNextHandler != NULL && fNextHandler != this) fNextHandler->MessageReceived(message);
}

void BHandler::SetName(const char *name) {
  fName = name != NULL ? name : "";
}

void BHandler::SetNextHandler(BHandler *handler) {
  fNextHandler = handler;
}

bool BHandler::LockLooper() {
  BLooper *looper = Looper();
  if (looper == NULL || !looper->Lock()) return false;
  if (Looper() != looper) {  // moved to another looper while we waited
    looper->Unlock();
    return false;
  }
  return true;
}

void BHandler::UnlockLooper() {
  BLooper *looper = Looper();
  if (looper != NULL) looper->Unlock();
}
