// What the program does when memory runs out at its start or in a thread
// that cannot go on without it: one line on standard error naming the cause,
// and status 1, never an abort.
//
// The libraries beneath the toolkit (X, SDL, fontconfig) do not all survive
// an allocation that fails while they set up, so start-up first makes sure
// the address space has room for what it takes, and refuses to start when it
// has not.
#ifndef APPLICATION_START_UP_MEMORY_H
#define APPLICATION_START_UP_MEMORY_H

#include <cstddef>

// The address space start-up takes beyond what the program has mapped when
// main() begins: a stack of the default size for each of its two threads
// (the display's and the main window's), and what the libraries allocate
// while the first frame is made.
size_t StartUpAddressSpace();

// True when that much address space can still be mapped (the mapping is
// reserved, not touched, and given back at once).
bool EnoughMemoryToStart();

// From now on an exception of running out of memory (std::bad_alloc, or a
// thread the system cannot make) that no one catches, on any thread, ends
// the program with "Main: out of memory" and status 1. Other uncaught
// exceptions end it as before.
void EndUncaughtOutOfMemoryWithOneLine();

// Writes "Main: out of memory" and the reason (may be NULL) as one line on
// standard error and ends the program at once with status 1.
[[noreturn]] void EndForWantOfMemory(const char *Reason);

#endif  // APPLICATION_START_UP_MEMORY_H
