/*
 * BApplication: the application object, a looper whose loop runs on the
 * thread that calls Run() (the main thread). There is at most one; the
 * global be_app points to it from construction to destruction.
 *
 * Run() posts B_READY_TO_RUN to itself, ahead of anything already queued,
 * and loops: ReadyToRun() is called once when the loop has started, Pulse() at the pulse rate, and
 * every other message goes to MessageReceived(), all on the application thread.
 * Pulses begin only once ReadyToRun() has returned, whenever the rate was set.
 *
 * Quitting. B_QUIT_REQUESTED asks QuitRequested(), which by default asks
 * every window; if all agree, Quit() ends the loop. Run() then quits every
 * window that is still open and returns only after every window has been
 * deleted and its thread has ended, so the program can free what the
 * windows used. The application object itself is not deleted: the program
 * destroys it after Run() returns.
 *
 * Windows. The window kit registers each window's looper with
 * RegisterWindowLooper() and removes it with UnregisterWindowLooper(); those
 * two calls are for the window kit only.
 *
 * The screen. Windows appear on the display that is installed when they are
 * made (tests install a memory display before they make the application
 * object). A program opens the screen with OpenScreen() before Run() and,
 * when it cannot, tells the user the reason it gives and ends.
 *
 * Lock order: the application's lock before a window's. The application
 * thread locks windows (in QuitRequested(), when quitting them, and in the
 * program's own code such as a pulse); a window's thread must therefore not
 * wait for the application's lock while it holds its own.
 */
#ifndef PLATFORM_APP_APPLICATION_H
#define PLATFORM_APP_APPLICATION_H

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/Looper.h"

class BWindow;
class LooperState;

class BApplication : public BLooper {
 public:
  // The signature (a MIME type such as "application/x-vnd.maker-app") is
  // copied. A NULL or empty signature (B_BAD_VALUE) or a second application
  // object (B_NOT_ALLOWED) leaves the object unusable: InitCheck() and Run()
  // report the error, and be_app is not changed.
  BApplication(const char *signature);
  BApplication(const char *signature, status_t *error);
  // Quits the windows still open and waits for their threads, like Run().
  ~BApplication() override;

  status_t InitCheck() const { return fInitError; }
  const char *Signature() const { return fSignature.c_str(); }

  // Runs the loop on the calling thread until the application quits and
  // every window has ended (see above). Returns the thread's id, the
  // construction error, or B_NOT_ALLOWED when Run() was called before.
  thread_id Run() override;
  // Ends Run(): after the current message on the application thread, else
  // behind the queued messages (without waiting). Does not delete the object.
  void Quit() override;
  // Asks each registered window, with the window locked, on the calling
  // thread; true only if all agree.
  bool QuitRequested() override;

  // Hooks, called on the application thread with the application locked.
  virtual void ReadyToRun();
  virtual void Pulse();
  void MessageReceived(BMessage *message) override;
  void DispatchMessage(BMessage *message, BHandler *target) override;

  // Microseconds between pulses; 0 or less stops them (the default). May be
  // called before Run(); the first pulse comes one interval after
  // ReadyToRun() has returned, or after the call when that is later.
  void SetPulseRate(bigtime_t rate);
  bigtime_t PulseRate() const { return fPulseRate; }

  // Open windows, in registration order.
  int32 CountWindows() const;
  // The looper of the index-th window, NULL out of range.
  BLooper *WindowLooperAt(int32 index) const;
  // The index-th window, NULL out of range. Defined by the window kit,
  // which alone knows BWindow.
  BWindow *WindowAt(int32 index) const;

  // Opens the screen as the display the windows use, unless a display is
  // installed already. B_OK, or B_ERROR with one line for the user in *why
  // (may be NULL), such as "cannot open a display: DISPLAY is not set".
  // CloseScreen() closes the installed display; call it once Run() has
  // returned, when every window is gone. Defined by the screen backend the
  // program links (platform_display_sdl), which alone knows the screen.
  status_t OpenScreen(std::string *why);
  void CloseScreen();
  // A screen without a window system, for a program that only draws
  // pictures: windows become pixel buffers in memory. Does nothing when a
  // display is installed already; CloseScreen() closes it. Defined with the
  // memory display (platform_display).
  void OpenMemoryScreen();

  // For the window kit only: a window's looper joins or leaves the list
  // of windows. Thread-safe.
  void RegisterWindowLooper(BLooper *window);
  void UnregisterWindowLooper(BLooper *window);

 protected:
  void LoopTimerFired() override;

 private:
  void Initialize(const char *signature, status_t *error);
  std::vector<BLooper *> WindowSnapshot() const;
  void ForgetDepartedWindows() const;  // with fWindowsMutex held
  void QuitAllWindows();
  void WaitForWindowThreads();

  status_t fInitError = B_OK;
  std::string fSignature;
  std::atomic<bigtime_t> fPulseRate{0};
  std::atomic<bool> fPulsesStarted{false};  // ReadyToRun() has returned

  mutable std::mutex fWindowsMutex;         // guards the two lists below
  mutable std::vector<BLooper *> fWindows;  // registered, not owned
  // Every window ever registered and not known to have ended: Run() waits
  // for each, including windows that already unregistered.
  std::vector<std::shared_ptr<LooperState>> fWindowStates;
};

// The application object, or NULL.
extern BApplication *be_app;

#endif /* PLATFORM_APP_APPLICATION_H */
