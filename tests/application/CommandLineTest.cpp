// Main's command line: the arguments read as a table, and the real program
// run without any display to draw a pairs file's picture: exit status 0 and
// the file, or 1 and one line on standard error, no file left behind.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "application/CommandLine.h"
#include "tests/application/PairsTestSupport.h"
#include "tests/display/ChildProcess.h"

namespace {

using pairs_test::ReadFile;
using pairs_test::TemporaryFolder;

// Each row is a complete argument list with the result the parser must give. Parsing is called
// directly, so no process starts and none of the named files has to exist.
TEST(CommandLineTest, ArgumentsReadAsTheUsageSays) {
  using Mode = CommandLine::Mode;
  // The rows pin some less obvious rules: after "--" a name may begin with a dash, --help drops
  // the "x" that follows it, the option and the pairs file may come in either order, and "t.PDF"
  // is accepted with its capitals kept.
  const struct {
    std::vector<const char *> args;
    Mode mode;
    // For a kFault row only the fault text counts, and it is a fragment of the message; the empty
    // file and picture there are never compared.
    const char *file, *picture, *fault;
  } kCases[] = {
      {{}, Mode::kWindow, "", "", ""},
      {{"trees.avlpairs"}, Mode::kWindow, "trees.avlpairs", "", ""},
      {{"--", "-odd name"}, Mode::kWindow, "-odd name", "", ""},
      {{"--help", "x"}, Mode::kHelp, "", "", ""},
      {{"--export-picture", "t.svg", "f"}, Mode::kExportPicture, "f", "t.svg", ""},
      {{"f", "--export-picture", "t.PDF"}, Mode::kExportPicture, "f", "t.PDF", ""},
      {{"--export-picture", "t.png", "--tidy", "f"}, Mode::kFault, "", "", "not available"},
      {{"--tidy", "f"}, Mode::kFault, "", "", "belongs to --export-picture"},
      {{"--export-picture", "t.gif", "f"}, Mode::kFault, "", "", ".png, .svg or .pdf"},
      {{"--export-picture", "t.png"}, Mode::kFault, "", "", "needs a pairs file"},
      {{"--export-picture"}, Mode::kFault, "", "", "needs the picture's file name"},
      {{"a", "b"}, Mode::kFault, "", "", "only one pairs file"},
      {{"--frobnicate"}, Mode::kFault, "", "", "unknown option --frobnicate"},
  };
  for (const auto &Each : kCases) {
    // The program's name takes argv[0], as in main(). No null pointer follows the last argument,
    // so the parser has to stop at the count it is given.
    std::vector<const char *> argv = {"Main"};
    argv.insert(argv.end(), Each.args.begin(), Each.args.end());
    const CommandLine Line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // The first row has no arguments, so Args[0] may not be read for it.
    SCOPED_TRACE(Each.args.empty() ? "(none)" : Each.args[0]);
    EXPECT_EQ(Line.mode, Each.mode);
    if (Each.mode == Mode::kFault) {
      EXPECT_NE(Line.fault.find(Each.fault), std::string::npos) << Line.fault;
    } else {
      EXPECT_EQ(Line.pairsFile, Each.file);
      EXPECT_EQ(Line.picturePath, Each.picture);
    }
  }
}

// Runs the built program as a child process. The environment is changed in the test process before
// the start, for the child to inherit.
class MainCommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");  // no screen: the picture needs none
    unsetenv("WAYLAND_DISPLAY");
    // A sanitizer build's leak checker lists the suppressions it used at
    // exit; standard error is to hold the program's own lines alone.
    const char *lsan = getenv("LSAN_OPTIONS");
    // Copied before setenv(), which may invalidate the pointer getenv() returned. Existing options
    // are kept: "a=1" becomes "a=1:print_suppressions=0".
    const std::string options = std::string(lsan != nullptr ? lsan : "");
    setenv("LSAN_OPTIONS",
           (options + (options.empty() ? "" : ":") + "print_suppressions=0").c_str(), 1);
    fPairs = fFolder.Path() + "/tree.avlpairs";
    std::string text = "AVLDupTree pairs 1 key B_STRING_TYPE value B_DOUBLE_TYPE\n";
    // Forty pairs with keys outside ASCII and values from 0.000000 to 19.500000, so a picture
    // needs text shaping as well as boxes.
    for (int i = 0; i < 40; i++)
      text += "مفتاح " + std::to_string(i) + "\t" + std::to_string(i * 0.5) + "\n";
    pairs_test::WriteFile(fPairs, text);
  }
  // Runs Main with the arguments; its exit status, its output in *Output.
  int Run(const std::vector<std::string> &Args, std::string *Output) {
    std::vector<std::string> argv = {MAIN_PROGRAM};
    argv.insert(argv.end(), Args.begin(), Args.end());
    // The log lies in the test's own folder, so it counts among the files there.
    const std::string log = fFolder.Path() + "/main.log";
    display_test::ChildProcess Main;
    // An ASSERT_ macro returns without a value and would not compile in a function that returns
    // int.
    EXPECT_TRUE(Main.StartCommand(argv, log));
    const int status = Main.WaitForExit();
    *Output = ReadFile(log);
    return status;
  }
  // Made anew for each test, so files from one test cannot affect another's count.
  TemporaryFolder fFolder;
  std::string fPairs;
};

TEST_F(MainCommandLineTest, HelpListsTheCommandLine) {
  std::string output;
  EXPECT_EQ(Run({"--help"}, &output), 0);
  for (const char *part : {"Main [FILE]", "--export-picture OUT", "--tidy", "--help"}) {
    EXPECT_NE(output.find(part), std::string::npos) << part;
  }
}

TEST_F(MainCommandLineTest, ThePictureIsDrawnWithoutADisplayInEachFormat) {
  const struct {
    const char *name;
    std::string start;  // the file's first bytes
  } kFormats[] = {{"tree.png", "\x89PNG"}, {"tree.svg", "<?xml"}, {"tree.pdf", "%PDF-"}};
  for (const auto &Format : kFormats) {
    SCOPED_TRACE(Format.name);
    const std::string picture = fFolder.Path() + "/" + Format.name;
    std::string output;
    EXPECT_EQ(Run({"--export-picture", picture, fPairs}, &output), 0);
    EXPECT_EQ(output, "");
    // rfind() with position 0 can match only at the very start, so this tests the prefix without
    // searching the whole picture.
    EXPECT_EQ(ReadFile(picture).rfind(Format.start, 0), 0u);
  }
}

TEST_F(MainCommandLineTest, AFaultIsOneLineOnStandardErrorAndStatusOne) {
  const std::string bad = fFolder.Path() + "/bad.avlpairs";
  pairs_test::WriteFile(bad,
                        "AVLDupTree pairs 1 key B_INT32_TYPE value B_INT32_TYPE\n1\t2\n3\tx\n");
  const std::string picture = fFolder.Path() + "/out.png";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } kCases[] = {
      {{"--export-picture", picture, fFolder.Path() + "/none"}, "none: there is no such file"},
      {{"--export-picture", picture, bad}, "bad.avlpairs: line 3, column 3: expected a 32-bit"},
      {{"--export-picture", picture, fFolder.Path()}, "it is a folder"},
      {{"--export-picture", picture, "--tidy", fPairs}, "tidy layout is not available"},
      {{"--export-picture", fFolder.Path() + "/out.jpg", fPairs}, ".png, .svg or .pdf"},
      {{"--export-picture", fFolder.Path() + "/no/such/out.png", fPairs}, "out.png: "},
      {{"--bogus"}, "unknown option"},
  };
  for (const auto &Each : kCases) {
    SCOPED_TRACE(Each.message);
    std::string output;
    EXPECT_EQ(Run(Each.args, &output), 1);
    // Exactly one newline means that neither a second message nor a usage text follows the fault.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(output.rfind("Main: ", 0), 0u) << output;
    EXPECT_NE(output.find(Each.message), std::string::npos) << output;
    // The log exists by now because Run() has written it; an out.png or out.jpg left in the folder
    // would make four.
    EXPECT_EQ(fFolder.Names().size(), 3u) << "a picture was left behind";  // tree, bad, log
  }
}

}  // namespace
