// The binary form of resources: it round-trips, and truncated or corrupt
// blobs are rejected without reading outside them.
#include "platform/resources/ResourceBlob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "tests/resources/MinimalElf.h"
#include "tests/resources/SampleResources.h"

namespace {

using resources::ResourceEntry;

// Encodes the sample entries anew for each caller, which may then damage its own copy. EXPECT is
// used because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<uint8_t> SampleBlob() {
  std::vector<uint8_t> blob;
  std::string error;
  EXPECT_TRUE(resources::EncodeResources(resources_test::SampleResources(), &blob, &error));
  return blob;
}

// Decodes and also checks, for each caller, that a refused blob leaves no entries behind.
bool Decodes(const std::vector<uint8_t> &blob, std::string *error) {
  std::vector<ResourceEntry> entries;
  // A copy of exactly the blob's size, so ASan catches any read beyond it.
  std::vector<uint8_t> exact(blob);
  const bool ok = resources::DecodeResources(exact.data(), exact.size(), &entries, error);
  if (!ok) {
    EXPECT_TRUE(entries.empty());
  }
  return ok;
}

// Writes the lowest byte first on any host. The range is not checked, so at + 3 must lie inside
// the blob.
void PutUint32(std::vector<uint8_t> *blob, size_t at, uint32_t value) {
  for (int byte = 0; byte < 4; ++byte)
    (*blob)[at + byte] = static_cast<uint8_t>(value >> (8 * byte));
}

TEST(ResourceBlobTest, RoundTripsEveryEntry) {
  const std::vector<uint8_t> blob = SampleBlob();
  std::vector<ResourceEntry> entries;
  std::string error;
  ASSERT_TRUE(resources::DecodeResources(blob.data(), blob.size(), &entries, &error)) << error;
  EXPECT_EQ(entries, resources_test::SampleResources());
}

TEST(ResourceBlobTest, NoEntriesIsAValidBlob) {
  std::vector<uint8_t> blob;
  std::string error;
  ASSERT_TRUE(resources::EncodeResources({}, &blob, &error));
  // With no entries there is no table, no names and no data, so the header is the whole blob.
  EXPECT_EQ(blob.size(), resources::kBlobHeaderSize);
  std::vector<ResourceEntry> entries;
  EXPECT_TRUE(resources::DecodeResources(blob.data(), blob.size(), &entries, &error));
  EXPECT_TRUE(entries.empty());
}

TEST(ResourceBlobTest, EveryTruncationIsRejected) {
  const std::vector<uint8_t> blob = SampleBlob();
  // Runs from the empty blob to one byte short of the full one; the full length is left out
  // because it is valid.
  for (size_t length = 0; length < blob.size(); ++length) {
    std::string error;
    EXPECT_FALSE(Decodes(std::vector<uint8_t>(blob.begin(), blob.begin() + length), &error))
        << "accepted " << length << " of " << blob.size() << " bytes";
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the prefix.
    EXPECT_EQ(error.rfind("corrupt resources: ", 0), 0u) << error;
  }
}

// One field of a good blob overwritten with a bad value, and the message expected after "corrupt
// resources: ".
struct Corruption {
  const char *name;
  size_t at;  // byte offset of a 32-bit field
  uint32_t value;
  const char *reason;
};

class ResourceBlobCorruptionTest : public ::testing::TestWithParam<Corruption> {};

TEST_P(ResourceBlobCorruptionTest, IsRejectedWithItsReason) {
  std::vector<uint8_t> blob = SampleBlob();
  PutUint32(&blob, GetParam().at, GetParam().value);
  std::string error;
  EXPECT_FALSE(Decodes(blob, &error));
  EXPECT_EQ(error, std::string("corrupt resources: ") + GetParam().reason);
}

// Where the first two records of the entry table start; the corruption cases add a field's offset
// to these.
constexpr size_t kEntry0 = resources::kBlobHeaderSize;
constexpr size_t kEntry1 = kEntry0 + resources::kBlobEntrySize;

// HugeCount times the record size does not fit in 32 bits, and DataLengthWraps added to an offset
// in 32 bits would come out as offset - 1, so both catch checks that overflow. DuplicateId changes
// only entry 1's type, which is enough to make it clash with an earlier entry. NameWithZero points
// entry 0's name into the last four bytes of the header, which are inside the blob, so the bounds
// check passes and the zero found there is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Fields, ResourceBlobCorruptionTest,
    ::testing::Values(
        Corruption{"Magic", 0, 0x12345678, "bad magic number"},
        Corruption{"Version", 8, 2, "format version 2 is not known"},
        Corruption{"HugeCount", 12, 0xFFFFFFFF, "the entry table runs past the end"},
        Corruption{"NameOffset", kEntry0 + 8, 0xFFFFFFF0, "entry 0: name out of bounds"},
        Corruption{"NameLength", kEntry0 + 12, 0xFFFFFFFF, "entry 0: name out of bounds"},
        Corruption{"DataOffset", kEntry1 + 16, 0x7FFFFFFF, "entry 1: data out of bounds"},
        Corruption{"DataLengthWraps", kEntry1 + 20, 0xFFFFFFFF, "entry 1: data out of bounds"},
        Corruption{"DuplicateId", kEntry1, resources_test::Code("APPF"), "entry 1: duplicate id"},
        Corruption{"NameWithZero", kEntry0 + 8, resources::kBlobHeaderSize - 4,
                   "entry 0: name holds a zero"}),
    [](const ::testing::TestParamInfo<Corruption> &param) { return param.param.name; });

// The reverse of PutUint32(): it starts at the highest byte and shifts up, so the bytes 04 03 02
// 01 give 0x01020304.
uint32_t GetUint32(const std::vector<uint8_t> &blob, size_t at) {
  uint32_t value = 0;
  for (int byte = 3; byte >= 0; --byte) value = (value << 8) | blob[at + byte];
  return value;
}

// Entries whose names or data share bytes: each would be copied whole, so a
// small blob could cost memory quadratic in its size. They are refused
// before anything is copied; empty names and data share nothing.
struct Overlap {
  const char *name;
  // 32-bit fields set to another field's value: {field set, field read}.
  std::vector<std::pair<size_t, size_t>> copies;
  const char *reason;  // null: the blob still decodes
};

class ResourceBlobOverlapTest : public ::testing::TestWithParam<Overlap> {};

TEST_P(ResourceBlobOverlapTest, IsRefusedUnlessEmpty) {
  std::vector<uint8_t> blob = SampleBlob();
  // The pairs are applied in order to the same blob, so a later pair reads what an earlier one has
  // written.
  for (const auto &[to, from] : GetParam().copies) PutUint32(&blob, to, GetUint32(blob, from));
  std::string error;
  if (GetParam().reason == nullptr) {
    EXPECT_TRUE(Decodes(blob, &error)) << error;
  } else {
    EXPECT_FALSE(Decodes(blob, &error));
    EXPECT_EQ(error, std::string("corrupt resources: ") + GetParam().reason);
  }
}

// Entry(0) and Entry(1) equal kEntry0 and kEntry1; the overlap cases reach as far as entry 5, so
// the sample must have at least six entries.
constexpr size_t Entry(size_t index) {
  return resources::kBlobHeaderSize + index * resources::kBlobEntrySize;
}
// Fields of an entry's record. Entry 4 has no name; the others have one.
constexpr size_t kName = 8, kNameLength = 12, kData = 16, kDataLength = 20;

// Most cases move just an offset and keep the length, so the moved range starts on bytes that
// another range holds. The message gives the lower index first, whichever entry was moved:
// NameOverData changes entry 5 and expects "entries 3 and 5". EmptyDataInsideData needs a zero
// length and copies it from entry 4's name length, which works only while that entry has no name.
INSTANTIATE_TEST_SUITE_P(
    Entries, ResourceBlobOverlapTest,
    ::testing::Values(
        Overlap{"SameData", {{Entry(3) + kData, Entry(1) + kData}}, "entries 1 and 3 overlap"},
        Overlap{"DataOverAName", {{Entry(1) + kData, Entry(0) + kName}}, "entries 0 and 1 overlap"},
        Overlap{"NameOverData", {{Entry(5) + kName, Entry(3) + kData}}, "entries 3 and 5 overlap"},
        Overlap{"OwnNameAndData",
                {{Entry(1) + kData, Entry(1) + kName}},
                "entry 1: its name and data overlap"},
        Overlap{"EmptyNameInsideData", {{Entry(4) + kName, Entry(1) + kData}}, nullptr},
        Overlap{"EmptyDataInsideData",
                {{Entry(4) + kDataLength, Entry(4) + kNameLength},
                 {Entry(4) + kData, Entry(1) + kData}},
                nullptr}),
    [](const ::testing::TestParamInfo<Overlap> &param) { return param.param.name; });

// A record takes at least 24 bytes, as its last field starts at 20, so this blob is over 48000
// bytes and copying it for each of 2000 entries would take some 96 million. The expected message
// names the very first pair.
TEST(ResourceBlobTest, ManyEntriesOverTheWholeBlobAreRefused) {
  const std::vector<uint8_t> blob = resources_test::OverlappingBlob(2000);
  std::string error;
  EXPECT_FALSE(Decodes(blob, &error));
  EXPECT_EQ(error, "corrupt resources: entries 0 and 1 overlap");
}

TEST(ResourceBlobTest, RandomDamageNeverReadsOutside) {
  // A seed from the environment repeats an earlier run; otherwise each run draws a new one. It is
  // printed before the damage starts, so it is known even if a round crashes.
  const char *seedText = std::getenv("AVL_TEST_SEED");
  const unsigned seed = seedText != nullptr
                            ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                            : std::random_device{}();
  std::printf("resource blob damage seed: %u (replay with AVL_TEST_SEED)\n", seed);
  std::mt19937 random(seed);
  const std::vector<uint8_t> original = SampleBlob();
  int rejected = 0;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> blob = original;
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int flip = 0; flip < flips; ++flip) {
      // Damage the header and table mostly: that is where offsets live.
      const size_t limit =
          random() % 4 != 0 ? kEntry0 + 8 * resources::kBlobEntrySize : blob.size();
      // Flips a single bit. About three flips in four land in the header and the first eight
      // records, so the blob must be at least that long.
      blob[random() % limit] ^= static_cast<uint8_t>(1u << (random() % 8));
    }
    std::string error;
    // Acceptance is not a failure here: a flip inside a name or data may leave a valid blob, and
    // two flips of the same bit cancel out. What each round does check is that Decodes() stays in
    // bounds and leaves no entries on refusal.
    if (!Decodes(blob, &error)) ++rejected;
  }
  EXPECT_GT(rejected, 0);  // most damage to offsets and sizes must be noticed
}

}  // namespace
