// Running out of memory or threads at start or in a thread: the address
// space and the threads start-up takes are checked before anything is set
// up, and an uncaught exception of running out of memory, or a text library
// that runs out, ends the program with one line and status 1. Each
// case runs in a child process of its own, which may lower its limits and
// end as it must.

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
#include "tests/application/SpareUserId.h"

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

// A number of /proc/self/status, by its name with the colon.
size_t StatusField(const std::string &name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name, 0) == 0) return std::stoul(line.substr(name.size()));
  }
  return 0;
}

// The address space the process has mapped now.
size_t MappedBytes() {
  return StatusField("VmSize:") * 1024;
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
// thread or another, ends the program with one line and status 1, and so
// does a text library that cannot create a thread or allocate memory (GLib's
// own failures, beneath Pango); any other exception still aborts, and any
// other fatal error of the text library still traps.
TEST(StartUpMemory, AnUncaughtOutOfMemoryEndsWithOneLineAndStatus1) {
  struct Case {
    const char *name;
    std::function<void()> fail;
    const char *line;  // what it writes, ending with status 1; NULL: ends by `signal`
    int signal;
    bool needsTheRealAllocator;  // under an address-space limit, or beyond any
  } cases[] = {
      {"bad_alloc on the main thread", [] { throw std::bad_alloc(); }, "Main: out of memory\n", 0,
       false},
      {"bad_alloc on another thread", [] { std::thread([] { throw std::bad_alloc(); }).join(); },
       "Main: out of memory\n", 0, false},
      {"a thread the system cannot make",
       [] {
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
       },
       "Main: out of memory\n", 0, false},
      {"another exception", [] { throw std::runtime_error("not memory"); }, nullptr, SIGABRT,
       false},
      {"a text library that cannot create a thread",
       [] {
         LimitAddressSpace(MappedBytes() + 1024 * 1024);  // less than a stack
         g_thread_new(
             "doomed", [](gpointer) -> gpointer { return nullptr; }, nullptr);
       },
       "Main: out of memory (a text library cannot create a thread)\n", 0, true},
      {"a text library that cannot allocate memory", [] { g_free(g_malloc(G_MAXSSIZE)); },
       "Main: out of memory (a text library cannot allocate memory)\n", 0, true},
      {"another fatal error of the text library",
       [] { g_log("GLib", G_LOG_LEVEL_ERROR, "%s", "not memory"); }, nullptr, SIGTRAP, false},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    if (kSanitized && test.needsTheRealAllocator) continue;  // the sanitizers' allocator reports it
    const ChildEnd end = RunInChild([&] {
      EndUncaughtOutOfMemoryWithOneLine();
      test.fail();
    });
    if (test.line != nullptr) {
      EXPECT_TRUE(end.exited);
      EXPECT_EQ(end.status, 1);
      EXPECT_EQ(end.errorOutput, test.line);
    } else {
      EXPECT_FALSE(end.exited);
      EXPECT_EQ(end.status, test.signal);
    }
  }
}

// The threads start-up needs at once can all be made, or the check says
// no: under a limit on the user's threads one short of them, or when the
// address space has no room for their stacks.
TEST(StartUpMemory, TheThreadCheckFailsExactlyWhenTheThreadsCannotAllRun) {
  const int needed = StartUpThreads();
  ASSERT_GE(needed, 4);  // the display's, the main window's, the text library's two
  struct Case {
    const char *name;
    int threadsLeft;          // beyond those running, as a user of its own; -1: no limit
    size_t addressSpaceLeft;  // 0: no limit
    bool enough;
  } cases[] = {
      {"one thread short", needed - 1, 0, false},
      {"just enough threads", needed, 0, true},
      {"room for fewer stacks than threads", -1, 2 * (StartUpAddressSpace() / needed), false},
      {"room for all of it", -1, 2 * StartUpAddressSpace(), true},
  };
  const bool superuser = geteuid() == 0;
  const uid_t spare = superuser ? SpareUserId() : 0;
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    if (test.threadsLeft >= 0 && !superuser) {
      std::printf("skipped \"%s\": only the superuser can run as a user of its own\n", test.name);
      continue;
    }
    if (test.addressSpaceLeft > 0 && kSanitized) continue;  // no address-space limit there
    const ChildEnd end = RunInChild([&] {
      if (test.threadsLeft >= 0) {
        if (setresgid(spare, spare, spare) != 0 || setresuid(spare, spare, spare) != 0)
          std::_Exit(4);
        // The user's processes are this one's threads, a sanitizer's own
        // among them (ThreadSanitizer starts its own with the first other).
        std::thread([] {}).join();
        const rlim_t threads = rlim_t(StatusField("Threads:") + test.threadsLeft);
        const rlimit limit = {threads, threads};
        if (setrlimit(RLIMIT_NPROC, &limit) != 0) std::_Exit(4);
      }
      if (test.addressSpaceLeft > 0) LimitAddressSpace(MappedBytes() + test.addressSpaceLeft);
      std::_Exit(EnoughThreadsToStart() ? 0 : 3);
    });
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, test.enough ? 0 : 3);
  }
}

}  // namespace
}  // namespace application_test
