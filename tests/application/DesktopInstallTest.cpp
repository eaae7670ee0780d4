// Main installed for the desktop with cmake --install into a fresh prefix:
// the program in bin/, a valid desktop entry that starts it, opens pairs
// files and names the class its window really has, the pairs files' MIME
// type, which the shared MIME database takes, and the icons in the hicolor
// theme, which are the program's own icon resources.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/resources/ResourcesKit.h"
#include "tests/application/MainOnScreen.h"
#include "tests/display/ChildProcess.h"
#include "tests/display/Screenshot.h"
#include "tests/display/ShellCommand.h"
#include "tests/display/XvfbServer.h"
#include "tests/resources/PngPixels.h"
#include "tests/resources/SampleResources.h"

namespace {

using display_test::RunCommand;

constexpr const char *kDesktopId = "torvelin.AVLTest";

// Quotes a path for the shell.
std::string Quoted(const std::string &text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The keys of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> ReadDesktopEntry(const std::string &path) {
  std::map<std::string, std::string> keys;
  std::ifstream in(path);
  std::string line, group;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      group = line;
    } else if (group == "[Desktop Entry]" && line.find('=') != std::string::npos) {
      keys[line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    }
  }
  return keys;
}

class DesktopInstallTest : public ::testing::Test {
 protected:
  // Installs the build into a new prefix. Its name has a space, which the
  // desktop entry must quote, and a %, which it must double.
  void SetUp() override {
    std::string pattern = std::string(DESKTOP_TEST_OUTPUT) + "/install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    prefix_ = root_ + "/my prefix 100%";
    const display_test::CommandResult install =
        RunCommand(Quoted(CMAKE_COMMAND) + " --install " + Quoted(BUILD_FOLDER) + " --prefix " +
                   Quoted(prefix_) + " 2>&1");
    ASSERT_EQ(install.exitStatus, 0) << install.output;
  }

  void TearDown() override {
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  std::string Installed(const std::string &relative) const { return prefix_ + "/" + relative; }
  std::string DesktopEntryPath() const {
    return Installed(std::string("share/applications/") + kDesktopId + ".desktop");
  }

  std::string root_, prefix_;
};

TEST_F(DesktopInstallTest, PutsTheProgramWithAllItsResourcesInBin) {
  const std::string program = Installed("bin/Main");
  struct stat info {};
  ASSERT_EQ(stat(program.c_str(), &info), 0) << program;
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(access(program.c_str(), X_OK), 0);

  BResources installed(program.c_str()), built(MAIN_PROGRAM);
  ASSERT_EQ(installed.InitCheck(), B_OK) << installed.ErrorText();
  ASSERT_EQ(built.InitCheck(), B_OK) << built.ErrorText();
  ASSERT_EQ(installed.CountResources(), built.CountResources());
  for (int32 index = 0; index < built.CountResources(); ++index) {
    type_code type = 0;
    int32 id = 0;
    size_t size = 0, installedSize = 0;
    ASSERT_TRUE(built.GetResourceInfo(index, &type, &id, nullptr, &size));
    SCOPED_TRACE(resources::TypeCodeText(type) + " " + std::to_string(id));
    const auto *bytes = static_cast<const uint8_t *>(built.LoadResource(type, id, nullptr));
    const auto *installedBytes =
        static_cast<const uint8_t *>(installed.LoadResource(type, id, &installedSize));
    ASSERT_NE(installedBytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(installedBytes, installedBytes + installedSize),
              std::vector<uint8_t>(bytes, bytes + size));
  }
}

TEST_F(DesktopInstallTest, DesktopEntryIsValidAndStartsTheInstalledProgram) {
  std::map<std::string, std::string> entry = ReadDesktopEntry(DesktopEntryPath());
  ASSERT_FALSE(entry.empty()) << "no desktop entry at " << DesktopEntryPath();
  EXPECT_EQ(entry["Type"], "Application");
  EXPECT_EQ(entry["Name"], "AVL Duplicates Tree Demo");
  // The full path, quoted because of the space, the % doubled; then the
  // file to open.
  EXPECT_EQ(entry["Exec"], "\"" + root_ + "/my prefix 100%%/bin/Main\" %f");
  EXPECT_EQ(entry["MimeType"], "application/x-avldup-pairs;");
  EXPECT_EQ(entry["Icon"], kDesktopId);
  EXPECT_EQ(entry["Terminal"], "false");

  ASSERT_TRUE(display_test::ProgramOnPath("desktop-file-validate"))
      << "desktop-file-validate is missing: run scripts/install-deps.sh";
  const display_test::CommandResult check =
      RunCommand("desktop-file-validate " + Quoted(DesktopEntryPath()) + " 2>&1");
  EXPECT_EQ(check.exitStatus, 0) << check.output;
  EXPECT_EQ(check.output, "");  // not even a hint
}

// The type's XML builds into a MIME database that knows pairs files by
// their name and by their first line.
TEST_F(DesktopInstallTest, ThePairsFileTypeGoesIntoTheSharedMimeDatabase) {
  const std::string packages = Installed("share/mime/packages/") + kDesktopId + ".xml";
  ASSERT_TRUE(std::filesystem::exists(packages)) << packages;
  ASSERT_TRUE(display_test::ProgramOnPath("update-mime-database"))
      << "update-mime-database is missing: run scripts/install-deps.sh";
  const display_test::CommandResult update =
      RunCommand("XDG_DATA_DIRS=" + Quoted(Installed("share")) + " update-mime-database " +
                 Quoted(Installed("share/mime")) + " 2>&1");
  ASSERT_EQ(update.exitStatus, 0) << update.output;
  EXPECT_EQ(update.output, "");
  std::ifstream globs(Installed("share/mime/globs2"));
  std::string text((std::istreambuf_iterator<char>(globs)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("application/x-avldup-pairs:*.avlpairs"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(Installed("share/mime/application/x-avldup-pairs.xml")));
  std::ifstream magic(Installed("share/mime/magic"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(magic)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("AVLDupTree pairs "), std::string::npos);
}

TEST_F(DesktopInstallTest, ThemeIconsAreTheProgramsIconResources) {
  BResources program(Installed("bin/Main").c_str());
  ASSERT_EQ(program.InitCheck(), B_OK) << program.ErrorText();
  struct Icon {
    int side;
    const char *type;
  } const icons[] = {{16, "MICN"}, {32, "ICON"}};
  for (const Icon &icon : icons) {
    const std::string size = std::to_string(icon.side) + "x" + std::to_string(icon.side);
    SCOPED_TRACE(size);
    size_t length = 0;
    const auto *indexes = static_cast<const uint8_t *>(
        program.LoadResource(resources_test::Code(icon.type), 101, &length));
    ASSERT_NE(indexes, nullptr);
    ASSERT_EQ(length, static_cast<size_t>(icon.side * icon.side));
    std::vector<uint32_t> expected(length);
    resources::ConvertIndexedIcon(indexes, icon.side, icon.side, expected.data());

    resources_test::PngPixels png;
    ASSERT_TRUE(resources_test::ReadPng(
        Installed("share/icons/hicolor/" + size + "/apps/" + kDesktopId + ".png"), &png));
    EXPECT_EQ(png.width, icon.side);
    EXPECT_EQ(png.height, icon.side);
    EXPECT_EQ(png.argb, expected);
  }
}

// Window managers put the program's windows under its launcher by comparing
// their class with StartupWMClass: the installed program's window must
// carry exactly that class.
TEST_F(DesktopInstallTest, StartupWMClassIsTheClassOfTheProgramsWindow) {
  const std::string windowClass = ReadDesktopEntry(DesktopEntryPath())["StartupWMClass"];
  ASSERT_FALSE(windowClass.empty());

  if (!display_test::XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  display_test::XvfbServer server;
  std::string error;
  ASSERT_TRUE(server.StartAsTheDisplay(&error)) << error;

  display_test::ChildProcess program;
  const std::string log = root_ + "/Main.log";
  ASSERT_TRUE(program.Start(Installed("bin/Main"), log));
  std::string window;
  ASSERT_TRUE(display_test::WaitUntil([&] {
    const display_test::CommandResult found = RunCommand(
        "xdotool search --onlyvisible --pid " + std::to_string(program.Pid()) + " 2>/dev/null");
    window = found.output.substr(0, found.output.find('\n'));
    return found.exitStatus == 0 && !window.empty();
  })) << "the program shows no window";

  // WM_CLASS(STRING) = "instance", "class"
  const display_test::CommandResult property = RunCommand("xprop -id " + window + " WM_CLASS");
  ASSERT_EQ(property.exitStatus, 0);
  const std::string both = "\"" + windowClass + "\", \"" + windowClass + "\"";
  EXPECT_EQ(property.output, "WM_CLASS(STRING) = " + both + "\n");

  // Closed once its contents are built: closing it before makes building
  // them fail, with an alert that waits for an answer.
  display_test::Screenshot shot;
  main_on_screen::Area area;
  ASSERT_TRUE(display_test::WaitUntil([&] {
    return main_on_screen::ReadWindowArea(window, &area) &&
           shot.Take(root_ + "/screen.png", display_test::XvfbServer::kScreenWidth,
                     display_test::XvfbServer::kScreenHeight) &&
           main_on_screen::ContentsShown(shot, area);
  })) << "the window's contents do not appear";
  ASSERT_EQ(RunCommand(std::string(CLOSE_WINDOW_PROGRAM) + " " + window).exitStatus, 0);
  EXPECT_EQ(program.WaitForExit(), 0) << RunCommand("cat " + Quoted(log)).output;
}

}  // namespace
