// A user id with no account and no process, for tests that limit a user's
// processes and threads (RLIMIT_NPROC) and need them to count alone. The
// superuser may switch to it (the limit does not bind the superuser).
#ifndef TESTS_APPLICATION_SPARE_USER_ID_H
#define TESTS_APPLICATION_SPARE_USER_ID_H

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace application_test {

inline uid_t SpareUserId() {
  for (uid_t id = 61000 + getpid() % 3000;; ++id) {
    if (getpwuid(id) != nullptr) continue;
    bool used = false;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", error)) {
      struct stat process;
      if (stat(entry.path().c_str(), &process) == 0 && process.st_uid == id) used = true;
    }
    if (!used) return id;
  }
}

}  // namespace application_test

#endif  // TESTS_APPLICATION_SPARE_USER_ID_H
