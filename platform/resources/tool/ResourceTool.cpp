// rsrc: shows the resources stored in an executable.
//
//   rsrc list FILE                 one line per resource: type, id, size, name
//   rsrc dump FILE TYPE ID         the resource's bytes, raw, on standard output
//   rsrc hex FILE TYPE ID          the same as a hex dump
//
// Exit status: 0 done, 1 the file cannot be read or is corrupt, 2 bad usage,
// 3 no such resource.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resources/Resources.h"

namespace {

constexpr int kExitBadFile = 1, kExitUsage = 2, kExitNoResource = 3;

int Usage() {
  std::fprintf(stderr,
               "usage: rsrc list FILE\n"
               "       rsrc dump FILE TYPE ID\n"
               "       rsrc hex FILE TYPE ID\n"
               "TYPE is four characters, such as ICON; ID is a number.\n");
  return kExitUsage;
}

int List(const BResources &file) {
  for (int32 index = 0; index < file.CountResources(); ++index) {
    type_code type = 0;
    int32 id = 0;
    const char *name = nullptr;
    size_t length = 0;
    file.GetResourceInfo(index, &type, &id, &name, &length);
    std::printf("'%s' %6" PRId32 " %8zu \"%s\"\n", resources::TypeCodeText(type).c_str(), id,
                length, name);
  }
  return 0;
}

void HexDump(const uint8_t *bytes, size_t length) {
  for (size_t row = 0; row < length; row += 16) {
    std::printf("%08zx ", row);
    for (size_t column = row; column < row + 16; ++column) {
      if (column < length) {
        std::printf(" %02x", bytes[column]);
      } else {
        std::printf("   ");
      }
    }
    std::printf("  |");
    for (size_t column = row; column < row + 16 && column < length; ++column) {
      std::putchar(bytes[column] >= 0x20 && bytes[column] < 0x7f ? bytes[column] : '.');
    }
    std::printf("|\n");
  }
}

int Dump(const BResources &file, const std::string &typeText, const std::string &idText,
         bool asHex) {
  type_code type = 0;
  if (!resources::ParseTypeCode(typeText, &type)) {
    std::fprintf(stderr, "rsrc: not a type code (four characters): %s\n", typeText.c_str());
    return kExitUsage;
  }
  char *end = nullptr;
  errno = 0;
  const long id = std::strtol(idText.c_str(), &end, 10);
  if (idText.empty() || *end != '\0' || errno != 0 || id < INT32_MIN || id > INT32_MAX) {
    std::fprintf(stderr, "rsrc: not a resource id: %s\n", idText.c_str());
    return kExitUsage;
  }
  size_t length = 0;
  const void *bytes = file.LoadResource(type, static_cast<int32>(id), &length);
  if (bytes == nullptr) {
    std::fprintf(stderr, "rsrc: no resource '%s' %ld\n", typeText.c_str(), id);
    return kExitNoResource;
  }
  if (asHex) {
    HexDump(static_cast<const uint8_t *>(bytes), length);
  } else if (std::fwrite(bytes, 1, length, stdout) != length) {
    std::fprintf(stderr, "rsrc: cannot write the resource\n");
    return kExitBadFile;
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool isList = args.size() == 2 && args[0] == "list";
  const bool isDump = args.size() == 4 && (args[0] == "dump" || args[0] == "hex");
  if (!isList && !isDump) return Usage();

  BResources file;
  if (file.SetTo(args[1].c_str()) != B_OK) {
    std::fprintf(stderr, "rsrc: %s\n", file.ErrorText().c_str());
    return kExitBadFile;
  }
  if (isList) return List(file);
  const int status = Dump(file, args[2], args[3], args[0] == "hex");
  return std::fflush(stdout) == 0 ? status : kExitBadFile;
}
