// Saving a pairs file is all or nothing: a save that fails at any of its
// steps, or whose process dies there, leaves the old file exactly as it was,
// and a save that gets through leaves exactly the new one; never a mix.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "application/PairsFile.h"
#include "tests/application/PairsTestSupport.h"

#ifdef AVL_FAULT_INJECTION

namespace {

using pairs_file_testing::ArmSaveFault;
using pairs_file_testing::SaveFault;
using pairs_test::ReadFile;
using pairs_test::TemporaryFolder;

// A tree whose file takes several writes.
AVLDupTreePointer LargeTree() {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_STRING_TYPE, "large", 1);
  const std::string Long(1000, 'v');
  for (int32 i = 0; i < 120; i++) {
    AVLDupThingUnion Key = {}, Value = {};
    Key.int32Thing = i;
    EXPECT_TRUE(
        AVLDupConvertStringToThing((Long + std::to_string(i)).c_str(), &Value, B_STRING_TYPE));
    EXPECT_TRUE(AVLDupAdd(Tree, &Key, &Value));
    AVLDupFreeThingArray(&Value, B_STRING_TYPE, 1);
  }
  return Tree;
}

class PairsSaveTest : public testing::Test {
 protected:
  void SetUp() override {
    fTree = LargeTree();
    ASSERT_TRUE(PairsTextOfTree(fTree, &fNewText));
    ASSERT_GT(fNewText.size(), 6 * pairs_file_testing::kSaveChunk);
    fPath = fFolder.Path() + "/kept.avlpairs";
    pairs_test::WriteFile(fPath, fOldText);
  }
  void TearDown() override {
    ArmSaveFault(0, SaveFault::kFail);
    AVLDupFreeTree(fTree);
  }

  TemporaryFolder fFolder;
  AVLDupTreePointer fTree = nullptr;
  const std::string fOldText = "AVLDupTree pairs 1 key B_INT32_TYPE value B_INT32_TYPE\n1\t1\n";
  std::string fNewText;
  std::string fPath;
};

TEST_F(PairsSaveTest, AFailureAtAnyStepLeavesTheOldFileAndNoTemporaryOne) {
  int Failures = 0;
  for (int Step = 1;; Step++) {
    SCOPED_TRACE(Step);
    ArmSaveFault(Step, SaveFault::kFail);
    std::string Error;
    const bool Saved = WritePairsFile(fPath, fTree, &Error);
    if (Saved) {
      // Every step before this one was tried and failed.
      EXPECT_EQ(pairs_file_testing::SaveStepsTaken(), Step - 1);
      EXPECT_EQ(ReadFile(fPath), fNewText);
      break;
    }
    ++Failures;
    EXPECT_FALSE(Error.empty());
    EXPECT_EQ(ReadFile(fPath), fOldText);
    EXPECT_EQ(fFolder.Names(), std::vector<std::string>{"kept.avlpairs"});
    ASSERT_LT(Step, 1000);
  }
  // The temporary file, at least seven writes, the flush, the close, the rename.
  EXPECT_GE(Failures, 11);
}

TEST_F(PairsSaveTest, AProcessKilledAtAnyStepLeavesEitherTheOldFileOrTheNew) {
  int Deaths = 0;
  for (int Step = 1;; Step++) {
    SCOPED_TRACE(Step);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
      ArmSaveFault(Step, SaveFault::kDie);
      std::string Error;
      _exit(WritePairsFile(fPath, fTree, &Error) ? 0 : 1);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status));
    const std::string Text = ReadFile(fPath);
    if (WEXITSTATUS(Status) == 0) {
      EXPECT_EQ(Text, fNewText);
      break;
    }
    ASSERT_EQ(WEXITSTATUS(Status), pairs_file_testing::kDiedStatus);
    ++Deaths;
    // Died before the rename: the old file, whole.
    EXPECT_EQ(Text, fOldText);
    ASSERT_LT(Step, 1000);
  }
  EXPECT_GE(Deaths, 11);
}

TEST_F(PairsSaveTest, TheSavedFileKeepsTheOldFilesPermissions) {
  ASSERT_EQ(chmod(fPath.c_str(), 0640), 0);
  std::string Error;
  ASSERT_TRUE(WritePairsFile(fPath, fTree, &Error)) << Error;
  struct stat Info;
  ASSERT_EQ(stat(fPath.c_str(), &Info), 0);
  EXPECT_EQ(Info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(fPath), fNewText);
}

}  // namespace

#endif  // AVL_FAULT_INJECTION
