// BResources reading resources embedded at build time, from this test
// program itself and from a separate sample program.
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/resources/SampleResources.h"

namespace {

using resources::ResourceEntry;
using resources_test::Code;
using resources_test::SampleResources;

// Every resource of the file, byte for byte and in order, is the sample's.
void ExpectSampleResources(const BResources &file) {
  const std::vector<ResourceEntry> expected = SampleResources();
  // An assertion, not an expectation: the loop below relies on both lists having the same length.
  ASSERT_EQ(file.CountResources(), static_cast<int32>(expected.size()));
  for (size_t index = 0; index < expected.size(); ++index) {
    SCOPED_TRACE("resource " + std::to_string(index));
    type_code type = 0;
    int32 id = 0;
    const char *name = nullptr;
    size_t length = 0;
    ASSERT_TRUE(file.GetResourceInfo(static_cast<int32>(index), &type, &id, &name, &length));
    EXPECT_EQ(type, expected[index].type);
    EXPECT_EQ(id, expected[index].id);
    // An unnamed resource must report an empty string, not null, for this conversion to work.
    EXPECT_EQ(std::string(name), expected[index].name);
    EXPECT_EQ(length, expected[index].data.size());

    size_t size = 0;
    const auto *bytes = static_cast<const uint8_t *>(file.LoadResource(type, id, &size));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), expected[index].data);
    if (!expected[index].name.empty()) {
      // Finding by name must lead to the same bytes in memory as finding by id, so pointers are
      // compared. Entries without a name are left out because an empty name finds nothing. The
      // check needs each name to be unique within its type in the sample.
      EXPECT_EQ(file.LoadResource(type, name, &size), bytes);
      EXPECT_TRUE(file.HasResource(type, name));
    }
    EXPECT_TRUE(file.HasResource(type, id));
  }
  // The count itself is the first index past the end; with -1 this covers both sides of the valid
  // range.
  EXPECT_FALSE(file.GetResourceInfo(static_cast<int32>(expected.size()), nullptr, nullptr, nullptr,
                                    nullptr));
  EXPECT_FALSE(file.GetResourceInfo(-1, nullptr, nullptr, nullptr, nullptr));
}

TEST(ResourcesTest, RunningProgramReadsItsOwnResources) {
  BResources own;
  ASSERT_EQ(own.SetToRunningProgram(), B_OK) << own.ErrorText();
  ExpectSampleResources(own);
}

TEST(ResourcesTest, ReadsAnotherProgramsResources) {
  BResources sample(RESOURCE_SAMPLE_PROGRAM);
  ASSERT_EQ(sample.InitCheck(), B_OK) << sample.ErrorText();
  ExpectSampleResources(sample);
}

TEST(ResourcesTest, MissingResourcesAreNotFound) {
  BResources sample(RESOURCE_SAMPLE_PROGRAM);
  // Starts at a value that is not zero, so the check below proves that a failed lookup sets the
  // size to 0.
  size_t size = 99;
  EXPECT_EQ(sample.LoadResource(Code("APPF"), 2, &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(sample.LoadResource(Code("ICON"), 1, &size), nullptr);
  // This name exists in the sample, but under 'MIMS': a name counts only together with its type.
  EXPECT_EQ(sample.LoadResource(Code("APPF"), "BEOS:APP_SIG", &size), nullptr);
  EXPECT_EQ(sample.LoadResource(Code("APPF"), static_cast<const char *>(nullptr), &size), nullptr);
  EXPECT_FALSE(sample.HasResource(Code("RAWT"), ""));  // an empty name names nothing
  EXPECT_FALSE(sample.HasResource(Code("RAWT"), 9));
}

std::string WriteTestFile(const std::string &name, const std::vector<char> &bytes) {
  const std::string path = std::string(RESOURCES_TEST_OUTPUT) + "/" + name;
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete when its path is returned.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A file that cannot be opened gives an empty vector, which the caller's size check has to catch.
std::vector<char> ReadFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ResourcesTest, BadFilesGiveAStatusAndAReason) {
  std::vector<char> sample = ReadFile(RESOURCE_SAMPLE_PROGRAM);
  // Guards the copy of the first 1000 bytes below, which would run past the end of a shorter file.
  ASSERT_GT(sample.size(), 1000u);
  // The cut keeps the start of the file, so it is still recognised as ELF and is reported as
  // corrupt (B_BAD_VALUE), unlike the text file, which is the wrong type (B_BAD_TYPE).
  const std::string truncated =
      WriteTestFile("truncated-sample", std::vector<char>(sample.begin(), sample.begin() + 1000));
  const std::string text = WriteTestFile("not-a-program.txt", {'h', 'e', 'l', 'l', 'o'});

  struct BadFile {
    std::string path;
    status_t status;
    const char *reason;
  } cases[] = {
      {"/nonexistent/program", B_ENTRY_NOT_FOUND, "No such file"},
      {RESOURCES_TEST_OUTPUT, B_BAD_TYPE, "directory"},
      {text, B_BAD_TYPE, "not an ELF file"},
      {truncated, B_BAD_VALUE, "corrupt ELF file"},
      {"", B_BAD_VALUE, "no file name"},
  };
  for (const BadFile &bad : cases) {
    SCOPED_TRACE(bad.path);
    BResources file;
    EXPECT_EQ(file.SetTo(bad.path.c_str()), bad.status);
    // The status must stay readable after SetTo has returned it, and a failed object must act as
    // an empty one.
    EXPECT_EQ(file.InitCheck(), bad.status);
    EXPECT_NE(file.ErrorText().find(bad.reason), std::string::npos) << file.ErrorText();
    EXPECT_EQ(file.CountResources(), 0);
  }
}

TEST(ResourcesTest, AProgramWithoutResourcesHasNone) {
  BResources tool(RSRC_TOOL);
  // Having no resources is not an error: the status is B_OK and the count 0, unlike a file that
  // cannot be read.
  EXPECT_EQ(tool.InitCheck(), B_OK) << tool.ErrorText();
  EXPECT_EQ(tool.CountResources(), 0);
}

TEST(ResourcesTest, SettingToAnotherFileForgetsTheFirst) {
  BResources file(RESOURCE_SAMPLE_PROGRAM);
  ASSERT_EQ(file.CountResources(), static_cast<int32>(SampleResources().size()));
  // A failed SetTo must drop the old contents too; otherwise lookups would answer from a file the
  // object no longer stands for.
  EXPECT_NE(file.SetTo("/nonexistent/program"), B_OK);
  EXPECT_EQ(file.CountResources(), 0);
  EXPECT_FALSE(file.HasResource(Code("APPF"), 1));
}

}  // namespace
