// Test-only hooks of the toolkit, present only in builds made with the CMake
// option AVL_FAULT_INJECTION (which defines the macro of the same name for
// every target that links the kits). Normal builds have neither the hooks
// nor any cost for them.
//
// Two things the system may refuse under memory pressure can be made to
// fail on purpose, so that tests can show what a caller sees then:
//  - a looper's thread start (BLooper::Run(), and so the first
//    BWindow::Show()), which then fails as when the system has no thread to
//    give;
//  - the opening of a window on the display (BWindow's constructor), which
//    then fails as when the display cannot make the window.
#ifndef PLATFORM_APP_TOOLKIT_TESTING_H
#define PLATFORM_APP_TOOLKIT_TESTING_H

#ifdef AVL_FAULT_INJECTION

namespace toolkit_testing {

// The countdown-th next thread start fails (1: the very next one); the
// starts after it work again. 0 disarms. Process-wide and thread-safe.
void FailThreadStart(int countdown);
// The same for the opening of a display window.
void FailWindowOpen(int countdown);

// For the kits: counts one event down; true for the event picked to fail.
bool ThreadStartShouldFail();
bool WindowOpenShouldFail();

}  // namespace toolkit_testing

#endif  // AVL_FAULT_INJECTION

#endif  // PLATFORM_APP_TOOLKIT_TESTING_H
