#include "platform/app/Application.h"

#include <stdio.h>

#include <algorithm>

#include "platform/app/LooperRegistry.h"
#include "platform/app/LooperState.h"

BApplication *be_app = NULL;

namespace {
std::mutex theApplicationMutex;  // guards be_app while it is set or cleared
}

BApplication::BApplication(const char *signature) : BLooper(signature) {
  Initialize(signature, NULL);
}

BApplication::BApplication(const char *signature, status_t *error) : BLooper(signature) {
  Initialize(signature, error);
}

void BApplication::Initialize(const char *signature, status_t *error) {
  if (signature == NULL || signature[0] == '\0') {
    fInitError = B_BAD_VALUE;
  } else {
    fSignature = signature;
    std::lock_guard<std::mutex> lock(theApplicationMutex);
    if (be_app != NULL)
      fInitError = B_NOT_ALLOWED;
    else
      be_app = this;
  }
  if (error != NULL) *error = fInitError;
  if (fInitError != B_OK && error == NULL)
    fprintf(stderr, "BApplication: %s\n",
            fInitError == B_NOT_ALLOWED ? "an application object already exists"
                                        : "the signature is missing");
}

BApplication::~BApplication() {
  // Windows left open (Run() was never called, or windows were made after it
  // returned) must not outlive the application they report to.
  QuitAllWindows();
  WaitForWindowThreads();
  std::lock_guard<std::mutex> lock(theApplicationMutex);
  if (be_app == this) be_app = NULL;
}

// ---- the loop

thread_id BApplication::Run() {
  if (fInitError != B_OK) return fInitError;
  if (Thread() >= 0) return B_NOT_ALLOWED;  // runs or has run
  BMessage ready(B_READY_TO_RUN);
  PostMessageFirst(&ready);  // before anything posted ahead of Run()
  RunLoopOnCallingThread();
  // The loop has stopped and the application is unlocked: windows that
  // still run can finish their messages, even ones that lock the application.
  QuitAllWindows();
  WaitForWindowThreads();
  Lock();
  LoopEnding();
  Unlock();
  return Thread();
}

void BApplication::Quit() {
  StopLoop();
}

bool BApplication::QuitRequested() {
  for (BLooper *window : WindowSnapshot()) {
    if (!window->Lock()) continue;  // it has gone meanwhile
    const bool agrees = window->QuitRequested();
    window->Unlock();
    if (!agrees) return false;
  }
  return true;
}

void BApplication::DispatchMessage(BMessage *message, BHandler *target) {
  if (message != NULL && target == this) {
    switch (message->what) {
      case B_READY_TO_RUN:
        ReadyToRun();
        fPulsesStarted = true;
        SetLoopTimer(fPulseRate);  // the rate set so far, before Run() or in ReadyToRun()
        return;
      case B_PULSE:
        Pulse();
        return;
      default:
        break;
    }
  }
  BLooper::DispatchMessage(message, target);
}

void BApplication::ReadyToRun() {}

void BApplication::Pulse() {}

void BApplication::MessageReceived(BMessage *message) {
  BLooper::MessageReceived(message);
}

void BApplication::SetPulseRate(bigtime_t rate) {
  fPulseRate = rate > 0 ? rate : 0;
  // Until ReadyToRun() has returned the rate is only kept: no pulse may come
  // before it, and a timer started earlier would be due before it.
  if (fPulsesStarted) SetLoopTimer(fPulseRate);
}

void BApplication::LoopTimerFired() {
  Pulse();
}

// ---- windows

void BApplication::RegisterWindowLooper(BLooper *window) {
  if (window == NULL) return;
  std::shared_ptr<LooperState> state = LooperRegistry::Instance().Find(window);
  if (state == nullptr) return;  // not a live looper
  std::lock_guard<std::mutex> lock(fWindowsMutex);
  if (std::find(fWindows.begin(), fWindows.end(), window) != fWindows.end()) return;
  fWindows.push_back(window);
  // Forget windows that have ended, so the list does not grow without bound.
  std::erase_if(fWindowStates, [](const auto &known) { return known->HasEnded(); });
  fWindowStates.push_back(std::move(state));
}

void BApplication::UnregisterWindowLooper(BLooper *window) {
  std::lock_guard<std::mutex> lock(fWindowsMutex);
  std::erase(fWindows, window);
}

void BApplication::ForgetDepartedWindows() const {
  // A window that was destroyed without unregistering is no longer in the
  // table of live loopers; it must not be counted or handed out.
  std::erase_if(fWindows,
                [](BLooper *window) { return LooperRegistry::Instance().Find(window) == nullptr; });
}

int32 BApplication::CountWindows() const {
  std::lock_guard<std::mutex> lock(fWindowsMutex);
  ForgetDepartedWindows();
  return (int32)fWindows.size();
}

BLooper *BApplication::WindowLooperAt(int32 index) const {
  std::lock_guard<std::mutex> lock(fWindowsMutex);
  ForgetDepartedWindows();
  if (index < 0 || index >= (int32)fWindows.size()) return NULL;
  return fWindows[index];
}

std::vector<BLooper *> BApplication::WindowSnapshot() const {
  std::lock_guard<std::mutex> lock(fWindowsMutex);
  ForgetDepartedWindows();
  return fWindows;
}

void BApplication::QuitAllWindows() {
  // A window may quit by itself at any moment: Lock() then fails safely.
  for (BLooper *window : WindowSnapshot())
    if (window->Lock()) window->Quit();
}

void BApplication::WaitForWindowThreads() {
  std::vector<std::shared_ptr<LooperState>> states;
  {
    std::lock_guard<std::mutex> lock(fWindowsMutex);
    states.swap(fWindowStates);
  }
  for (const auto &state : states) state->WaitUntilEnded();
}
