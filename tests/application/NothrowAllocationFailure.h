// Makes the program's own allocations fail on purpose. The program makes
// every object with `new (std::nothrow)` and tests it for NULL; the toolkit
// and the library never use that form. This test executable replaces the
// nothrow operator new (NothrowAllocationFailure.cpp) so that the n-th such
// allocation from now returns NULL, on one thread or on any.
#ifndef TESTS_APPLICATION_NOTHROW_ALLOCATION_FAILURE_H
#define TESTS_APPLICATION_NOTHROW_ALLOCATION_FAILURE_H

#include <thread>

namespace application_test {

// The countdown-th next nothrow allocation fails (1: the very next); the
// ones after it succeed again. Only allocations made on `thread` count,
// unless it is the default id, which counts every thread. 0 disarms.
void FailNothrowAllocation(int countdown, std::thread::id thread = std::thread::id());

// Nothrow allocations counted since the process started (on any thread).
long NothrowAllocationCount();

// True while an armed failure has not happened yet.
bool NothrowFailurePending();

}  // namespace application_test

#endif  // TESTS_APPLICATION_NOTHROW_ALLOCATION_FAILURE_H
