// The tools' output files when the disk fails them: a write past a file
// size limit (EFBIG) or on a full file system (ENOSPC) is reported with its
// reason and status 1, and leaves the old files as they were, or none, and no
// temporary file beside them.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/resources/ResourceBlob.h"
#include "tests/resources/MinimalElf.h"
#include "tests/resources/SampleResources.h"
#include "tests/resources/ToolRun.h"

namespace {

enum class Failure { kFileSizeLimit, kFullFileSystem };

constexpr mode_t kOldMode = 0640;

std::vector<uint8_t> NoiseBytes(size_t size) {
  std::minstd_rand generator(size);
  std::vector<uint8_t> bytes(size);
  for (uint8_t &byte : bytes) byte = static_cast<uint8_t>(generator() % 255);  // 255: transparent
  return bytes;
}

std::string Contents(const std::string &path) {
  std::string text;
  std::getline(std::ifstream(path), text, '\0');
  return text;
}

std::set<std::string> Names(const std::string &folder) {
  std::set<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename());
  }
  return names;
}

// Inputs whose outputs are larger than what may be written: a 256 KiB blob,
// a blob of 3000 one-byte files (whose dependency file is the large one)
// and a 256 x 256 icon of noise. The outputs go to a folder of their own,
// with a 64 KiB file system mounted on it for kFullFileSystem; the tools
// are run under a 32 KiB file size limit for kFileSizeLimit.
class WriteFailureTest : public ::testing::TestWithParam<Failure> {
 protected:
  void SetUp() override {
    const std::string base =
        std::string(RESOURCES_TEST_OUTPUT) + "/write-failure-" + std::to_string(getpid()) + "-";
    inputs_ = base + "inputs";
    outputs_ = base + "outputs";
    std::filesystem::create_directories(inputs_);
    std::filesystem::create_directories(outputs_);
    if (GetParam() == Failure::kFullFileSystem) {
      // A mount namespace of this process's own keeps the mount from anyone
      // else and ends it with the process.
      if (unshare(CLONE_NEWNS) != 0 ||
          mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("tmpfs", outputs_.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
      }
      mounted_ = true;
    } else if (std::system("command -v prlimit >/dev/null") != 0) {
      GTEST_SKIP() << "prlimit is not installed";
    }
    const std::vector<uint8_t> noise = NoiseBytes(256 * 256);
    ASSERT_TRUE(resources_test::WriteBytes(inputs_ + "/big.bin", NoiseBytes(256 << 10)));
    ASSERT_TRUE(resources_test::WriteBytes(inputs_ + "/small.bin", {7}));
    std::ofstream(inputs_ + "/big.rdef") << "resource 'DATA' 1 file \"big.bin\"\n";
    std::ofstream many(inputs_ + "/many.rdef");
    many << "resource 'DATA' 1";
    for (int item = 0; item < 3000; ++item) many << " file \"small.bin\"";
    many.close();
    std::vector<uint8_t> blob;
    std::string error;
    ASSERT_TRUE(resources::EncodeResources({{resources_test::Code("MICN"), 101, "", noise}}, &blob,
                                           &error));
    ASSERT_TRUE(
        resources_test::WriteBytes(inputs_ + "/icon.elf", resources_test::MinimalElf(blob)));
  }
  void TearDown() override {
    if (mounted_) umount2(outputs_.c_str(), MNT_DETACH);
    std::filesystem::remove_all(inputs_);
    std::filesystem::remove_all(outputs_);
  }

  std::string Limit() const {
    return GetParam() == Failure::kFileSizeLimit ? "prlimit --fsize=32768 " : "";
  }
  std::string Reason() const {
    return GetParam() == Failure::kFileSizeLimit ? "File too large" : "No space left on device";
  }

  std::string inputs_, outputs_;
  bool mounted_ = false;
};

TEST_P(WriteFailureTest, IsReportedAndLeavesTheOldFilesOrNone) {
  const std::string compiler = RSRC_COMPILER, iconTool = RSRC_ICON_PNG_TOOL;
  struct Job {
    std::string tool;
    std::string arguments;
    std::vector<std::string> outputs;  // in the output folder
    std::string failing;               // the one that cannot be written
  } jobs[] = {
      {"rsrc-compile",
       compiler + " " + inputs_ + "/big.rdef " + outputs_ + "/big.rsrc --depfile " + outputs_ +
           "/big.d",
       {"big.rsrc", "big.d"},
       "big.rsrc"},
      {"rsrc-compile",
       compiler + " " + inputs_ + "/many.rdef " + outputs_ + "/many.rsrc --depfile " + outputs_ +
           "/many.d",
       {"many.rsrc", "many.d"},
       "many.d"},
      {"rsrc-icon-png",
       iconTool + " " + inputs_ + "/icon.elf MICN 101 256 256 " + outputs_ + "/icon.png",
       {"icon.png"},
       "icon.png"},
  };
  for (const Job &job : jobs) {
    for (const bool oldFiles : {true, false}) {
      SCOPED_TRACE(job.arguments + (oldFiles ? " over old files" : " where there were none"));
      for (const std::string &output : job.outputs) {
        const std::string path = outputs_ + "/" + output;
        std::remove(path.c_str());
        if (!oldFiles) continue;
        std::ofstream(path) << "old " << output;
        ASSERT_EQ(chmod(path.c_str(), kOldMode), 0);
      }
      const std::set<std::string> before = Names(outputs_);

      const resources_test::ToolRun run = resources_test::RunTool(Limit() + job.arguments);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, job.tool + ": cannot write " + outputs_ + "/" + job.failing + ": " +
                             Reason() + "\n");
      EXPECT_EQ(Names(outputs_), before);  // no temporary file left
      for (const std::string &output : job.outputs) {
        const std::string path = outputs_ + "/" + output;
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info) == 0, oldFiles) << path;
        if (!oldFiles) continue;
        EXPECT_EQ(Contents(path), "old " + output);
        EXPECT_EQ(info.st_mode & 07777, kOldMode);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, WriteFailureTest,
                         ::testing::Values(Failure::kFileSizeLimit, Failure::kFullFileSystem),
                         [](const ::testing::TestParamInfo<Failure> &failure) {
                           return failure.param == Failure::kFileSizeLimit ? "FileSizeLimit"
                                                                           : "FullFileSystem";
                         });

}  // namespace
