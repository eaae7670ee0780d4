#include "platform/resources/tool/ResourceToolCommands.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>

#include "platform/resources/PrintableText.h"
#include "platform/resources/Resources.h"

namespace resources {

namespace {

int Usage(std::FILE *err) {
  std::fprintf(err,
               "usage: rsrc list FILE\n"
               "       rsrc dump FILE TYPE ID\n"
               "       rsrc hex FILE TYPE ID\n"
               "TYPE is four characters, such as ICON; ID is a number.\n"
               "FILE must be a regular file: folders, FIFOs and devices are refused,\n"
               "as are resource sections over 256 MiB and resources that overlap.\n"
               "Names are listed with unprintable bytes escaped (\\n, \\t, \\xHH).\n");
  return kToolUsage;
}

int List(const BResources &file, std::FILE *out) {
  for (int32 index = 0; index < file.CountResources(); ++index) {
    type_code type = 0;
    int32 id = 0;
    const char *name = nullptr;
    size_t length = 0;
    file.GetResourceInfo(index, &type, &id, &name, &length);
    std::fprintf(out, "'%s' %6" PRId32 " %8zu \"%s\"\n", TypeCodeText(type).c_str(), id, length,
                 PrintableText(name, Quoting::kDoubleQuoted).c_str());
  }
  return kToolDone;
}

void HexDump(const uint8_t *bytes, size_t length, std::FILE *out) {
  for (size_t row = 0; row < length; row += 16) {
    std::fprintf(out, "%08zx ", row);
    for (size_t column = row; column < row + 16; ++column) {
      if (column < length) {
        std::fprintf(out, " %02x", bytes[column]);
      } else {
        std::fprintf(out, "   ");
      }
    }
    std::fprintf(out, "  |");
    for (size_t column = row; column < row + 16 && column < length; ++column) {
      std::fputc(bytes[column] >= 0x20 && bytes[column] < 0x7f ? bytes[column] : '.', out);
    }
    std::fprintf(out, "|\n");
  }
}

int Dump(const BResources &file, const std::string &typeText, const std::string &idText, bool asHex,
         std::FILE *out, std::FILE *err) {
  type_code type = 0;
  if (!ParseTypeCode(typeText, &type)) {
    std::fprintf(err, "rsrc: not a type code (four characters): %s\n", typeText.c_str());
    return kToolUsage;
  }
  char *end = nullptr;
  errno = 0;
  const long id = std::strtol(idText.c_str(), &end, 10);
  if (idText.empty() || *end != '\0' || errno != 0 || id < INT32_MIN || id > INT32_MAX) {
    std::fprintf(err, "rsrc: not a resource id: %s\n", idText.c_str());
    return kToolUsage;
  }
  size_t length = 0;
  const void *bytes = file.LoadResource(type, static_cast<int32>(id), &length);
  if (bytes == nullptr) {
    std::fprintf(err, "rsrc: no resource '%s' %ld\n", typeText.c_str(), id);
    return kToolNoResource;
  }
  if (asHex) {
    HexDump(static_cast<const uint8_t *>(bytes), length, out);
  } else if (std::fwrite(bytes, 1, length, out) != length) {
    std::fprintf(err, "rsrc: cannot write the resource\n");
    return kToolBadFile;
  }
  return kToolDone;
}

}  // namespace

int RunResourceTool(const std::vector<std::string> &args, std::FILE *out, std::FILE *err) {
  const bool isList = args.size() == 2 && args[0] == "list";
  const bool isDump = args.size() == 4 && (args[0] == "dump" || args[0] == "hex");
  if (!isList && !isDump) return Usage(err);

  BResources file;
  if (file.SetTo(args[1].c_str()) != B_OK) {
    std::fprintf(err, "rsrc: %s\n", file.ErrorText().c_str());
    return kToolBadFile;
  }
  const int status =
      isList ? List(file, out) : Dump(file, args[2], args[3], args[0] == "hex", out, err);
  return std::fflush(out) == 0 ? status : kToolBadFile;
}

}  // namespace resources
