// The text definition of resources: what each kind of contents becomes, and
// the one-line errors for what is wrong.
#include "platform/resources/ResourceDefinition.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/resources/SampleResources.h"

namespace {

using resources::DefinitionSource;
using resources::ResourceEntry;
using resources_test::Bytes;
using namespace std::string_literals;

// Repeats a piece of any length, which std::string(count, char) cannot do for a character of
// several bytes. Repeat("\xc3\xa9", 100) gives 100 characters in 200 bytes, so a test can tell a
// limit counted in characters from one counted in bytes. A count of zero gives an empty string.
std::string Repeat(const std::string &piece, int times) {
  std::string repeated;
  for (int time = 0; time < times; ++time) repeated += piece;
  return repeated;
}

// Parses text under the fixed name "test.rdef", which is why the expected messages begin with that
// name. The last of the three settings is the folder where a relative file name is looked up:
// "no-such-file" is reported as a path inside RESOURCES_TEST_DATA. The text is a std::string, so
// zero bytes inside it reach the parser.
bool Parse(const std::string &text, std::vector<ResourceEntry> *entries, std::string *error) {
  // The parser also hands back a list of files. These tests have no use for it, so it is dropped
  // on return.
  std::vector<std::string> files;
  return resources::ParseResourceDefinition({text, "test.rdef", RESOURCES_TEST_DATA}, entries,
                                            &files, error);
}

// One piece of definition text and the bytes it must become. The text is a C string and would end
// at a real zero byte, so a zero is written as the escape \\x00, which the parser itself turns
// into a byte.
struct ContentCase {
  const char *contents;
  std::vector<uint8_t> bytes;
};

// Holds no state of its own: it ties ContentCase to the test below, which then runs once per case.
class DefinitionContentTest : public ::testing::TestWithParam<ContentCase> {};

// Puts a fixed type, id and name in front of the case's contents, so the contents are the part
// that varies. They may be several items in a row, whose bytes follow one another in a single
// entry: "int8 127 int8 -128 uint8 255" gives 7f 80 ff.
TEST_P(DefinitionContentTest, GivesTheBytes) {
  std::vector<ResourceEntry> entries;
  std::string error;
  ASSERT_TRUE(
      Parse(std::string("resource 'TEST' 5 \"name\" ") + GetParam().contents, &entries, &error))
      << error;
  // Stops the test here if the count is wrong, because the next line reads entries[0].
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].data, GetParam().bytes);
}

// Numbers are stored lowest byte first: uint16 0xABCD becomes cd ab. Adjoining hex strings are
// joined and blanks are dropped, even between the two digits of a byte, so " 1 0 " is 10. In the
// pixels case the legend maps a to 01, b to ff and the space to 7f, which makes the row "a b" 01
// 7f ff. The last case gives its length, 17, because the bytes contain a zero that would otherwise
// end the string.
INSTANTIATE_TEST_SUITE_P(
    Contents, DefinitionContentTest,
    ::testing::Values(ContentCase{"int8 127 int8 -128 uint8 255", {0x7f, 0x80, 0xff}},
                      ContentCase{"int16 -32768 uint16 0xABCD", {0x00, 0x80, 0xcd, 0xab}},
                      ContentCase{"int32 -2147483648", {0x00, 0x00, 0x00, 0x80}},
                      ContentCase{"uint32 0x01020304", {0x04, 0x03, 0x02, 0x01}},
                      ContentCase{"int64 -9223372036854775808", {0, 0, 0, 0, 0, 0, 0, 0x80}},
                      ContentCase{"uint64 18446744073709551615", std::vector<uint8_t>(8, 0xff)},
                      ContentCase{"int32 010", {10, 0, 0, 0}},  // decimal, not octal
                      ContentCase{"uint32 0x000000000000000000000000ff", {0xff, 0, 0, 0}},
                      ContentCase{"uint8 -0 int16 -0x0", {0, 0, 0}},  // -0 is 0, for any kind
                      ContentCase{"string \"ab\"", {'a', 'b', 0}}, ContentCase{"string \"\"", {0}},
                      ContentCase{"text \"a\\tb\\x00\\\\\"", {'a', '\t', 'b', 0, '\\'}},
                      ContentCase{"hex \"0aFF\" \" 1 0 \"", {0x0a, 0xff, 0x10}},
                      ContentCase{"text \"x\" # a comment \"y\"\n int8 1", {'x', 1}},
                      ContentCase{"pixels 3 1 \"a=01 b=ff  =7f\" \"a b\"", {0x01, 0x7f, 0xff}},
                      ContentCase{"file \"sample-file.txt\"",
                                  Bytes(std::string("bytes\0from\377a file", 17))}));

// The short text has 63 characters, the most it may have: an error case below refuses 64. With
// texts this long, a missing terminating zero or a field one byte too small would change the
// record.
TEST(DefinitionTest, VersionRecordIsFixedSize) {
  std::vector<ResourceEntry> entries;
  std::string error;
  const std::string longText(255, 'L');
  ASSERT_TRUE(Parse(
      "resource 'APPV' 1 version 1 2 3 5 4 \"" + std::string(63, 's') + "\" \"" + longText + "\"",
      &entries, &error))
      << error;
  EXPECT_EQ(entries[0].data,
            resources_test::VersionRecord(1, 2, 3, 5, 4, std::string(63, 's'), longText));
  // Checks the size against a plain number too, so a mistake shared by the parser and the
  // VersionRecord helper would still show. Five four-byte numbers, 64 bytes and 256 bytes add up
  // to 340.
  EXPECT_EQ(entries[0].data.size(), 340u);
}

// BBBB is written before AAAA on purpose: a parser that sorted its entries by type would fail
// here. The ids cover a negative number and the largest one accepted, 2147483647. The first
// resource has no name, which must come back as an empty string and not as an error.
TEST(DefinitionTest, EntriesKeepTheirOrderNamesAndIds) {
  std::vector<ResourceEntry> entries;
  std::string error;
  ASSERT_TRUE(
      Parse("resource 'BBBB' -7 int8 1\n"
            "resource 'AAAA' 2147483647 \"second\" int8 2\n",
            &entries, &error))
      << error;
  ASSERT_EQ(entries.size(), 2u);
  // Turns the code back into its four characters, so the test does not depend on how they are
  // packed into a number.
  EXPECT_EQ(resources::TypeCodeText(entries[0].type), "BBBB");
  EXPECT_EQ(entries[0].id, -7);
  EXPECT_EQ(entries[0].name, "");
  EXPECT_EQ(entries[1].id, 2147483647);
  EXPECT_EQ(entries[1].name, "second");
}

// Both members are std::string, not C strings, because some cases contain zero bytes (written with
// the s suffix) and others are built at run time with a million characters.
struct ErrorCase {
  std::string text;
  std::string message;  // the whole expected error line
};

// The groups of cases below all feed the one test that follows. A new group needs its own
// INSTANTIATE_TEST_SUITE_P with a prefix not used yet.
class DefinitionErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Compares the whole message, so a change to its wording, line or column fails the test.
TEST_P(DefinitionErrorTest, IsReportedWithItsLineAndColumn) {
  std::vector<ResourceEntry> entries;
  std::string error;
  EXPECT_FALSE(Parse(GetParam().text, &entries, &error));
  EXPECT_EQ(error, GetParam().message);
  // A failed parse must leave no entries, even when earlier resources were good: in the duplicate
  // cases the first resource is valid and the second is refused.
  EXPECT_TRUE(entries.empty());
}

// Columns count from 1 and mostly give the start of the offending token: in "resource 'ABCD' 1
// int8 128" the 128 starts at column 24. A bad digit inside a hex string is reported at the
// opening quote, column 23, but a bad escape at its backslash, column 25 with the quote at 24.
// Something missing at the end is reported just past the last character. A duplicate is reported
// at the word "resource" of the second one, and a repeated name within a type is refused even when
// the ids differ.
INSTANTIATE_TEST_SUITE_P(
    Errors, DefinitionErrorTest,
    ::testing::Values(
        ErrorCase{"\nresourc 'ABCD' 1 int8 0",
                  "test.rdef:2:1: expected 'resource', found 'resourc'"},
        ErrorCase{"resource 'ABC' 1 int8 0",
                  "test.rdef:1:10: a type code is four characters between single quotes"},
        ErrorCase{"resource 1 int8 0", "test.rdef:1:10: expected a type code such as 'APPF'"},
        ErrorCase{"resource 'ABCD' x int8 0", "test.rdef:1:17: expected the resource id, a number"},
        ErrorCase{"resource 'ABCD' 2147483648 int8 0",
                  "test.rdef:1:17: 2147483648 is out of range for the resource id "
                  "(-2147483648 to 2147483647)"},
        ErrorCase{"resource 'ABCD' 1 \"name\"", "test.rdef:1:25: expected the resource's contents"},
        ErrorCase{"resource 'ABCD' 1 float 1.5", "test.rdef:1:19: unknown contents 'float'"},
        ErrorCase{"resource 'ABCD' 1 int8 128",
                  "test.rdef:1:24: 128 is out of range for the value (-128 to 127)"},
        ErrorCase{"resource 'ABCD' 1 uint8 -1",
                  "test.rdef:1:25: -1 is out of range for the value (0 to 255)"},
        ErrorCase{"resource 'ABCD' 1 int16 12abc", "test.rdef:1:25: expected the value, a number"},
        ErrorCase{"resource 'ABCD' 1\n string \"open",
                  "test.rdef:2:9: string without its closing quote"},
        ErrorCase{"resource 'ABCD' 1 text \"\\q\"", "test.rdef:1:25: unknown escape \\q"},
        ErrorCase{"resource 'ABCD' 1 text \"\\x4\"", "test.rdef:1:25: \\x takes two hex digits"},
        ErrorCase{"resource 'ABCD' 1 hex \"abc\"", "test.rdef:1:23: an odd number of hex digits"},
        ErrorCase{"resource 'ABCD' 1 hex \"zz\"", "test.rdef:1:23: 'z' is not a hex digit"},
        ErrorCase{"resource 'ABCD' 1 file \"no-such-file\"",
                  "test.rdef:1:24: cannot read " RESOURCES_TEST_DATA
                  "/no-such-file: No such file or directory"},
        ErrorCase{"resource 'ABCD' 1 file \".\"",
                  "test.rdef:1:24: cannot read " RESOURCES_TEST_DATA "/.: Is a directory"},
        ErrorCase{"resource 'ABCD' 1 file \"sample-file.txt\\0.gz\"",
                  "test.rdef:1:24: a file name holds a zero"},
        ErrorCase{"resource 'ABCD' 1 version 1 2 3 4 \"s\" \"l\"",
                  "test.rdef:1:35: expected internal, a number"},
        ErrorCase{"resource 'ABCD' 1 version 1 2 3 4 5 "
                  "\"0123456789012345678901234567890123456789012345678901234567890123\" \"l\"",
                  "test.rdef:1:37: the short version text is longer than 63 bytes"},
        ErrorCase{"resource 'ABCD' 1 pixels 2 1 \"a=00\" \"aaa\"",
                  "test.rdef:1:37: a row of 3 pixels, expected 2"},
        ErrorCase{"resource 'ABCD' 1 pixels 2 1 \"a=00\" \"ab\"",
                  "test.rdef:1:37: 'b' is not in the legend"},
        ErrorCase{"resource 'ABCD' 1 pixels 2 1 \"a=0\" \"aa\"",
                  "test.rdef:1:30: the legend is pairs such as r=23 (a character, '=', two hex "
                  "digits)"},
        ErrorCase{"resource 'ABCD' 1 pixels 2 2 \"a=00\" \"aa\"",
                  "test.rdef:1:41: expected a quoted row of pixels"},
        ErrorCase{"resource 'ABCD' 1 int8 0\nresource 'ABCD' 1 int8 1",
                  "test.rdef:2:1: a second resource ABCD 1"},
        ErrorCase{"resource 'ABCD' 1 \"n\" int8 0\nresource 'ABCD' 2 \"n\" int8 1",
                  "test.rdef:2:1: a second resource ABCD named \"n\""},
        ErrorCase{"resource 'ABCD' 1 \"a\\0b\" int8 0", "test.rdef:1:19: a name holds a zero"},
        // Quoted input stays on the error's one line: line breaks and other
        // control bytes are shown escaped.
        ErrorCase{"\"two\nlines\" resource",
                  "test.rdef:1:1: expected 'resource', found 'two\\nlines'"},
        ErrorCase{"resource 'ABCD' 1 hex \"\x01\"", "test.rdef:1:23: '\\x01' is not a hex digit"},
        ErrorCase{"resource 'ABCD' 1 hex \"\\x7f\"",
                  "test.rdef:1:23: '\\x7f' is not a hex digit"}));

// Numbers out of range say so and name the range, whatever their size.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DefinitionErrorTest,
    ::testing::Values(
        ErrorCase{"resource 'ABCD' 1 uint64 18446744073709551616",
                  "test.rdef:1:26: 18446744073709551616 is out of range for the value "
                  "(0 to 18446744073709551615)"},
        ErrorCase{"resource 'ABCD' 1 int64 -0x8000000000000001",
                  "test.rdef:1:25: -0x8000000000000001 is out of range for the value "
                  "(-9223372036854775808 to 9223372036854775807)"},
        ErrorCase{"resource 'ABCD' 99999999999999999999 int8 0",
                  "test.rdef:1:17: 99999999999999999999 is out of range for the resource id "
                  "(-2147483648 to 2147483647)"},
        ErrorCase{"resource 'ABCD' 1 pixels 0 1 \"a=00\"",
                  "test.rdef:1:26: 0 is out of range for the width (1 to 1024)"}));

// LF, CR and CR LF each end one line, in comments and strings too.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, DefinitionErrorTest,
    ::testing::Values(
        ErrorCase{"\r\rresourc", "test.rdef:3:1: expected 'resource', found 'resourc'"},
        ErrorCase{"\r\n\r\nresourc", "test.rdef:3:1: expected 'resource', found 'resourc'"},
        ErrorCase{"\n\rresourc", "test.rdef:3:1: expected 'resource', found 'resourc'"},
        ErrorCase{"# a comment\rresourc", "test.rdef:2:1: expected 'resource', found 'resourc'"},
        ErrorCase{"resource 'ABCD' 1 text \"a\r\nb\rc\"\r\nfloat",
                  "test.rdef:4:1: unknown contents 'float'"}));

// A UTF-8 byte-order mark at the start is not part of the first word.
INSTANTIATE_TEST_SUITE_P(ByteOrderMark, DefinitionErrorTest,
                         ::testing::Values(ErrorCase{
                             "\xef\xbb\xbfresourc 'ABCD' 1 int8 0",
                             "test.rdef:1:1: expected 'resource', found 'resourc'"}));

// The group above shows that the mark takes up no column; this test shows that a good definition
// still parses behind it. One mark is skipped: a second one counts as part of the first word, as a
// case in the TerminalBytes group expects.
TEST(DefinitionTest, ByteOrderMarkAtTheStartIsSkipped) {
  std::vector<ResourceEntry> entries;
  std::string error;
  ASSERT_TRUE(Parse("\xef\xbb\xbfresource 'ABCD' 1 int8 7", &entries, &error)) << error;
  ASSERT_EQ(entries.size(), 1u);
  // The braces make a vector with one element of value 7. Round brackets would make seven zero
  // bytes.
  EXPECT_EQ(entries[0].data, std::vector<uint8_t>{7});
}

// A `file` item reads only a regular file, refused before it is opened.
INSTANTIATE_TEST_SUITE_P(
    OutsideFiles, DefinitionErrorTest,
    ::testing::Values(ErrorCase{"resource 'ABCD' 1 file \"/dev/zero\"",
                                "test.rdef:1:24: cannot read /dev/zero: not a regular file"},
                      ErrorCase{"resource 'ABCD' 1 file \"/dev/null\"",
                                "test.rdef:1:24: cannot read /dev/null: not a regular file"}));

// A number is digits of its base and nothing else: no zero byte ends it
// early, and "0x" is taken once.
INSTANTIATE_TEST_SUITE_P(
    MalformedNumbers, DefinitionErrorTest,
    ::testing::Values(
        ErrorCase{"resource 'ABCD' 1 int32 12\0"
                  "99"s,
                  "test.rdef:1:25: expected the value, a number"},
        ErrorCase{"resource 'ABCD' 7\0junk int8 1"s,
                  "test.rdef:1:17: expected the resource id, a number"},
        ErrorCase{"resource 'ABCD' 1 int32 0x0x10", "test.rdef:1:25: expected the value, a number"},
        ErrorCase{"resource 'ABCD' 1 int64 -0x0X10",
                  "test.rdef:1:25: expected the value, a number"},
        ErrorCase{"resource 'ABCD' 1\n  pixels 2 0x1\0"s
                  "1",
                  "test.rdef:2:12: expected the height, a number"},
        ErrorCase{"resource 'ABCD' 1 uint8 12a", "test.rdef:1:25: expected the value, a number"},
        ErrorCase{"resource 'ABCD' 1 uint8 0x1g", "test.rdef:1:25: expected the value, a number"}));

// An error quotes at most the first 60 characters of a token, and "…" for
// the rest, whatever the token's size.
const std::string kLongWord(1 << 20, 'w');
// The three bytes at the end are the UTF-8 form of "…", so this excerpt is 61 characters long but
// 63 bytes.
const std::string kExcerpt = std::string(60, 'w') + "\xe2\x80\xa6";
// The excerpt is taken from the token as it was written: the number 1 followed by a million zeros
// is quoted as the 1 and 59 zeros, 60 characters in all. For 100 two-byte characters the cut comes
// after 60 of them, which is 120 bytes. The file name of 5000 bytes is refused for its length, and
// its message does not quote the name at all.
INSTANTIATE_TEST_SUITE_P(
    LongTokens, DefinitionErrorTest,
    ::testing::Values(
        ErrorCase{kLongWord, "test.rdef:1:1: expected 'resource', found '" + kExcerpt + "'"},
        ErrorCase{"\"" + kLongWord + "\"",
                  "test.rdef:1:1: expected 'resource', found '" + kExcerpt + "'"},
        ErrorCase{"resource 'ABCD' 1 " + kLongWord,
                  "test.rdef:1:19: unknown contents '" + kExcerpt + "'"},
        ErrorCase{"resource 'ABCD' 1 int8 1" + std::string(1 << 20, '0'),
                  "test.rdef:1:24: 1" + std::string(59, '0') +
                      "\xe2\x80\xa6 is out of range for the value (-128 to 127)"},
        ErrorCase{"resource 'ABCD' 1 \"" + kLongWord + "\" int8 0\nresource 'ABCD' 2 \"" +
                      kLongWord + "\" int8 0",
                  "test.rdef:2:1: a second resource ABCD named \"" + kExcerpt + "\""},
        // 60 characters are not cut; 61 are. Characters, not bytes.
        ErrorCase{"resource 'ABCD' 1 " + std::string(60, 'w'),
                  "test.rdef:1:19: unknown contents '" + std::string(60, 'w') + "'"},
        ErrorCase{"resource 'ABCD' 1 " + std::string(61, 'w'),
                  "test.rdef:1:19: unknown contents '" + kExcerpt + "'"},
        ErrorCase{"resource 'ABCD' 1 " + Repeat("\xc3\xa9", 100),
                  "test.rdef:1:19: unknown contents '" + Repeat("\xc3\xa9", 60) + "\xe2\x80\xa6'"},
        ErrorCase{"resource 'ABCD' 1 file \"" + std::string(5000, 'p') + "\"",
                  "test.rdef:1:24: the file name is longer than 4095 bytes"}));

// What an error quotes is shown with the bytes a terminal would act on, or
// that would make the line read as another, escaped as \xHH.
INSTANTIATE_TEST_SUITE_P(
    TerminalBytes, DefinitionErrorTest,
    ::testing::Values(
        ErrorCase{"resource 'ABCD' 1 hex \"\x9b\"", "test.rdef:1:23: '\\x9b' is not a hex digit"},
        ErrorCase{"\xc2\x9b"
                  "2J",
                  "test.rdef:1:1: expected 'resource', found '\\xc2\\x9b2J'"},
        ErrorCase{"\x1b]0;t\x07", "test.rdef:1:1: expected 'resource', found '\\x1b]0;t\\x07'"},
        ErrorCase{"bad\xff\xfe\xc3",
                  "test.rdef:1:1: expected 'resource', found 'bad\\xff\\xfe\\xc3'"},
        ErrorCase{"\xef\xbb\xbf\xef\xbb\xbfresource",
                  "test.rdef:1:1: expected 'resource', found '\\xef\\xbb\\xbfresource'"},
        ErrorCase{"resource 'ABCD' 1 \"a\xe2\x80\xae"
                  "b\" int8 0\n"
                  "resource 'ABCD' 2 \"a\xe2\x80\xae"
                  "b\" int8 0",
                  "test.rdef:2:1: a second resource ABCD named \"a\\xe2\\x80\\xaeb\""},
        ErrorCase{"x\xe2\x81\xa6y\xe2\x81\xa9",
                  "test.rdef:1:1: expected 'resource', found 'x\\xe2\\x81\\xa6y\\xe2\\x81\\xa9'"}));

// A file item's name must be one that the build's dependency file can list.
INSTANTIATE_TEST_SUITE_P(
    UnlistableFileNames, DefinitionErrorTest,
    ::testing::Values(
        ErrorCase{"resource 'ABCD' 1 file \"sample\nfile.txt\"",
                  "test.rdef:1:24: the file name has a line break, which a dependency file "
                  "cannot list"},
        ErrorCase{"resource 'ABCD' 1 file \"sample\\x0dfile.txt\"",
                  "test.rdef:1:24: the file name has a line break, which a dependency file "
                  "cannot list"},
        ErrorCase{"resource 'ABCD' 1 file \"sample-file.txt\\\\\"",
                  "test.rdef:1:24: the file name has a backslash at its end, which a "
                  "dependency file cannot list"}));

}  // namespace
