/*
 * Runs one command of the tool from its arguments to an exit status. RunResourceTool() checks the
 * shape of the arguments, loads the file into a local BResources, then hands it to List() or
 * Dump(). Both send their output through one Results object, which keeps the first write error so
 * that the commands need not check each write. Finish() must come after the last write, since
 * buffered output may fail only when flushed.
 */
#include "platform/resources/tool/ResourceToolCommands.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

#include "platform/resources/PrintableText.h"
#include "platform/resources/Resources.h"

namespace resources {

namespace {

constexpr const char *kTool = "rsrc";

int Report(std::FILE *err, int status, const std::string &message) {
  PrintMessage(err, kTool, message);
  return status;
}

// The command's results, which remember why their first write failed and
// write nothing after it.
class Results {
 public:
  explicit Results(std::FILE *out) : fOut(out) {}

  void Write(const void *bytes, size_t length) {
    if (fFailure != 0 || length == 0) return;
    errno = 0;
    // A short write may leave errno at 0, so EIO stands in; fFailure must not stay 0, which means
    // success.
    if (std::fwrite(bytes, 1, length, fOut) != length) fFailure = errno != 0 ? errno : EIO;
  }
  void Write(const std::string &text) { Write(text.data(), text.size()); }

  // Flushes what is buffered: 0 or the errno value of the first failure.
  int Finish() {
    errno = 0;
    if (fFailure == 0 && std::fflush(fOut) != 0) fFailure = errno != 0 ? errno : EIO;
    return fFailure;
  }

 private:
  std::FILE *fOut;
  int fFailure = 0;
};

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

void List(const BResources &file, Results *results) {
  for (int32 index = 0; index < file.CountResources(); ++index) {
    type_code type = 0;
    int32 id = 0;
    const char *name = nullptr;
    size_t length = 0;
    file.GetResourceInfo(index, &type, &id, &name, &length);
    char numbers[48];
    // The longest id (11 characters) and a 20-digit size make 34 characters, so 48 bytes are
    // enough.
    std::snprintf(numbers, sizeof numbers, " %6" PRId32 " %8zu ", id, length);
    results->Write("'" + TypeCodeText(type) + "'" + numbers + "\"" +
                   PrintableText(name, Quoting::kDoubleQuoted) + "\"\n");
  }
}

void HexDump(const uint8_t *bytes, size_t length, Results *results) {
  for (size_t row = 0; row < length; row += 16) {
    char line[96];
    int used = std::snprintf(line, sizeof line, "%08zx ", row);
    for (size_t column = row; column < row + 16; ++column) {
      // Columns past the end are filled with three spaces to keep the text column aligned: 20
      // bytes give a second row of 4 values and 12 blanks.
      used += column < length
                  ? std::snprintf(line + used, sizeof line - used, " %02x", bytes[column])
                  : std::snprintf(line + used, sizeof line - used, "   ");
    }
    std::string text(line, static_cast<size_t>(used));
    text += "  |";
    for (size_t column = row; column < row + 16 && column < length; ++column) {
      text +=
          bytes[column] >= 0x20 && bytes[column] < 0x7f ? static_cast<char>(bytes[column]) : '.';
    }
    text += "|\n";
    results->Write(text);
  }
}

int Dump(const BResources &file, const std::string &typeText, const std::string &idText, bool asHex,
         Results *results, std::FILE *err) {
  type_code type = 0;
  if (!ParseTypeCode(typeText, &type)) {
    return Report(err, kToolUsage, "not a type code (four characters): " + typeText);
  }
  char *end = nullptr;
  errno = 0;
  const long id = std::strtol(idText.c_str(), &end, 10);
  // An empty string also leaves *end at '\0', so it needs its own test. The range test matters
  // where long is 64 bits: 4294967297 would otherwise be cast to id 1.
  if (idText.empty() || *end != '\0' || errno != 0 || id < INT32_MIN || id > INT32_MAX) {
    return Report(err, kToolUsage, "not a resource id: " + idText);
  }
  size_t length = 0;
  const void *bytes = file.LoadResource(type, static_cast<int32>(id), &length);
  if (bytes == nullptr) {
    return Report(err, kToolNoResource, "no resource '" + typeText + "' " + std::to_string(id));
  }
  if (asHex) {
    HexDump(static_cast<const uint8_t *>(bytes), length, results);
  } else {
    results->Write(bytes, length);
  }
  return kToolDone;
}

}  // namespace

int RunResourceTool(const std::vector<std::string> &args, std::FILE *out, std::FILE *err) {
  const bool isList = args.size() == 2 && args[0] == "list";
  const bool isDump = args.size() == 4 && (args[0] == "dump" || args[0] == "hex");
  if (!isList && !isDump) return Usage(err);

  BResources file;
  // The file is read before Dump() parses TYPE and ID, so an unreadable file gives kToolBadFile
  // even when those are malformed too.
  if (file.SetTo(args[1].c_str()) != B_OK) return Report(err, kToolBadFile, file.ErrorText());
  Results results(out);
  int status = kToolDone;
  if (isList) {
    List(file, &results);
  } else {
    status = Dump(file, args[2], args[3], args[0] == "hex", &results, err);
  }
  // A failed write or flush replaces whatever status the command gave, so a dump cut short by a
  // full disk does not end with kToolDone.
  if (const int failure = results.Finish()) {
    return Report(err, kToolBadFile,
                  std::string("cannot write the standard output: ") + std::strerror(failure));
  }
  return status;
}

}  // namespace resources
