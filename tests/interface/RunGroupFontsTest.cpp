// The fonts the program installs to run (the run group of
// scripts/install-deps.sh) cover the scripts people type keys in: with a
// font configuration that holds those fonts and no other, keys in
// Devanagari, Bengali, Tamil, Thai, Chinese, Japanese and Korean are drawn
// without a box for a missing character, and Latin text stays in DejaVu
// Sans. Each configuration is tried in a process of its own
// (missing_glyphs), as the toolkit reads its fonts once per process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace interface_test {
namespace {

std::string Output(const std::string &command, int *status = nullptr) {
  std::string text;
  FILE *pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
    text.append(buffer, got);
  const int result = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return text;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool IsFontFile(const std::string &path) {
  for (const char *ending : {".ttf", ".otf", ".ttc"}) {
    const std::string end = ending;
    if (path.size() > end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
      return true;
  }
  return false;
}

// A key as the tree view draws it, and whether the run group's fonts must
// draw it whole.
struct Sample {
  const char *script;
  const char *text;
};
constexpr Sample kSamples[] = {
    {"Latin", "Key: 1023 is the key."},
    {"Devanagari", "Key: नमस्ते"},
    {"Bengali", "Key: নমস্কার"},
    {"Tamil", "Key: வணக்கம்"},
    {"Thai", "Key: สวัสดี"},
    {"Chinese", "Key: 你好世界"},
    {"Japanese", "Key: こんにちは"},
    {"Korean", "Key: 안녕하세요"},
};

class RunGroupFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int status = -1;
    Output("command -v dpkg-query >/dev/null", &status);
    if (status != 0) GTEST_SKIP() << "not a Debian system: no dpkg-query";
    fFolder = std::string(FONTS_TEST_OUTPUT) + "/run-group-fonts";
    std::filesystem::remove_all(fFolder);
    std::filesystem::create_directories(fFolder + "/cache");
  }

  // Writes a font configuration of the given font files alone (linked
  // into a folder of its own); returns its path.
  std::string Configuration(const std::string &name, const std::vector<std::string> &files) {
    const std::string fonts = fFolder + "/" + name;
    std::filesystem::create_directories(fonts);
    for (const std::string &file : files) {
      std::filesystem::create_symlink(
          file, fonts + "/" + std::filesystem::path(file).filename().string());
    }
    const std::string path = fFolder + "/" + name + ".conf";
    std::ofstream(path) << "<?xml version=\"1.0\"?><fontconfig><dir>" << fonts << "</dir><cachedir>"
                        << fFolder << "/cache</cachedir></fontconfig>\n";
    return path;
  }

  // missing_glyphs' line for each sample under the configuration.
  std::vector<std::string> Shaped(const std::string &configuration) {
    std::string command = "FONTCONFIG_FILE='" + configuration + "' '" MISSING_GLYPHS_PROGRAM "'";
    for (const Sample &sample : kSamples) command += std::string(" '") + sample.text + "'";
    return Lines(Output(command));
  }

  // The font files of the installed packages of the run group; a font
  // package of the group that is not installed is a failure.
  std::vector<std::string> RunGroupFontFiles() {
    std::vector<std::string> files;
    for (const std::string &package : Lines(Output("bash '" INSTALL_DEPS_SCRIPT "' --list run"))) {
      int status = -1;
      const std::vector<std::string> listed =
          Lines(Output("dpkg-query -L '" + package + "' 2>/dev/null", &status));
      if (package.rfind("fonts-", 0) == 0) {
        EXPECT_EQ(status, 0) << package << " of the run group is not installed";
      }
      for (const std::string &file : listed) {
        if (IsFontFile(file)) files.push_back(file);
      }
    }
    return files;
  }

  std::string fFolder;
};

TEST_F(RunGroupFontsTest, KeysInTheMajorScriptsDrawWithoutABoxAndLatinStaysInDejaVu) {
  const std::vector<std::string> files = RunGroupFontFiles();
  ASSERT_FALSE(files.empty()) << "the run group installs no font";
  const std::vector<std::string> lines = Shaped(Configuration("run", files));
  ASSERT_EQ(lines.size(), std::size(kSamples));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(kSamples[i].script);
    const size_t tab = lines[i].find('\t');
    ASSERT_NE(tab, std::string::npos) << lines[i];
    const int missing = std::atoi(lines[i].c_str());
    const std::string families = lines[i].substr(tab + 1);
    EXPECT_EQ(missing, 0) << "characters drawn as boxes, fonts: " << families;
    // "Key: " comes first and is DejaVu's, in every script.
    EXPECT_EQ(families.rfind("DejaVu Sans,", 0) == 0 || families == "DejaVu Sans", true)
        << families;
    if (i == 0) EXPECT_EQ(families, "DejaVu Sans");
  }
}

// The check sees boxes where there are some: with DejaVu alone, every
// script but Latin shows them.
TEST_F(RunGroupFontsTest, WithDejaVuAloneTheOtherScriptsShowBoxes) {
  std::vector<std::string> dejavu;
  for (const std::string &file : Lines(Output("dpkg-query -L fonts-dejavu-core 2>/dev/null"))) {
    if (IsFontFile(file)) dejavu.push_back(file);
  }
  if (dejavu.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const std::vector<std::string> lines = Shaped(Configuration("dejavu", dejavu));
  ASSERT_EQ(lines.size(), std::size(kSamples));
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(kSamples[i].script);
    const int missing = std::atoi(lines[i].c_str());
    if (i == 0) {
      EXPECT_EQ(missing, 0);
    } else {
      EXPECT_GT(missing, 0);
    }
  }
}

}  // namespace
}  // namespace interface_test
