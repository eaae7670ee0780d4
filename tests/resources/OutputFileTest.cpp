// Output files appear whole or not at all: each step that can fail (a
// write, the sync to the disk, the close, the rename) is made to fail here,
// by wrapping its system call at link time, and must leave the old file as
// it was, or none, and no temporary file. Permissions follow the old file or
// the umask; links and devices are written in place.
#include "platform/resources/OutputFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

enum class Call { kNone, kWrite, kFsync, kClose, kRename };

// The call to fail next, once, and with which errno value.
Call gFailing = Call::kNone;
int gFailure = 0;

bool FailsNow(Call call) {
  if (gFailing != call) return false;
  gFailing = Call::kNone;
  errno = gFailure;
  return true;
}

}  // namespace

extern "C" {
ssize_t __real_write(int fd, const void *bytes, size_t size);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char *from, const char *to);

ssize_t __wrap_write(int fd, const void *bytes, size_t size) {
  return FailsNow(Call::kWrite) ? -1 : __real_write(fd, bytes, size);
}
int __wrap_fsync(int fd) {
  return FailsNow(Call::kFsync) ? -1 : __real_fsync(fd);
}
// As a close that reports a failed write-back, the descriptor is closed all
// the same.
int __wrap_close(int fd) {
  const int result = __real_close(fd);
  return FailsNow(Call::kClose) ? -1 : result;
}
int __wrap_rename(const char *from, const char *to) {
  return FailsNow(Call::kRename) ? -1 : __real_rename(from, to);
}
}

namespace {

using resources::OutputFile;

// Writes `text` as `path`: 0 or the errno value of the step that failed.
int WriteWhole(const std::string &path, const std::string &text) {
  OutputFile file;
  int failure = file.Open(path);
  if (failure == 0) failure = file.Write(text.data(), text.size());
  if (failure == 0) failure = file.Commit();
  return failure;
}

std::string Contents(const std::string &path) {
  std::string text;
  std::getline(std::ifstream(path), text, '\0');
  return text;
}

mode_t ModeOf(const std::string &path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::string(RESOURCES_TEST_OUTPUT) + "/output-file-" + std::to_string(getpid());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    gFailing = Call::kNone;
    std::filesystem::remove_all(folder_);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder_)) {
      names.insert(entry.path().filename());
    }
    return names;
  }
  std::string Path(const std::string &name) const { return folder_ + "/" + name; }

  std::string folder_;
};

TEST_F(OutputFileTest, AFailedStepLeavesTheOldFileOrNone) {
  const struct {
    Call call;
    int failure;
  } steps[] = {
      {Call::kWrite, ENOSPC}, {Call::kFsync, EIO}, {Call::kClose, EDQUOT}, {Call::kRename, EXDEV}};
  for (const auto &step : steps) {
    for (const bool oldFile : {true, false}) {
      SCOPED_TRACE(std::string(std::strerror(step.failure)) + (oldFile ? ", old file" : ""));
      const std::string path = Path("out.bin");
      std::remove(path.c_str());
      if (oldFile) {
        std::ofstream(path) << "old";
        chmod(path.c_str(), 0604);
      }
      gFailing = step.call;
      gFailure = step.failure;
      EXPECT_EQ(WriteWhole(path, std::string(100000, 'n')), step.failure);
      EXPECT_EQ(gFailing, Call::kNone);  // the step was reached
      EXPECT_EQ(Names(), oldFile ? std::set<std::string>{"out.bin"} : std::set<std::string>{});
      if (oldFile) {
        EXPECT_EQ(Contents(path), "old");
        EXPECT_EQ(ModeOf(path), 0604u);
      }
    }
  }
}

TEST_F(OutputFileTest, ANewFileTakesTheUmaskAndAReplacedOneKeepsItsMode) {
  const mode_t saved = umask(027);
  EXPECT_EQ(WriteWhole(Path("new"), "new"), 0);
  umask(saved);
  EXPECT_EQ(ModeOf(Path("new")), 0640u);

  std::ofstream(Path("old")) << "old";
  chmod(Path("old").c_str(), 0604);
  EXPECT_EQ(WriteWhole(Path("old"), "replaced"), 0);
  EXPECT_EQ(Contents(Path("old")), "replaced");
  EXPECT_EQ(ModeOf(Path("old")), 0604u);
  EXPECT_EQ(Names(), (std::set<std::string>{"new", "old"}));
}

TEST_F(OutputFileTest, ALinkOrADeviceIsWrittenInPlace) {
  std::ofstream(Path("target")) << "old";
  ASSERT_EQ(symlink("target", Path("link").c_str()), 0);
  EXPECT_EQ(WriteWhole(Path("link"), "through the link"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link")));
  EXPECT_EQ(Contents(Path("target")), "through the link");
  EXPECT_EQ(WriteWhole("/dev/null", "nothing"), 0);
  EXPECT_EQ(Names(), (std::set<std::string>{"link", "target"}));
}

TEST_F(OutputFileTest, ANameOfTheLongestLengthCanBeWritten) {
  const std::string name(NAME_MAX, 'n');
  EXPECT_EQ(WriteWhole(Path(name), "long"), 0);
  EXPECT_EQ(Contents(Path(name)), "long");
  EXPECT_EQ(Names(), std::set<std::string>{name});
}

TEST_F(OutputFileTest, AMissingFolderOrAFolderInTheWayIsReported) {
  EXPECT_EQ(WriteWhole(Path("missing/out.bin"), "x"), ENOENT);
  EXPECT_EQ(WriteWhole(folder_, "x"), EISDIR);
}

}  // namespace
