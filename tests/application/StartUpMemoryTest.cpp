// Running out of memory at start or in a thread: the address space start-up
// takes is checked before anything is set up, and an uncaught exception of
// running out of memory ends the program with one line and status 1. Each
// case runs in a child process of its own, which may lower its limits and
// end as it must.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "application/StartUpMemory.h"

namespace application_test {
namespace {

struct ChildEnd {
  bool exited = false;
  int status = -1;  // the exit status, or the signal that ended it
  std::string errorOutput;
};

// Runs `body` in a child process whose standard error goes into a pipe;
// the child ends with status 0 if `body` returns. An exception leaving
// `body` is uncaught, as one leaving main() or a thread's function.
ChildEnd RunInChild(const std::function<void()> &body) {
  int ends[2];
  ChildEnd result;
  if (pipe(ends) != 0) return result;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], 2);
    close(ends[0]);
    // Nothing the body throws may reach the test framework in the child:
    // it ends the child as it would end the program.
    [&]() noexcept { body(); }();
    std::_Exit(0);
  }
  close(ends[1]);
  char buffer[512];
  ssize_t got;
  while ((got = read(ends[0], buffer, sizeof buffer)) > 0) result.errorOutput.append(buffer, got);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

// The address space the process has mapped now.
size_t MappedBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
  }
  return 0;
}

void LimitAddressSpace(size_t bytes) {
  const rlimit limit = {bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers' shadow memory needs no limit
#else
constexpr bool kSanitized = false;
#endif

TEST(StartUpMemory, TheCheckFailsExactlyWhenTheAddressSpaceLeftIsTooSmall) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
  const size_t needed = StartUpAddressSpace();
  struct Case {
    const char *name;
    size_t roomLeft;
    bool enough;
  } cases[] = {{"half of it", needed / 2, false},
               {"a mebibyte short", needed - 1024 * 1024, false},
               {"twice it", 2 * needed, true}};
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    const ChildEnd end = RunInChild([&] {
      LimitAddressSpace(MappedBytes() + test.roomLeft);
      std::_Exit(EnoughMemoryToStart() ? 0 : 3);
    });
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, test.enough ? 0 : 3);
  }
}

// An exception of running out of memory that nobody catches, on the main
// thread or another, ends the program with one line and status 1; any other
// still aborts.
TEST(StartUpMemory, AnUncaughtOutOfMemoryEndsWithOneLineAndStatus1) {
  struct Case {
    const char *name;
    std::function<void()> fail;
    bool outOfMemory;
  } cases[] = {
      {"bad_alloc on the main thread", [] { throw std::bad_alloc(); }, true},
      {"bad_alloc on another thread", [] { std::thread([] { throw std::bad_alloc(); }).join(); },
       true},
      {"a thread the system cannot make",
       [] {
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
       },
       true},
      {"another exception", [] { throw std::runtime_error("not memory"); }, false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    const ChildEnd end = RunInChild([&] {
      EndUncaughtOutOfMemoryWithOneLine();
      test.fail();
    });
    if (test.outOfMemory) {
      EXPECT_TRUE(end.exited);
      EXPECT_EQ(end.status, 1);
      EXPECT_EQ(end.errorOutput, "Main: out of memory\n");
    } else {
      EXPECT_FALSE(end.exited);
      EXPECT_EQ(end.status, SIGABRT);
    }
  }
}

}  // namespace
}  // namespace application_test
