#include "application/StartUpMemory.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <system_error>

namespace {

constexpr size_t kMebibyte = 1024 * 1024;
// What X, SDL, fontconfig, cairo and the toolkit allocate until the main
// window shows its first frame (measured: about 11 MiB), with room to spare.
constexpr size_t kLibrariesAtStart = 16 * kMebibyte;
constexpr int kThreadsAtStart = 2;  // the display's and the main window's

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

}  // namespace

size_t StartUpAddressSpace() {
  size_t StackSize = 8 * kMebibyte;  // glibc's default when it cannot say
  pthread_attr_t Attributes;
  if (pthread_getattr_default_np(&Attributes) == 0) {
    pthread_attr_getstacksize(&Attributes, &StackSize);
    pthread_attr_destroy(&Attributes);
  }
  return kThreadsAtStart * StackSize + kLibrariesAtStart;
}

bool EnoughMemoryToStart() {
  const size_t Size = StartUpAddressSpace();
  void *Reserved = mmap(NULL, Size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (Reserved == MAP_FAILED) return false;
  munmap(Reserved, Size);
  return true;
}

void EndUncaughtOutOfMemoryWithOneLine() {
  g_PreviousTerminate = std::set_terminate(TerminateOnOutOfMemory);
}

void EndForWantOfMemory(const char *Reason) {
  if (Reason != NULL)
    std::fprintf(stderr, "Main: out of memory (%s)\n", Reason);
  else
    std::fputs("Main: out of memory\n", stderr);
  std::_Exit(1);  // other threads may still run: no destructors, no exit handlers
}
