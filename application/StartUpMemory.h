// What the program does when memory or threads run out at its start or in a
// thread that cannot go on without them: one line on standard error naming
// the cause, and status 1, never an abort or a trap.
//
// The libraries beneath the toolkit (X, SDL, fontconfig, cairo, Pango) do
// not all survive an allocation or a thread that fails while they set up, so
// start-up first makes sure that the address space has room for what it
// takes and that the threads it needs can run at once, and refuses to start
// when either falls short.
#ifndef APPLICATION_START_UP_MEMORY_H
#define APPLICATION_START_UP_MEMORY_H

#include <cstddef>

// The threads start-up runs beside the main thread at most at once: the
// display's, the main window's, and the text library's helpers (fontconfig's
// set-up and font sorting), with one to spare for machines whose fonts make
// it use more.
int StartUpThreads();

// The address space start-up takes beyond what the program has mapped when
// main() begins: a stack of the default size for each of those threads, and
// what the libraries map and allocate while the first frame is made.
size_t StartUpAddressSpace();

// Makes every thread allocate from the main thread's heap. By default each
// thread that allocates gets a heap of its own, and each takes 64 MiB of
// address space (128 MiB while it is made): start-up would take some
// 360 MiB of address space where it needs under 40 MiB. Called before any
// thread starts.
void ShareOneHeapAmongThreads();

// True when that much address space can still be mapped (the mapping is
// reserved, not touched, and given back at once).
bool EnoughMemoryToStart();

// True when StartUpThreads() threads can run at once: they are made, each
// waits until all are, and then they end.
bool EnoughThreadsToStart();

// From now on an exception of running out of memory (std::bad_alloc, or a
// thread the system cannot make) that no one catches, on any thread, ends
// the program with "Main: out of memory" and status 1, and so does a text
// library that cannot create a thread or allocate memory (with the reason).
// Other uncaught exceptions and errors end it as before.
void EndUncaughtOutOfMemoryWithOneLine();

// Writes "Main: out of memory" and the reason (may be NULL) as one line on
// standard error and ends the program at once with status 1.
[[noreturn]] void EndForWantOfMemory(const char *Reason);

#endif  // APPLICATION_START_UP_MEMORY_H
