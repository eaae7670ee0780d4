// What tests/resources/sample.rdef defines, entry by entry, in its order.
#ifndef TESTS_RESOURCES_SAMPLERESOURCES_H
#define TESTS_RESOURCES_SAMPLERESOURCES_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resources/ResourceEntry.h"

namespace resources_test {

// Builds in memory the resources that reading the sample program must give back. SampleResources
// puts the list together from the small helpers: Code turns four characters into a type, Bytes
// copies text without adding a zero, and VersionRecord lays out a version. Tests compare by
// position, so the order here is as binding as the contents, and a change to the definition needs
// the same change here.
inline std::vector<uint8_t> Bytes(const std::string &text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::vector<uint8_t> VersionRecord(uint32_t major, uint32_t middle, uint32_t minor,
                                          uint32_t variety, uint32_t internal,
                                          const std::string &shortText,
                                          const std::string &longText) {
  // Five 32-bit numbers fill bytes 0 to 19, the short text starts at 20 and the long one at 84.
  // The copies do not check lengths, so the texts must fit in 64 and 256 bytes; the zeros left
  // over end a shorter text.
  std::vector<uint8_t> record(340, 0);
  const uint32_t numbers[5] = {major, middle, minor, variety, internal};
  for (int field = 0; field < 5; ++field) {
    for (int byte = 0; byte < 4; ++byte) {
      // Lowest byte first: an internal number of 7 gives 7 at byte 16 and zeros at 17 to 19.
      record[field * 4 + byte] = static_cast<uint8_t>(numbers[field] >> (8 * byte));
    }
  }
  std::memcpy(&record[20], shortText.data(), shortText.size());
  std::memcpy(&record[84], longText.data(), longText.size());
  return record;
}

inline type_code Code(const char *four) {
  type_code type = 0;
  resources::ParseTypeCode(four, &type);
  return type;
}

inline std::vector<resources::ResourceEntry> SampleResources() {
  std::vector<uint8_t> versions = VersionRecord(1, 0, 0, 5, 0, "1.0.0/0", "V1.0, sample");
  std::vector<uint8_t> second = VersionRecord(2, 3, 4, 1, 7, "2.3.4", "the second record");
  // Both records form the data of a single resource, 680 bytes long.
  versions.insert(versions.end(), second.begin(), second.end());
  return {
      {Code("APPF"), 1, "BEOS:APP_FLAGS", {0, 0, 0, 0}},
      {Code("APPV"), 1, "BEOS:APP_VERSION", versions},
      {Code("MIMS"), 1, "BEOS:APP_SIG", Bytes(std::string("application/x-vnd.test-sample") + '\0')},
      {Code("MICN"), 101, "BEOS:M:STD_ICON", {0xff, 0xff, 0x23, 0x23, 0x2f, 0x2f, 0xff, 0xff}},
      {Code("RAWT"), 7, "", {0x00, 0x01, 0xfe, 0xff, 0x7f}},
      {Code("RAWT"),
       8,
       "numbers",
       {0x80, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xef, 0xbe, 0xff, 0xff,
        0xff, 0xff}},
      {Code("RAWT"), -3, "from a file", Bytes(std::string("bytes\0from\377a file", 17))},
      {Code("CSTR"), 2, "caf\xc3\xa9 \"quoted\"", Bytes("no zero\n")},
  };
}

}  // namespace resources_test

#endif  // TESTS_RESOURCES_SAMPLERESOURCES_H
