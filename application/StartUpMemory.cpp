#include "application/StartUpMemory.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <latch>
#include <new>
#include <system_error>

#include "platform/interface/TextLibraryExhaustion.h"

namespace {

constexpr size_t kMebibyte = 1024 * 1024;
// Measured by bench/StartUpBench.cpp: from the check to the main window's
// first frames the address space grows by some 38 MiB: four thread stacks
// (8 MiB each by default) and some 6 MiB that X, SDL, fontconfig, cairo and
// the toolkit map and allocate (with the threads sharing one heap). The libraries get four
// times that: a machine with many more fonts maps larger font caches.
constexpr size_t kLibrariesAtStart = 24 * kMebibyte;
// Measured: the display's and the main window's threads, and at most two
// of the text library's helpers at once; one to spare.
constexpr int kThreadsAtStart = 4;
constexpr int kSpareThreads = 1;
constexpr int kMostThreadsAtStart = kThreadsAtStart + kSpareThreads;

std::terminate_handler g_PreviousTerminate = nullptr;

// True for the exceptions that say memory (or a thread's stack) ran out.
bool IsOutOfMemory(std::exception_ptr Exception) {
  try {
    std::rethrow_exception(Exception);
  } catch (const std::bad_alloc &) {
    return true;
  } catch (const std::system_error &Error) {
    return Error.code() == std::errc::resource_unavailable_try_again ||
           Error.code() == std::errc::not_enough_memory;
  } catch (...) {
    return false;
  }
}

void TerminateOnOutOfMemory() {
  std::exception_ptr Exception = std::current_exception();
  if (Exception != nullptr && IsOutOfMemory(Exception)) EndForWantOfMemory(NULL);
  if (g_PreviousTerminate != nullptr) g_PreviousTerminate();
  std::abort();
}

// A thread's stack of the default size with its guard page.
size_t DefaultStackMapping() {
  size_t StackSize = 8 * kMebibyte;  // glibc's default when it cannot say
  size_t GuardSize = 4096;
  pthread_attr_t Attributes;
  if (pthread_getattr_default_np(&Attributes) == 0) {
    pthread_attr_getstacksize(&Attributes, &StackSize);
    pthread_attr_getguardsize(&Attributes, &GuardSize);
    pthread_attr_destroy(&Attributes);
  }
  return StackSize + GuardSize;
}

void *WaitForRelease(void *Release) {
  static_cast<std::latch *>(Release)->wait();
  return NULL;
}

}  // namespace

int StartUpThreads() {
  return kMostThreadsAtStart;
}

size_t StartUpAddressSpace() {
  return StartUpThreads() * DefaultStackMapping() + kLibrariesAtStart;
}

void ShareOneHeapAmongThreads() {
  mallopt(M_ARENA_MAX, 1);
}

bool EnoughMemoryToStart() {
  const size_t Size = StartUpAddressSpace();
  void *Reserved = mmap(NULL, Size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (Reserved == MAP_FAILED) return false;
  munmap(Reserved, Size);
  return true;
}

bool EnoughThreadsToStart() {
  std::latch Release(1);
  pthread_t Threads[kMostThreadsAtStart];
  int Made = 0;
  while (Made < kMostThreadsAtStart &&
         pthread_create(&Threads[Made], NULL, WaitForRelease, &Release) == 0)
    ++Made;
  Release.count_down();
  for (int i = 0; i < Made; ++i) pthread_join(Threads[i], NULL);
  return Made == kMostThreadsAtStart;
}

void EndUncaughtOutOfMemoryWithOneLine() {
  g_PreviousTerminate = std::set_terminate(TerminateOnOutOfMemory);
  set_text_library_exhaustion_handler(EndForWantOfMemory);
}

void EndForWantOfMemory(const char *Reason) {
  if (Reason != NULL)
    std::fprintf(stderr, "Main: out of memory (%s)\n", Reason);
  else
    std::fputs("Main: out of memory\n", stderr);
  std::_Exit(1);  // other threads may still run: no destructors, no exit handlers
}
