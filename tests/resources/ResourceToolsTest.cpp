// The command-line tools: rsrc lists and dumps, rsrc-compile reports errors,
// rsrc-icon-png writes icons as PNG files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/resources/ResourceBlob.h"
#include "platform/resources/SystemColourMap.h"
#include "tests/resources/MinimalElf.h"
#include "tests/resources/PngPixels.h"
#include "tests/resources/SampleResources.h"
#include "tests/resources/ToolRun.h"

namespace {

using resources_test::RunTool;
using resources_test::ToolRun;

// Paths that the build passes in as macros. They are joined into command lines that a shell reads,
// as the quotes and the redirection in later tests show, so a path used without quotes must
// contain no space or other character special to the shell.
const std::string kTool = RSRC_TOOL;
const std::string kSample = RESOURCE_SAMPLE_PROGRAM;
const std::string kIconTool = RSRC_ICON_PNG_TOOL;

// Each line gives the type, the id in 6 columns, the size in 8 columns and the quoted name. The
// lines are sorted neither by type nor by id: MIMS comes before MICN, and RAWT -3 after RAWT 8. An
// empty name still gets its quotes, and a quote inside a name gets a backslash. The 680 bytes of
// APPV are twice the 340 of one version record.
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
            "'CSTR'      2        8 \"caf\xc3\xa9 \\\"quoted\\\"\"\n");
}

// The dump must be the resource's bytes and nothing more, without a line end added, so that it can
// be sent to a file. Its id, -3, also shows that a leading minus is read as part of a number and
// not as an option.
TEST(ResourceToolTest, DumpsRawBytesAndHex) {
  ToolRun run = RunTool(kTool + " dump " + kSample + " RAWT -3");
  ASSERT_EQ(run.status, 0) << run.err;
  // The length is given because the second part of the data follows a zero byte, where a plain C
  // string would end.
  EXPECT_EQ(run.out, std::string("bytes\0from\377a file", 17));

  // The 30 bytes fill one row of 16 and leave 14 for the second, whose missing columns are padded
  // so that the text part stays aligned. The zero byte at the end is shown as a dot.
  run = RunTool(kTool + " hex " + kSample + " MIMS 1");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "00000000  61 70 70 6c 69 63 61 74 69 6f 6e 2f 78 2d 76 6e  |application/x-vn|\n"
            "00000010  64 2e 74 65 73 74 2d 73 61 6d 70 6c 65 00        |d.test-sample.|\n");
}

// The status tells the kinds of failure apart: 2 for a wrong command line, 1 for a file that
// cannot be used, 3 for a good file without the resource asked for. An id too large for 32 bits,
// such as 99999999999, is refused and not cut down to some other id.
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
    // With a start position of 0, rfind can match at the very beginning and nowhere else, so this
    // tests for a prefix. The cases give the first line of the usage text, and more may follow it.
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
  }
}

TEST(IconPngToolTest, WritesEveryPixelWithItsColourAndTransparency) {
  const std::string png = std::string(RESOURCES_TEST_OUTPUT) + "/sample-micn.png";
  // Removes the picture an earlier run may have left, so that the checks below cannot pass on an
  // old file.
  std::remove(png.c_str());
  const ToolRun run = RunTool(kIconTool + " " + kSample + " MICN 101 4 2 " + png);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  resources_test::PngPixels pixels;
  ASSERT_TRUE(resources_test::ReadPng(png, &pixels));
  // The size is checked with ASSERT because the loop below reads eight pixels: a smaller picture
  // would be read past its end.
  ASSERT_EQ(pixels.width, 4);
  ASSERT_EQ(pixels.height, 2);
  // The sample icon's colour indexes, row by row: ff ff 23 23 above 2f 2f ff ff. Each pixel of the
  // picture is compared with the system colour of its index, alpha included.
  const uint8_t indexes[8] = {0xff, 0xff, 0x23, 0x23, 0x2f, 0x2f, 0xff, 0xff};
  for (size_t pixel = 0; pixel < 8; ++pixel) {
    SCOPED_TRACE(pixel);
    EXPECT_EQ(pixels.argb[pixel], resources::SystemColour(indexes[pixel]));
  }
  EXPECT_EQ(pixels.argb[0] >> 24, 0u);     // index 255: transparent
  EXPECT_EQ(pixels.argb[2] >> 24, 0xffu);  // any other: opaque
}

// The statuses mean the same as for rsrc. Width and height are refused outside 1 to 1024, and
// their product must equal the resource's size: 2 x 2 is 4, but the icon has 8 bytes. The last
// case asks for 2 x 4, which does match, so that the run gets as far as writing and fails there.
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
    // Removed before each case, so that a file written by one case is not blamed on the next.
    std::remove(png.c_str());
    const ToolRun run = RunTool(kIconTool + " " + c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    // A stream on a file that does not exist fails to open and is not good, which is how these
    // tests check that nothing was written.
    EXPECT_FALSE(std::ifstream(png).good());
  }
}

// The definition repeats a resource on its third line. The empty line between the two counts, so
// the error must name 3:1. The compiler puts its own name and the definition's path, as given on
// the command line, in front of the parser's message.
TEST(ResourceCompilerTest, ReportsTheDefinitionsErrorAndWritesNothing) {
  const std::string folder = RESOURCES_TEST_OUTPUT;
  const std::string definition = folder + "/broken.rdef";
  const std::string output = folder + "/broken.rsrc";
  std::remove(output.c_str());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the compiler reads it.
  std::ofstream(definition) << "resource 'ABCD' 1 int8 0\n\nresource 'ABCD' 1 int8 1\n";
  ToolRun run = RunTool(std::string(RSRC_COMPILER) + " " + definition + " " + output);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "rsrc-compile: " + definition + ":3:1: a second resource ABCD 1\n");
  EXPECT_FALSE(std::ifstream(output).good());

  // Without an output name the command line itself is wrong, which gives status 2 and not the 1 of
  // a bad definition.
  run = RunTool(std::string(RSRC_COMPILER) + " " + definition);
  EXPECT_EQ(run.status, 2);
}

// The rule has the output before the colon, then the definition, then the files it reads. A file
// named inside the definition is listed with the definition's folder in front, so that the build
// tool can find it from its own working folder.
TEST(ResourceCompilerTest, DepfileNamesTheDefinitionAndItsFiles) {
  const std::string folder = RESOURCES_TEST_OUTPUT;
  const std::string definition = std::string(RESOURCES_TEST_DATA) + "/sample.rdef";
  const std::string depfile = folder + "/sample.d";
  const ToolRun run = RunTool(std::string(RSRC_COMPILER) + " " + definition + " " + folder +
                              "/sample.rsrc --depfile " + depfile);
  ASSERT_EQ(run.status, 0) << run.err;
  std::string rule;
  // Reads the first line without its line end, which is why the expected rule has none.
  std::getline(std::ifstream(depfile), rule);
  EXPECT_EQ(rule, folder + "/sample.rsrc: " + definition + " " + RESOURCES_TEST_DATA +
                      "/sample-file.txt");
}

// Files the tools are given that they must refuse in one line, before they
// read without end, block, or copy shared bytes over and over. Made once per
// test process in a folder of its own.
class OutsideInputTest : public ::testing::Test {
 public:
  // Runs once, before the first test of the suite. The process id in the folder's name keeps test
  // processes that run at the same time from changing each other's files. The definitions name
  // "fifo" and "five-gib" without a folder, so those files must lie next to them.
  static void SetUpTestSuite() {
    folder_ = std::string(RESOURCES_TEST_OUTPUT) + "/outside-input-" + std::to_string(getpid());
    mkdir(folder_.c_str(), 0755);
    // Opening a FIFO to read normally waits until something opens it to write. Nothing does here,
    // so a tool that opened it before checking what it is would hang instead of failing.
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_TRUE(resources_test::WriteBytes(
        Path("overlapping"), resources_test::MinimalElf(resources_test::OverlappingBlob(3))));
    // Sparse files: their sizes cost no disk and, refused unread, no memory.
    MakeSparse("five-gib", uint64_t{5} << 30);
    // The error expected below gives this size as 4294967285, which puts the limit at 4294967295.
    // The file alone stays 10 bytes under it, and the 20 bytes of the resource before it take the
    // sum over. This checks that the limit is applied to the total and not to each file
    // separately.
    MakeSparse("just-under-4-gib", resources::kMaxBlobSize - 10);
    Define("reads-fifo.rdef", "resource 'ABCD' 1 file \"fifo\"\n");
    Define("reads-zero.rdef", "resource 'ABCD' 1 file \"/dev/zero\"\n");
    Define("reads-five-gib.rdef", "resource 'ABCD' 1 file \"five-gib\"\n");
    // 20 bytes first: the file then goes past the limit for the whole.
    Define("reads-past-the-limit.rdef",
           "resource 'ABCD' 1 \"n\" hex \"00000000000000000000 00000000000000000000\"\n"
           "resource 'ABCD' 2 file \"just-under-4-gib\"\n");
  }
  static void TearDownTestSuite() { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  // Valid once SetUpTestSuite has set the folder: before that it would give a path in the root
  // folder.
  static std::string Path(const std::string &name) { return folder_ + "/" + name; }

 protected:
  static std::string folder_;

 private:
  // The left side of the comma creates an empty file and the right side gives its name to
  // truncate, which then stretches it to the wanted size. The stream lives until the end of the
  // statement, but it has written nothing, so closing it leaves the size as it is. The brackets
  // also keep the comma from splitting the macro's arguments.
  static void MakeSparse(const std::string &name, uint64_t size) {
    ASSERT_EQ(truncate((std::ofstream(Path(name)), Path(name)).c_str(), static_cast<off_t>(size)),
              0);
  }
  // The stream is a temporary, so the text is on disk and the file closed when this returns.
  static void Define(const std::string &name, const std::string &text) {
    std::ofstream(Path(name)) << text;
  }
};
// A static member that is not inline needs this one definition outside the class.
std::string OutsideInputTest::folder_;

// Covers both ways in: a file given on the command line, and a file named inside a definition. In
// the second way the message also gives the place in the definition, 1:24, where the quoted file
// name starts.
TEST_F(OutsideInputTest, IsRefusedInOneLineAndWritesNothing) {
  const std::string compiler = RSRC_COMPILER, output = Path("output");
  // Both readers report the same fault in the same words, so the text is built once and only the
  // tool's name in front differs.
  const std::string overlapping =
      Path("overlapping") + ": corrupt resources: entries 0 and 1 overlap";
  struct Case {
    std::string command;
    std::string message;  // the whole of standard error; the status is 1
  } cases[] = {
      // The resource reader: rsrc and rsrc-icon-png.
      {kTool + " list /dev/zero", "rsrc: /dev/zero: not a regular file\n"},
      {kTool + " list " + Path("fifo"), "rsrc: " + Path("fifo") + ": not a regular file\n"},
      {kTool + " list " + Path("overlapping"), "rsrc: " + overlapping + "\n"},
      {kIconTool + " " + Path("fifo") + " MICN 101 4 2 " + output,
       "rsrc-icon-png: " + Path("fifo") + ": not a regular file\n"},
      {kIconTool + " " + Path("overlapping") + " DATA 0 4 2 " + output,
       "rsrc-icon-png: " + overlapping + "\n"},
      // The definition compiler: the definition itself and its files.
      {compiler + " " + folder_ + " " + output,
       "rsrc-compile: cannot read " + folder_ + ": Is a directory\n"},
      {compiler + " " + Path("fifo") + " " + output,
       "rsrc-compile: cannot read " + Path("fifo") + ": not a regular file\n"},
      {compiler + " " + Path("reads-fifo.rdef") + " " + output,
       "rsrc-compile: " + Path("reads-fifo.rdef") + ":1:24: cannot read " + Path("fifo") +
           ": not a regular file\n"},
      {compiler + " " + Path("reads-zero.rdef") + " " + output,
       "rsrc-compile: " + Path("reads-zero.rdef") +
           ":1:24: cannot read /dev/zero: not a regular file\n"},
      {compiler + " " + Path("reads-five-gib.rdef") + " " + output,
       "rsrc-compile: " + Path("reads-five-gib.rdef") + ":1:24: cannot read " + Path("five-gib") +
           ": its 5368709120 bytes would make the resources larger than 4 GiB\n"},
      {compiler + " " + Path("reads-past-the-limit.rdef") + " " + output,
       "rsrc-compile: " + Path("reads-past-the-limit.rdef") + ":2:24: cannot read " +
           Path("just-under-4-gib") +
           ": its 4294967285 bytes would make the resources larger than 4 GiB\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    std::remove(output.c_str());
    const ToolRun run = RunTool(c.command);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    // The list command must print nothing at all for a corrupt file, not even the entries before
    // the overlap.
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::ifstream(output).good());
  }
}

// Names are shown with every byte that is not printable escaped, as a
// definition would write them: no name can end its line or command the
// terminal. Printable UTF-8 is shown as it is.
TEST(ResourceToolTest, ListsNamesWithUnprintableBytesEscaped) {
  // Pairs a name as stored with the name as listed. Some literals are split after \x9b because the
  // 2 that follows is a hex digit and would be taken into the escape. The "cut then good" name
  // shows that one broken character does not spoil the next: e6 97 lacks its third byte and is
  // escaped, while the c3 a9 after it is complete and stays as it is.
  const struct {
    std::string name;
    std::string shown;
  } names[] = {
      {"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8c\xb3",
       "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8c\xb3"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
      {"x\"\n'ICON'    101     1024 \"forged", "x\\\"\\n'ICON'    101     1024 \\\"forged"},
      {"tab\tcr\rdel\x7f back\\slash", "tab\\tcr\\x0ddel\\x7f back\\\\slash"},
      {"c1 \xc2\x9b"
       "2J",
       "c1 \\xc2\\x9b2J"},                            // CSI as UTF-8
      {"bad \xff\xfe \x80", "bad \\xff\\xfe \\x80"},  // not UTF-8 at all
      {"overlong \xc0\xaf \xe0\x80\xaf", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"past U+10FFFF \xf4\x90\x80\x80", "past U+10FFFF \\xf4\\x90\\x80\\x80"},
      {"cut \xe6\x97", "cut \\xe6\\x97"},
      {"cut then good \xe6\x97\xc3\xa9", "cut then good \\xe6\\x97\xc3\xa9"},
      // Bidirectional controls, which would make the line read as another.
      {"invoice\xe2\x80\xae"
       "fdp.exe",
       "invoice\\xe2\\x80\\xaefdp.exe"},
      {"\xe2\x81\xa7isolated\xe2\x81\xa9 \xe2\x80\x8f",
       "\\xe2\\x81\\xa7isolated\\xe2\\x81\\xa9 \\xe2\\x80\\x8f"},
      {"\xef\xbb\xbfmarked", "\\xef\\xbb\\xbfmarked"},
  };
  std::vector<resources::ResourceEntry> entries;
  std::string expected;
  for (const auto &[name, shown] : names) {
    // The position in the list serves as the id, which keeps the ids different and ties a wrong
    // line of output to its name.
    const int32 id = static_cast<int32>(entries.size());
    entries.push_back({resources_test::Code("NAME"), id, name, {}});
    char line[64];
    // Repeats the column widths of the list command. The size is 0 because the entries are given
    // no data. The name is added afterwards as a string, so its length does not matter to this
    // small buffer.
    std::snprintf(line, sizeof line, "'NAME' %6d %8d \"", id, 0);
    expected += line + shown + "\"\n";
  }
  std::vector<uint8_t> blob;
  std::string error;
  // Builds the file from encoded entries directly, so the listing is tested without the definition
  // compiler. The blob is then put into a small ELF file, because rsrc refuses anything else.
  ASSERT_TRUE(resources::EncodeResources(entries, &blob, &error)) << error;
  const std::string file =
      std::string(RESOURCES_TEST_OUTPUT) + "/names-" + std::to_string(getpid()) + ".elf";
  ASSERT_TRUE(resources_test::WriteBytes(file, resources_test::MinimalElf(blob)));
  const ToolRun run = RunTool(kTool + " list " + file);
  std::remove(file.c_str());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, expected);
}

// What the tools quote from their own arguments or from a definition is
// shown with the bytes a terminal would act on escaped: escape sequences,
// C1 controls, bytes that are not UTF-8, bidirectional controls.
TEST(ToolMessagesTest, ShowArgumentsAndDefinitionsWithTerminalBytesEscaped) {
  const std::string compiler = RSRC_COMPILER;
  const std::string folder = RESOURCES_TEST_OUTPUT;
  const std::string c1Definition = folder + "/c1-" + std::to_string(getpid()) + ".rdef";
  // Two words that begin with bytes a terminal could act on. The parser stops at the first one, so
  // the expected error quotes that word up to the space and never gets to the second.
  std::ofstream(c1Definition) << "resource 'ABCD' 1 \xc2\x9b"
                                 "2J \x9b"
                                 "31m\n";
  const std::string png = folder + "/never-written.png";
  // No status is given because the cases mix wrong arguments with files that cannot be used, which
  // end differently; the loop asks for any status but 0. The single quotes in the commands keep
  // the shell from acting on characters such as the semicolon and bracket in the test bytes.
  struct Case {
    std::string command;
    std::string message;  // the whole of standard error
  } cases[] = {
      {kTool + " dump " + kSample + " '\x1b[2J' 1",
       "rsrc: not a type code (four characters): \\x1b[2J\n"},
      {kTool + " hex " + kSample + " ICON '1\x1b]0;owned\x07'",
       "rsrc: not a resource id: 1\\x1b]0;owned\\x07\n"},
      {kTool + " list '/nonexistent/\xe2\x80\xae\xc2\x9b'",
       "rsrc: /nonexistent/\\xe2\\x80\\xae\\xc2\\x9b: No such file or directory\n"},
      {kIconTool + " " + kSample +
           " '\x9b"
           "2J' 101 4 2 " +
           png,
       "rsrc-icon-png: not a type code (four characters): \\x9b2J\n"},
      {kIconTool + " " + kSample + " MICN '\x1b[5m' 4 2 " + png,
       "rsrc-icon-png: not a resource id: \\x1b[5m\n"},
      {kIconTool + " " + kSample +
           " MICN 101 '4\xff' '\xe2\x81\xa6"
           "2' " +
           png,
       "rsrc-icon-png: not an icon size: 4\\xff x \\xe2\\x81\\xa62\n"},
      {kIconTool + " " + kSample + " MICN 101 4 2 '/nonexistent/\x1b[2J.png'",
       "rsrc-icon-png: cannot write /nonexistent/\\x1b[2J.png: No such file or directory\n"},
      {compiler + " '/nonexistent/\x1b[2J\xef\xbb\xbf.rdef' " + folder + "/never-written.rsrc",
       "rsrc-compile: cannot read /nonexistent/\\x1b[2J\\xef\\xbb\\xbf.rdef: No such file or "
       "directory\n"},
      {compiler + " " + c1Definition + " " + folder + "/never-written.rsrc",
       "rsrc-compile: " + c1Definition + ":1:19: unknown contents '\\xc2\\x9b2J'\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.command);
    const ToolRun run = RunTool(c.command);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err, c.message);
  }
  std::remove(c1Definition.c_str());
  EXPECT_FALSE(std::ifstream(png).good());
}

// Output that cannot be written is reported with its reason and status 1.
TEST(ResourceToolTest, ReportsAStandardOutputThatCannotBeWritten) {
  // A write to /dev/full fails as if the disk were full, although opening it succeeds. Standard
  // error is not redirected, so the message can still be read. The list command takes only the
  // file, and the other two also need a type and an id.
  for (const std::string command : {" list ", " hex ", " dump "}) {
    const std::string arguments = command == " list " ? "" : " MIMS 1";
    SCOPED_TRACE(command);
    const ToolRun run = RunTool(kTool + command + kSample + arguments + " >/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "rsrc: cannot write the standard output: No space left on device\n");
  }
}

// The dependency file lists every name as make and Ninja read it back: a
// space, '#' and '$' escaped, other backslashes as they are.
TEST(ResourceCompilerTest, DepfileEscapesNamesAsMakeReadsThem) {
  // The folder's own name has two spaces, so the output and the definition need escaping in the
  // rule as well as the files.
  const std::string folder =
      std::string(RESOURCES_TEST_OUTPUT) + "/depfile names " + std::to_string(getpid());
  mkdir(folder.c_str(), 0755);
  const std::string names[] = {"a b", "c#d", "e$f", "g\\h", "i\\ j", "k\\\\#l"};
  std::string definition = "resource 'ABCD' 1";
  for (const std::string &name : names) {
    std::ofstream(folder + "/" + name) << name;
    definition += " file \"";
    // Doubles each backslash, since one alone would start an escape in the definition's string:
    // the name g\h is written as g\\h. The other characters go in unchanged.
    for (char c : name) definition += c == '\\' ? std::string("\\\\") : std::string(1, c);
    definition += "\"";
  }
  std::ofstream(folder + "/names.rdef") << definition << "\n";
  const ToolRun run = RunTool(std::string(RSRC_COMPILER) + " '" + folder + "/names.rdef' '" +
                              folder + "/names.rsrc' --depfile '" + folder + "/names.d'");
  ASSERT_EQ(run.status, 0) << run.err;
  std::string rule;
  // With a zero byte as the end mark, this reads the whole file and not one line, so the final
  // line end, and anything after the rule, is compared too.
  std::getline(std::ifstream(folder + "/names.d"), rule, '\0');
  std::string escapedFolder = folder;
  // Moves on by 2 after each insertion, past the new backslash and the space behind it. A smaller
  // step would find the same space again and never end.
  for (size_t at = 0; (at = escapedFolder.find(' ', at)) != std::string::npos; at += 2) {
    escapedFolder.insert(at, "\\");
  }
  const std::string in = escapedFolder + "/";
  EXPECT_EQ(rule, in + "names.rsrc: " + in + "names.rdef " + in + "a\\ b " + in + "c\\#d " + in +
                      "e$$f " + in + "g\\h " + in + "i\\\\\\ j " + in + "k\\\\\\#l\n");
  std::system(("rm -rf '" + folder + "'").c_str());
}

// A name with a line break cannot be listed in the dependency file: it is
// refused, and nothing is written.
TEST(ResourceCompilerTest, RefusesNamesTheDepfileCannotList) {
  // The first case has the line break in the definition's name, the second at the end of the
  // output's name. The quotes around them let the shell pass the break on as part of the argument.
  // In the message it appears as \n, so the error still fits on one line.
  const std::string folder = RESOURCES_TEST_OUTPUT;
  const std::string definition = folder + "/line\nbreak.rdef";
  const std::string output = folder + "/unlisted.rsrc", depfile = folder + "/unlisted.d";
  std::ofstream(definition) << "resource 'ABCD' 1 int8 0\n";
  struct Case {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"'" + definition + "' " + output + " --depfile " + depfile,
       "rsrc-compile: " + folder +
           "/line\\nbreak.rdef has a line break, which a dependency "
           "file cannot list\n"},
      {std::string(RESOURCES_TEST_DATA) + "/sample.rdef '" + output + "\n' --depfile " + depfile,
       "rsrc-compile: " + output + "\\n has a line break, which a dependency file cannot list\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun run = RunTool(std::string(RSRC_COMPILER) + " " + c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.message);
    // Neither file may exist: an output without its dependency file would look finished to the
    // build.
    EXPECT_FALSE(std::ifstream(output).good());
    EXPECT_FALSE(std::ifstream(depfile).good());
  }
  // Without a dependency file, the same definition compiles.
  const ToolRun run = RunTool(std::string(RSRC_COMPILER) + " '" + definition + "' " + output);
  // Shows that the name is refused for the dependency file's sake alone, and not because such a
  // file cannot be read.
  EXPECT_EQ(run.status, 0) << run.err;
  std::remove(definition.c_str());
  std::remove(output.c_str());
}

}  // namespace
