// Pairs files: random trees of every key and value type, edge values
// included, saved and read back pair for pair; the texts of single things;
// the reader's faults with their lines and columns; the kinds of file the
// reader refuses without waiting.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "application/AVLDupTreeRecords.h"
#include "application/AVLTestGlobals.h"
#include "application/ExactThingText.h"
#include "application/PairsFile.h"
#include "application/PairsText.h"
#include "tests/application/PairsTestSupport.h"

namespace {

using pairs_test::Pairs;
using pairs_test::PairsOf;
using pairs_test::TemporaryFolder;

unsigned SeedFromEnvironment() {
  const char *Text = std::getenv("AVL_TEST_SEED");
  if (Text != nullptr && *Text != '\0')
    return static_cast<unsigned>(std::strtoul(Text, nullptr, 10));
  return std::random_device{}();
}

template <typename Number>
Number FromBits(uint64_t Bits) {
  Number Value;
  if constexpr (sizeof(Number) == 4) {
    const uint32_t Narrow = static_cast<uint32_t>(Bits);
    std::memcpy(&Value, &Narrow, 4);
  } else {
    std::memcpy(&Value, &Bits, 8);
  }
  return Value;
}

// Things of one type: the edge values first, then random ones.
class ThingSource {
 public:
  ThingSource(type_code Type, std::mt19937 *Generator) : fType(Type), fGenerator(Generator) {}

  // The index-th thing; the caller releases it.
  AVLDupThingUnion Make(size_t Index) {
    AVLDupThingUnion Thing = {};
    switch (fType) {
      case B_INT32_TYPE: {
        const int32_t Edges[] = {std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max(), 0, -1, 1};
        Thing.int32Thing =
            Index < std::size(Edges) ? Edges[Index] : static_cast<int32_t>((*fGenerator)());
        break;
      }
      case B_INT64_TYPE: {
        const int64_t Edges[] = {std::numeric_limits<int64_t>::min(),
                                 std::numeric_limits<int64_t>::max(), 0, -1};
        Thing.int64Thing =
            Index < std::size(Edges)
                ? Edges[Index]
                : static_cast<int64_t>((uint64_t((*fGenerator)()) << 32) ^ (*fGenerator)());
        break;
      }
      case B_FLOAT_TYPE:
        Thing.floatThing = Index < kFloatEdges.size() ? FromBits<float>(kFloatEdges[Index])
                                                      : FromBits<float>((*fGenerator)());
        break;
      case B_DOUBLE_TYPE:
        Thing.doubleThing =
            Index < kDoubleEdges.size()
                ? FromBits<double>(kDoubleEdges[Index])
                : FromBits<double>((uint64_t((*fGenerator)()) << 32) ^ (*fGenerator)());
        break;
      case B_STRING_TYPE: {
        const std::string Text = Index < kStringEdges.size() ? kStringEdges[Index] : RandomText();
        EXPECT_TRUE(AVLDupConvertStringToThing(Text.c_str(), &Thing, B_STRING_TYPE));
        break;
      }
    }
    return Thing;
  }

 private:
  std::string RandomText() {
    static const char *const kPieces[] = {
        "a", "Z",    "\t",      "\n",      "\r", "\\", "\\t",  "\x01", "\x7f", "é",
        "ß", "中文", "العربية", "देवनागरी", "😀",  " ",  "\xff", "\xc3", "0"};
    std::string Text;
    const size_t Count = (*fGenerator)() % 12;
    for (size_t i = 0; i < Count; i++) Text += kPieces[(*fGenerator)() % std::size(kPieces)];
    return Text;
  }

  static inline const std::vector<uint64_t> kFloatEdges = {
      0x00000000, 0x80000000, 0x7F800000, 0xFF800000, 0x7FC00000, 0xFFC00000, 0x7F800001,
      0x7FBFFFFF, 0x00000001, 0x807FFFFF, 0x7F7FFFFF, 0x00800000, 0x3DCCCCCD};
  static inline const std::vector<uint64_t> kDoubleEdges = {
      0x0000000000000000ull, 0x8000000000000000ull, 0x7FF0000000000000ull, 0xFFF0000000000000ull,
      0x7FF8000000000000ull, 0xFFF8000000000000ull, 0x7FF0000000000001ull, 0xFFF7FFFFFFFFFFFFull,
      0x0000000000000001ull, 0x800FFFFFFFFFFFFFull, 0x7FEFFFFFFFFFFFFFull, 0x0010000000000000ull,
      0x3FB999999999999Aull};
  static inline const std::vector<std::string> kStringEdges = {
      "",
      std::string(10240, 'x'),
      "tab\there",
      "new\nline",
      "back\\slash",
      "\\t not a tab",
      "crlf\r\n",
      "Ελληνικά, עברית, 日本語 and English",
      std::string(10000, 'a') + "\t\n\xce\xb1",
      "\x1b[0m",
      "\xed\xa0\x80 is a surrogate, not UTF-8",
      "trailing backslash\\"};

  type_code fType;
  std::mt19937 *fGenerator;
};

TEST(PairsFileTest, RandomTreesOfEveryTypePairReadBackPairForPair) {
  const unsigned Seed = SeedFromEnvironment();
  std::printf("AVL_TEST_SEED=%u\n", Seed);
  RecordProperty("AVL_TEST_SEED", std::to_string(Seed));
  std::mt19937 Generator(Seed);
  TemporaryFolder Folder;
  for (type_code KeyType : g_TypeCodes) {
    for (type_code ValueType : g_TypeCodes) {
      SCOPED_TRACE(testing::Message()
                   << "seed " << Seed << ", types " << std::hex << KeyType << " " << ValueType);
      AVLDupTreePointer Tree = AVLDupAllocTree(KeyType, ValueType, "saved", 1);
      ASSERT_NE(Tree, nullptr);
      ThingSource Keys(KeyType, &Generator), Values(ValueType, &Generator);
      for (size_t i = 0; i < 60; i++) {
        // Each key also with a second value: duplicate keys are kept.
        AVLDupThingUnion Key = Keys.Make(i), Value = Values.Make(i),
                         Other = Values.Make(i + Generator() % 40);
        ASSERT_TRUE(AVLDupAdd(Tree, &Key, &Value));
        ASSERT_TRUE(AVLDupAdd(Tree, &Key, &Other));
        AVLDupFreeThingArray(&Key, KeyType, 1);
        AVLDupFreeThingArray(&Value, ValueType, 1);
        AVLDupFreeThingArray(&Other, ValueType, 1);
      }
      const std::string Path = Folder.Path() + "/tree.avlpairs";
      std::string Error;
      ASSERT_TRUE(WritePairsFile(Path, Tree, &Error)) << Error;
      PairsFault Fault;
      AVLDupTreePointer Read = ReadPairsFile(Path, "read", &Fault);
      ASSERT_NE(Read, nullptr) << Fault.Text();
      EXPECT_EQ(Read->keyType, KeyType);
      EXPECT_EQ(Read->valueType, ValueType);
      const Pairs Saved = PairsOf(Tree), Back = PairsOf(Read);
      EXPECT_GT(Saved.size(), 60u);
      ASSERT_EQ(Back.size(), Saved.size());
      for (size_t i = 0; i < Saved.size(); i++) {
        ASSERT_TRUE(SameThing(&Saved[i].first, &Back[i].first, KeyType)) << "pair " << i;
        ASSERT_TRUE(SameThing(&Saved[i].second, &Back[i].second, ValueType)) << "pair " << i;
      }
      AVLDupFreeTree(Read);
      AVLDupFreeTree(Tree);
    }
  }
}

// The written text of single things, as the README documents it.
TEST(PairsFileTest, ThingsAreWrittenInTheirShortestExactText) {
  struct Case {
    type_code type;
    uint64_t bits;  // numbers
    const char *string;
    const char *text;
  };
  const Case kCases[] = {
      {B_INT32_TYPE, 0x80000000u, nullptr, "-2147483648"},
      {B_INT64_TYPE, 0x8000000000000000ull, nullptr, "-9223372036854775808"},
      {B_DOUBLE_TYPE, 0x3FB999999999999Aull, nullptr, "0.1"},
      {B_DOUBLE_TYPE, 0x8000000000000000ull, nullptr, "-0"},
      {B_DOUBLE_TYPE, 0x0000000000000001ull, nullptr, "5e-324"},
      {B_DOUBLE_TYPE, 0xFFF0000000000000ull, nullptr, "-inf"},
      {B_DOUBLE_TYPE, 0x7FF8000000000000ull, nullptr, "nan"},
      {B_DOUBLE_TYPE, 0xFFF0000000000001ull, nullptr, "-nan(0x1)"},
      {B_FLOAT_TYPE, 0x3DCCCCCD, nullptr, "0.1"},
      {B_FLOAT_TYPE, 0x7F800000, nullptr, "inf"},
      {B_FLOAT_TYPE, 0x7FC00001, nullptr, "nan(0x400001)"},
      {B_STRING_TYPE, 0, "a\tb\nc\\d\re", "a\\tb\\nc\\\\d\\re"},
      {B_STRING_TYPE, 0, "\x01\x7f\xff", "\\x01\\x7F\\xFF"},
      {B_STRING_TYPE, 0, "مرحبا 😀", "مرحبا 😀"},
      {B_STRING_TYPE, 0, "", ""},
  };
  for (const Case &Each : kCases) {
    SCOPED_TRACE(Each.text);
    AVLDupThingUnion Thing = {};
    if (Each.type == B_STRING_TYPE) {
      ASSERT_TRUE(AVLDupConvertStringToThing(Each.string, &Thing, B_STRING_TYPE));
    } else {
      std::memcpy(&Thing, &Each.bits,
                  Each.type == B_INT32_TYPE || Each.type == B_FLOAT_TYPE ? 4 : 8);
    }
    std::string Text;
    ASSERT_TRUE(pairs_text::AppendThingText(&Thing, Each.type, &Text));
    EXPECT_EQ(Text, Each.text);
    AVLDupThingUnion Back;
    pairs_text::Fault Fault;
    ASSERT_TRUE(pairs_text::ReadThingText(Text, Each.type, &Back, &Fault)) << Fault.message;
    EXPECT_TRUE(SameThing(&Thing, &Back, Each.type));
    AVLDupFreeThingArray(&Thing, Each.type, 1);
    AVLDupFreeThingArray(&Back, Each.type, 1);
  }
}

TEST(PairsFileTest, AFileOfTheDocumentedFormReadsAsItsPairs) {
  const std::string Text =
      "AVLDupTree pairs 1 key B_STRING_TYPE value B_INT32_TYPE\r\n"
      "\n"
      "b\t2\n"
      "a\\tb\t-7\r\n"
      "a\\tb\t3";  // no line feed at the end
  PairsFault Fault;
  AVLDupTreePointer Tree = ReadPairsText(Text, "read", &Fault);
  ASSERT_NE(Tree, nullptr) << Fault.Text();
  std::string Written;
  ASSERT_TRUE(PairsTextOfTree(Tree, &Written));
  EXPECT_EQ(Written,
            "AVLDupTree pairs 1 key B_STRING_TYPE value B_INT32_TYPE\n"
            "a\\tb\t-7\n"
            "a\\tb\t3\n"
            "b\t2\n");
  AVLDupFreeTree(Tree);
}

TEST(PairsFileTest, FaultsAreToldWithTheirLineAndColumn) {
  const std::string kHeader = "AVLDupTree pairs 1 key B_INT32_TYPE value B_STRING_TYPE\n";
  const std::string kDoubles = "AVLDupTree pairs 1 key B_DOUBLE_TYPE value B_FLOAT_TYPE\n";
  struct Case {
    std::string text;
    int line, column;
    const char *message;  // a part of the message
  };
  const Case kCases[] = {
      {"", 1, 1, "empty"},
      {"hello\n", 1, 1, "not a pairs file"},
      {"AVLDupTree pairs 2 key B_INT32_TYPE value B_INT32_TYPE\n", 1, 18, "version \"2\""},
      {"AVLDupTree pairs 1 key B_INT16_TYPE value B_INT32_TYPE\n", 1, 24, "unknown key type"},
      {"AVLDupTree pairs 1 key B_INT32_TYPE valu B_INT32_TYPE\n", 1, 37, "expected \"value\""},
      {"AVLDupTree pairs 1 key B_INT32_TYPE value\n", 1, 42, "unknown value type \"\""},
      {"AVLDupTree pairs 1 key B_INT32_TYPE value B_INT32_TYPE x\n", 1, 55, "more than"},
      {kHeader + "1\tone\n12\n", 3, 3, "no tab"},
      {kHeader + "1\tone\n+2\ttwo\n", 3, 1, "expected a 32-bit integer"},
      {kHeader + "2147483648\tbig\n", 2, 1, "out of range"},
      {kHeader + "12x\tz\n", 2, 3, "expected a 32-bit integer"},
      {kHeader + "1\tone\ttwo\n", 2, 6, "a second tab"},
      {kHeader + "1\tbad \\q escape\n", 2, 7, "unknown escape"},
      {kHeader + "1\tcut \\x4\n", 2, 7, "two hexadecimal digits"},
      {kHeader + "1\tnul \\x00\n", 2, 7, "NUL"},
      {kHeader + "1\tends with \\\n", 2, 13, "backslash ends"},
      {kHeader + "1\tαβγ\x01\n", 2, 6, "not text"},
      {kHeader + "1\tαβγ\xff\n", 2, 6, "not text"},
      {kDoubles + "1e999\t0\n", 2, 1, "out of range"},
      {kDoubles + "0.5\t1e39\n", 2, 5, "out of range"},
      {kDoubles + "0.5\tnan(0x800000)\n", 2, 11, "payload"},
      {kDoubles + "nan(1)\t0\n", 2, 4, "payload"},
      {kDoubles + " 1\t0\n", 2, 1, "expected a double"},
      {"\x89PNG\r\n\x1a\n", 1, 1, "not text"},
  };
  for (const Case &Each : kCases) {
    SCOPED_TRACE(Each.text);
    PairsFault Fault;
    AVLDupTreePointer Tree = ReadPairsText(Each.text, "read", &Fault);
    EXPECT_EQ(Tree, nullptr);
    AVLDupFreeTree(Tree);
    EXPECT_EQ(Fault.line, Each.line);
    EXPECT_EQ(Fault.column, Each.column);
    EXPECT_NE(Fault.message.find(Each.message), std::string::npos) << Fault.message;
    EXPECT_EQ(Fault.Text().rfind("line " + std::to_string(Each.line) + ", column " +
                                     std::to_string(Each.column) + ": ",
                                 0),
              0u)
        << Fault.Text();
  }
}

TEST(PairsFileTest, FoldersFifosLargeAndMissingFilesAreRefusedWithoutWaiting) {
  TemporaryFolder Folder;
  const std::string Fifo = Folder.Path() + "/fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  const std::string Large = Folder.Path() + "/large";
  {
    const int Descriptor = open(Large.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(Descriptor, 0);
    ASSERT_EQ(ftruncate(Descriptor, static_cast<off_t>(kLargestPairsFile) + 1), 0);
    close(Descriptor);
  }
  const struct {
    std::string path;
    const char *message;
  } kCases[] = {
      {Folder.Path(), "folder"}, {Fifo, "FIFO"},
      {Large, "too large"},      {Folder.Path() + "/none", "no such file"},
      {"/dev/null", "device"},
  };
  for (const auto &Each : kCases) {
    SCOPED_TRACE(Each.path);
    PairsFault Fault;
    EXPECT_EQ(ReadPairsFile(Each.path, "read", &Fault), nullptr);
    EXPECT_EQ(Fault.line, 0);
    EXPECT_NE(Fault.message.find(Each.message), std::string::npos) << Fault.message;
  }
}

TEST(PairsFileTest, AFileJustWithinTheLimitIsRead) {
  TemporaryFolder Folder;
  std::string Text = "AVLDupTree pairs 1 key B_INT32_TYPE value B_STRING_TYPE\n1\t";
  Text += std::string(kLargestPairsFile - Text.size() - 1, 'v') + "\n";
  ASSERT_EQ(Text.size(), kLargestPairsFile);
  const std::string Path = Folder.Path() + "/limit.avlpairs";
  pairs_test::WriteFile(Path, Text);
  PairsFault Fault;
  AVLDupTreePointer Tree = ReadPairsFile(Path, "read", &Fault);
  ASSERT_NE(Tree, nullptr) << Fault.Text();
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 1u);
  AVLDupFreeTree(Tree);
}

}  // namespace
