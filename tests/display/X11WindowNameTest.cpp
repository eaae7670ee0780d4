// Which titles go into WM_NAME as STRING (Latin-1) bytes, and which stay
// UTF-8 (UTF8_STRING).

#include <gtest/gtest.h>

#include <string>

#include "platform/display/sdl/X11WindowName.h"

namespace {

TEST(X11WindowNameTest, LatinOneTitlesBecomeStringBytesAndOthersDoNot) {
  // C3 A9 encodes U+00E9 and becomes the single byte E9. C2 85 encodes U+0085, which also fits one
  // byte, yet is refused as a control, while tab and newline pass. C1 81 would decode to 'A' if
  // overlong forms were accepted.
  const struct {
    const char *what;
    std::string utf8;
    bool latin1;
    std::string bytes;  // when latin1
  } kCases[] = {
      {"ASCII", "AVL Duplicates Tree Demo by Torvelin", true,
       "AVL Duplicates Tree Demo by Torvelin"},
      {"accented letters", "Caf\xC3\xA9 \xC3\xBF", true, "Caf\xE9 \xFF"},
      {"tab and newline", "a\tb\nc", true, "a\tb\nc"},
      {"a C1 control", "a\xC2\x85", false, ""},
      {"a C0 control", std::string("a\x01"), false, ""},
      {"beyond Latin-1", "\xE2\x82\xAC 5", false, ""},
      {"an emoji", "\xF0\x9F\x8C\xB3", false, ""},
      {"an overlong form", "\xC1\x81", false, ""},
      {"a cut sequence", "a\xC3", false, ""},
  };
  for (const auto &Case : kCases) {
    SCOPED_TRACE(Case.what);
    // Starts non-empty, so a conversion that appends instead of replacing fails the comparison.
    std::string bytes = "left over";
    EXPECT_EQ(display::Latin1ForX11String(Case.utf8, &bytes), Case.latin1);
    if (Case.latin1) EXPECT_EQ(bytes, Case.bytes);
  }
}

}  // namespace
