// The one rule by which the tools show text that came from outside: what is
// escaped, what is shown as it is, and how tokens are cut for messages.
#include "platform/resources/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using resources::Excerpt;
using resources::PrintableText;
using resources::Quoting;
using namespace std::string_literals;

struct ShownCase {
  std::string bytes;
  std::string bare;    // as a message shows it
  std::string quoted;  // as a name between double quotes shows it
};

class PrintableTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(PrintableTextTest, EscapesWhatATerminalWouldActOn) {
  EXPECT_EQ(PrintableText(GetParam().bytes), GetParam().bare);
  EXPECT_EQ(PrintableText(GetParam().bytes, Quoting::kDoubleQuoted), GetParam().quoted);
  // A message may pass through the rule again on its way out unchanged.
  EXPECT_EQ(PrintableText(GetParam().bare), GetParam().bare);
}

INSTANTIATE_TEST_SUITE_P(
    Shown, PrintableTextTest,
    ::testing::Values(
        // Printable text, UTF-8 included, as it is; a joiner and a
        // variation selector, which emoji need, too.
        ShownCase{"plain ascii ~", "plain ascii ~", "plain ascii ~"},
        ShownCase{"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8c\xb3\xe2\x80\x8d\xef\xb8\x8f",
                  "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8c\xb3\xe2\x80\x8d\xef\xb8\x8f",
                  "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x8c\xb3\xe2\x80\x8d\xef\xb8\x8f"},
        ShownCase{"a\\b\"c", "a\\b\"c", "a\\\\b\\\"c"},
        // C0 and DEL.
        ShownCase{"\n\t\r\0\x1b[2J\x7f"s, "\\n\\t\\x0d\\x00\\x1b[2J\\x7f",
                  "\\n\\t\\x0d\\x00\\x1b[2J\\x7f"},
        // C1 (U+0080 to U+009F) as UTF-8 and a lone CSI byte; U+00A0 is shown.
        ShownCase{"\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\xc2\\x80\\xc2\\x9b\\xc2\\x9f\xc2\xa0",
                  "\\xc2\\x80\\xc2\\x9b\\xc2\\x9f\xc2\xa0"},
        ShownCase{"\x9b"
                  "31m",
                  "\\x9b31m", "\\x9b31m"},
        // Not UTF-8: each bad byte, and only the bad ones.
        ShownCase{"\xff\xc0\xaf\xed\xa0\x80\xe6\x97\xc3\xa9",
                  "\\xff\\xc0\\xaf\\xed\\xa0\\x80\\xe6\\x97\xc3\xa9",
                  "\\xff\\xc0\\xaf\\xed\\xa0\\x80\\xe6\\x97\xc3\xa9"},
        // The bidirectional controls, each byte; their neighbours are shown.
        ShownCase{"\xd8\x9c|\xe2\x80\x8e|\xe2\x80\x8f",
                  "\\xd8\\x9c|\\xe2\\x80\\x8e|\\xe2\\x80\\x8f",
                  "\\xd8\\x9c|\\xe2\\x80\\x8e|\\xe2\\x80\\x8f"},
        ShownCase{
            "\xe2\x80\xaa|\xe2\x80\xab|\xe2\x80\xac|\xe2\x80\xad|\xe2\x80\xae",
            "\\xe2\\x80\\xaa|\\xe2\\x80\\xab|\\xe2\\x80\\xac|\\xe2\\x80\\xad|\\xe2\\x80\\xae",
            "\\xe2\\x80\\xaa|\\xe2\\x80\\xab|\\xe2\\x80\\xac|\\xe2\\x80\\xad|\\xe2\\x80\\xae"},
        ShownCase{"\xe2\x81\xa6|\xe2\x81\xa7|\xe2\x81\xa8|\xe2\x81\xa9",
                  "\\xe2\\x81\\xa6|\\xe2\\x81\\xa7|\\xe2\\x81\\xa8|\\xe2\\x81\\xa9",
                  "\\xe2\\x81\\xa6|\\xe2\\x81\\xa7|\\xe2\\x81\\xa8|\\xe2\\x81\\xa9"},
        ShownCase{"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
                  "\\xe2\\x80\\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
                  "\\xe2\\x80\\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        // Line and paragraph separators, and a byte-order mark.
        ShownCase{"a\xe2\x80\xa8"
                  "b\xef\xbb\xbf"
                  "c",
                  "a\\xe2\\x80\\xa8b\\xef\\xbb\\xbfc", "a\\xe2\\x80\\xa8b\\xef\\xbb\\xbfc"}));

struct ExcerptCase {
  std::string text;
  std::string excerpt;
};

class ExcerptTest : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(ExcerptTest, KeepsSixtyCharactersWhole) {
  EXPECT_EQ(Excerpt(GetParam().text), GetParam().excerpt);
}

std::string Repeat(const std::string &piece, size_t times) {
  std::string repeated;
  for (size_t time = 0; time < times; ++time) repeated += piece;
  return repeated;
}

const std::string kEllipsis = "\xe2\x80\xa6";

INSTANTIATE_TEST_SUITE_P(
    Excerpts, ExcerptTest,
    ::testing::Values(ExcerptCase{"", ""}, ExcerptCase{Repeat("a", 60), Repeat("a", 60)},
                      ExcerptCase{Repeat("a", 61), Repeat("a", 60) + kEllipsis},
                      ExcerptCase{Repeat("\xf0\x9f\x8c\xb3", 60), Repeat("\xf0\x9f\x8c\xb3", 60)},
                      ExcerptCase{Repeat("a", 59) + "\xf0\x9f\x8c\xb3" + "b",
                                  Repeat("a", 59) + "\xf0\x9f\x8c\xb3" + kEllipsis},
                      // A byte that is not UTF-8 counts as one character.
                      ExcerptCase{Repeat("\x80", 1000), Repeat("\x80", 60) + kEllipsis},
                      ExcerptCase{Repeat("a", 59) + "\xe6\x97" + "bc",
                                  Repeat("a", 59) + "\xe6" + kEllipsis}));

}  // namespace
