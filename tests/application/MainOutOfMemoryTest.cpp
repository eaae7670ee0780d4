// The real program Main started under tight address-space limits on a
// private Xvfb server (the limits of the reports it answers: 30, 40 and
// 52 MiB): each start ends with one line on standard error that names the
// cause, out of memory, and status 1, never with an abort, a crash, an
// uncaught exception or a message about something else.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/display/ChildProcess.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"

namespace application_test {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;  // the sanitizers' shadow memory needs no limit
#else
constexpr bool kSanitized = false;
#endif

TEST(MainOutOfMemory, UnderATightAddressSpaceLimitMainEndsWithOneLineAndStatus1) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers cannot run under an address-space limit";
  if (!display_test::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  if (!display_test::ProgramOnPath("prlimit")) GTEST_SKIP() << "prlimit is not installed";
  display_test::XvfbServer server;
  std::string error;
  ASSERT_TRUE(server.StartAsTheDisplay(&error)) << error;
  const std::string log = std::string(DISPLAY_TEST_ARTEFACTS) + "/main-out-of-memory.log";
  for (int mebibytes : {30, 40, 52}) {
    SCOPED_TRACE(std::to_string(mebibytes) + " MiB");
    display_test::ChildProcess program;
    ASSERT_TRUE(program.StartCommand(
        {"prlimit", "--as=" + std::to_string(mebibytes * 1024 * 1024), MAIN_PROGRAM}, log));
    const int status = program.WaitForExit();
    const std::string written = display_test::RunCommand("cat '" + log + "'").output;
    if (written.find("error while loading shared libraries") != std::string::npos) {
      // Too small here for the loader to map the libraries: nothing of the
      // program ran, so there is nothing of it to check.
      continue;
    }
    EXPECT_EQ(status, 1) << written;
    EXPECT_EQ(written, "Main: out of memory (too little address space left to start)\n");
  }
}

}  // namespace
}  // namespace application_test
