// The resources built into Main: launch flags, both version records,
// the two icons, the signature and the file type, as the desktop and the
// rsrc tool read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/ResourcesKit.h"
#include "tests/display/ShellCommand.h"
#include "tests/resources/SampleResources.h"

namespace {

using resources_test::Bytes;
using resources_test::Code;
using resources_test::VersionRecord;

// googletest builds a fresh fixture for each test, so every test opens the program file anew and
// shares no state with the others.
class MainResourcesTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can read from main_
  // without checking it again.
  void SetUp() override { ASSERT_EQ(main_.SetTo(MAIN_PROGRAM), B_OK) << main_.ErrorText(); }

  // The resource's bytes, found by type and id; empty when it is missing.
  std::vector<uint8_t> Load(const char *type, int32 id) const {
    size_t size = 0;
    const auto *bytes = static_cast<const uint8_t *>(main_.LoadResource(Code(type), id, &size));
    // A missing resource and one of zero length both come back empty; the tests tell a missing one
    // by expecting a size or bytes that are not empty.
    return bytes == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(bytes, bytes + size);
  }

  BResources main_;
};

TEST_F(MainResourcesTest, HoldsExactlyTheSixResourcesWithTheirNamesAndSizes) {
  struct Expected {
    const char *type;
    int32 id;
    const char *name;
    size_t size;
  } const expected[] = {
      {"APPF", 1, "BEOS:APP_FLAGS", 4},       {"APPV", 1, "BEOS:APP_VERSION", 680},
      {"ICON", 101, "BEOS:L:STD_ICON", 1024}, {"MICN", 101, "BEOS:M:STD_ICON", 256},
      {"MIMS", 1, "BEOS:APP_SIG", 39},        {"MIMS", 2, "BEOS:TYPE", 35},
  };
  // The exact count, together with the six distinct type and id pairs looked up below, rules out
  // any additional resource.
  ASSERT_EQ(main_.CountResources(), 6);
  for (const Expected &e : expected) {
    SCOPED_TRACE(std::string(e.type) + " " + std::to_string(e.id));
    EXPECT_EQ(Load(e.type, e.id).size(), e.size);
    // The desktop side looks them up by name, too.
    size_t sizeByName = 0;
    // This compares addresses, not contents: both lookups must lead to the same loaded data. Two
    // null results would also be equal, which the size checks around it catch.
    EXPECT_EQ(main_.LoadResource(Code(e.type), e.name, &sizeByName),
              main_.LoadResource(Code(e.type), e.id, nullptr));
    EXPECT_EQ(sizeByName, e.size);
  }
}

TEST_F(MainResourcesTest, FlagsSaySingleLaunch) {
  EXPECT_EQ(Load("APPF", 1), std::vector<uint8_t>({0, 0, 0, 0}));
}

TEST_F(MainResourcesTest, FirstVersionRecordIsTheApplicationsExactly) {
  const std::vector<uint8_t> versions = Load("APPV", 1);
  // Must be fatal, since the copy of the first 340 bytes would otherwise run past the end of a
  // shorter resource.
  ASSERT_EQ(versions.size(), 680u);
  const std::vector<uint8_t> first(versions.begin(), versions.begin() + 340);
  EXPECT_EQ(first, VersionRecord(1, 0, 0, 5, 0, "1.0.0/0", "V1.0, Pelk20010328"));
}

TEST_F(MainResourcesTest, SignatureAndTypeAreTheExactTextsWithTheirZeroByte) {
  // The zero byte counts towards the size: 38 characters plus one give the 39 listed above, and 34
  // plus one give 35.
  EXPECT_EQ(Load("MIMS", 1), Bytes(std::string("application/x-vnd.torvelin.PelkAVLTest") + '\0'));
  EXPECT_EQ(Load("MIMS", 2), Bytes(std::string("application/x-vnd.Be-elfexecutable") + '\0'));
}

TEST_F(MainResourcesTest, RsrcListsAllSix) {
  const display_test::CommandResult run =
      display_test::RunCommand(std::string(RSRC_TOOL) + " list '" + MAIN_PROGRAM + "'");
  ASSERT_EQ(run.exitStatus, 0);
  // The whole text is compared, so the order of the entries and the column padding matter too.
  EXPECT_EQ(run.output,
            "'APPF'      1        4 \"BEOS:APP_FLAGS\"\n"
            "'APPV'      1      680 \"BEOS:APP_VERSION\"\n"
            "'ICON'    101     1024 \"BEOS:L:STD_ICON\"\n"
            "'MICN'    101      256 \"BEOS:M:STD_ICON\"\n"
            "'MIMS'      1       39 \"BEOS:APP_SIG\"\n"
            "'MIMS'      2       35 \"BEOS:TYPE\"\n");
}

}  // namespace
