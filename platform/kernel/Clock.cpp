// The platform clock (monotonic microseconds), sleeping and thread ids.

#include <cerrno>
#include <ctime>

#include <sys/syscall.h>
#include <unistd.h>

#include "OS.h"

extern "C" {

bigtime_t system_time(void) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<bigtime_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

status_t snooze(bigtime_t Microseconds) {
  if (Microseconds <= 0) return B_OK;
  // 1500000 microseconds become 1 second and 500000000 nanoseconds; the remainder keeps the
  // nanoseconds below one second.
  timespec wait{static_cast<time_t>(Microseconds / 1000000),
                static_cast<long>((Microseconds % 1000000) * 1000)};
  // A signal can end the sleep early; nanosleep() then leaves the unslept time in wait, and the
  // loop sleeps only that.
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
  return B_OK;
}

}  // extern "C"

extern "C" thread_id find_thread(const char *Name) {
  if (Name != nullptr) return B_NAME_NOT_FOUND;
  return static_cast<thread_id>(syscall(SYS_gettid));
}
