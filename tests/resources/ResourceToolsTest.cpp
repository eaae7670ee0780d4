// The command-line tools: rsrc lists and dumps, rsrc-compile reports errors,
// rsrc-icon-png writes icons as PNG files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/resources/SystemColourMap.h"
#include "tests/resources/PngPixels.h"
#include "tests/resources/SampleResources.h"

namespace {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a command with standard error sent to a file, so both can be checked.
ToolRun RunTool(const std::string &arguments) {
  // One file per process: ctest runs the tests of this file side by side.
  const std::string errPath =
      std::string(RESOURCES_TEST_OUTPUT) + "/tool-stderr-" + std::to_string(getpid()) + ".txt";
  ToolRun run;
  FILE *pipe = popen((arguments + " 2>'" + errPath + "'").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, count);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  std::getline(err, run.err, '\0');
  std::remove(errPath.c_str());
  return run;
}

const std::string kTool = RSRC_TOOL;
const std::string kSample = RESOURCE_SAMPLE_PROGRAM;
const std::string kIconTool = RSRC_ICON_PNG_TOOL;

TEST(ResourceToolTest, ListsEveryResource) {
  const ToolRun run = RunTool(kTool + " list " + kSample);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "'APPF'      1        4 \"BEOS:APP_FLAGS\"\n"
            "'APPV'      1      680 \"BEOS:APP_VERSION\"\n"
            "'MIMS'      1       30 \"BEOS:APP_SIG\"\n"
            "'MICN'    101        8 \"BEOS:M:STD_ICON\"\n"
            "'RAWT'      7        5 \"\"\n"
            "'RAWT'      8       17 \"numbers\"\n"
            "'RAWT'     -3       17 \"from a file\"\n"
            "'CSTR'      2        8 \"caf\xc3\xa9 \"quoted\"\"\n");
}

TEST(ResourceToolTest, DumpsRawBytesAndHex) {
  ToolRun run = RunTool(kTool + " dump " + kSample + " RAWT -3");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("bytes\0from\377a file", 17));

  run = RunTool(kTool + " hex " + kSample + " MIMS 1");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "00000000  61 70 70 6c 69 63 61 74 69 6f 6e 2f 78 2d 76 6e  |application/x-vn|\n"
            "00000010  64 2e 74 65 73 74 2d 73 61 6d 70 6c 65 00        |d.test-sample.|\n");
}

TEST(ResourceToolTest, FailuresHaveExitStatusAndMessage) {
  struct Case {
    std::string arguments;
    int status;
    const char *message;
  } cases[] = {
      {"", 2, "usage: rsrc list FILE\n"},
      {"list", 2, "usage: rsrc list FILE\n"},
      {"remove " + kSample, 2, "usage: rsrc list FILE\n"},
      {"list /nonexistent", 1, "rsrc: /nonexistent: No such file or directory\n"},
      {"list /etc/hostname", 1, "rsrc: /etc/hostname: not an ELF file\n"},
      {"dump " + kSample + " ICN 1", 2, "rsrc: not a type code (four characters): ICN\n"},
      {"dump " + kSample + " ICON x1", 2, "rsrc: not a resource id: x1\n"},
      {"dump " + kSample + " ICON 99999999999", 2, "rsrc: not a resource id: 99999999999\n"},
      {"dump " + kSample + " ICON 101", 3, "rsrc: no resource 'ICON' 101\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(kTool + " " + c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
}

TEST(IconPngToolTest, WritesEveryPixelWithItsColourAndTransparency) {
  const std::string png = std::string(RESOURCES_TEST_OUTPUT) + "/sample-micn.png";
  std::remove(png.c_str());
  const ToolRun run = RunTool(kIconTool + " " + kSample + " MICN 101 4 2 " + png);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  resources_test::PngPixels pixels;
  ASSERT_TRUE(resources_test::ReadPng(png, &pixels));
  ASSERT_EQ(pixels.width, 4);
  ASSERT_EQ(pixels.height, 2);
  const uint8_t indexes[8] = {0xff, 0xff, 0x23, 0x23, 0x2f, 0x2f, 0xff, 0xff};
  for (size_t pixel = 0; pixel < 8; ++pixel) {
    SCOPED_TRACE(pixel);
    EXPECT_EQ(pixels.argb[pixel], resources::SystemColour(indexes[pixel]));
  }
  EXPECT_EQ(pixels.argb[0] >> 24, 0u);     // index 255: transparent
  EXPECT_EQ(pixels.argb[2] >> 24, 0xffu);  // any other: opaque
}

TEST(IconPngToolTest, FailuresHaveExitStatusAndMessageAndWriteNothing) {
  const std::string png = std::string(RESOURCES_TEST_OUTPUT) + "/failed-icon.png";
  struct Case {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"", 2, "usage: rsrc-icon-png FILE TYPE ID WIDTH HEIGHT OUTPUT\n"},
      {kSample + " MICN 101 4 2", 2, "usage: rsrc-icon-png"},
      {kSample + " MIC 101 4 2 " + png, 2,
       "rsrc-icon-png: not a type code (four characters): MIC\n"},
      {kSample + " MICN 1o1 4 2 " + png, 2, "rsrc-icon-png: not a resource id: 1o1\n"},
      {kSample + " MICN 101 0 2 " + png, 2, "rsrc-icon-png: not an icon size: 0 x 2\n"},
      {kSample + " MICN 101 4 1025 " + png, 2, "rsrc-icon-png: not an icon size: 4 x 1025\n"},
      {kSample + " MICN 101 4 -2 " + png, 2, "rsrc-icon-png: not an icon size: 4 x -2\n"},
      {"/nonexistent MICN 101 4 2 " + png, 1,
       "rsrc-icon-png: /nonexistent: No such file or directory\n"},
      {"/etc/hostname MICN 101 4 2 " + png, 1, "rsrc-icon-png: /etc/hostname: not an ELF file\n"},
      {kSample + " ICON 101 4 2 " + png, 3, "rsrc-icon-png: no resource 'ICON' 101\n"},
      {kSample + " MICN 101 2 2 " + png, 1, "rsrc-icon-png: 'MICN' 101 has 8 bytes, not 2 x 2\n"},
      {kSample + " MICN 101 2 4 /nonexistent/icon.png", 1,
       "rsrc-icon-png: cannot write /nonexistent/icon.png: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments);
    std::remove(png.c_str());
    const ToolRun run = RunTool(kIconTool + " " + c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_FALSE(std::ifstream(png).good());
  }
}

TEST(ResourceCompilerTest, ReportsTheDefinitionsErrorAndWritesNothing) {
  const std::string folder = RESOURCES_TEST_OUTPUT;
  const std::string definition = folder + "/broken.rdef";
  const std::string output = folder + "/broken.rsrc";
  std::remove(output.c_str());
  std::ofstream(definition) << "resource 'ABCD' 1 int8 0\n\nresource 'ABCD' 1 int8 1\n";
  ToolRun run = RunTool(std::string(RSRC_COMPILER) + " " + definition + " " + output);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "rsrc-compile: " + definition + ":3: a second resource ABCD 1\n");
  EXPECT_FALSE(std::ifstream(output).good());

  run = RunTool(std::string(RSRC_COMPILER) + " " + definition);
  EXPECT_EQ(run.status, 2);
}

TEST(ResourceCompilerTest, DepfileNamesTheDefinitionAndItsFiles) {
  const std::string folder = RESOURCES_TEST_OUTPUT;
  const std::string definition = std::string(RESOURCES_TEST_DATA) + "/sample.rdef";
  const std::string depfile = folder + "/sample.d";
  const ToolRun run = RunTool(std::string(RSRC_COMPILER) + " " + definition + " " + folder +
                              "/sample.rsrc --depfile " + depfile);
  ASSERT_EQ(run.status, 0) << run.err;
  std::string rule;
  std::getline(std::ifstream(depfile), rule);
  EXPECT_EQ(rule, folder + "/sample.rsrc: " + definition + " " + RESOURCES_TEST_DATA +
                      "/sample-file.txt");
}

}  // namespace
