// The resource definition compiler on arbitrary text: it gives either one
// error line "fuzz.rdef:N:C: reason" whose N is a line of the text (lines end
// in LF, CR or CR LF) and C a column of it (in bytes, from 1), safe to print
// on a terminal, or a definition whose resources are unique by type and id
// and by type and non-empty name, encode into a blob and decode from it
// unchanged, and whose `file` items were read. They read from a scratch
// folder holding one small file and a FIFO, which must be refused unopened.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/ResourceBlob.h"
#include "platform/resources/ResourceDefinition.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/PrintedTextCheck.h"

namespace {

using resources::ResourceEntry;

constexpr const char *kSourceName = "fuzz.rdef";

// A folder with one small file, "small.bin", for `file` items to read, and
// a FIFO, "fifo", that they must not open.
const std::string &ScratchFolder() {
  static const std::string Path = [] {
    char Template[] = "/tmp/resource-definition-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(Template) != nullptr);
    const std::string Folder = Template;
    std::FILE *File = std::fopen((Folder + "/small.bin").c_str(), "wb");
    FUZZ_CHECK(File != nullptr);
    std::fputs("\x01\x02small\xff", File);
    FUZZ_CHECK(std::fclose(File) == 0);
    FUZZ_CHECK(mkfifo((Folder + "/fifo").c_str(), 0600) == 0);
    return Folder;
  }();
  return Path;
}

// The line and column of an error "fuzz.rdef:N:C: reason"; false when it has
// another form.
bool ErrorPosition(const std::string &Error, long *Line, long *Column) {
  const std::string Prefix = std::string(kSourceName) + ":";
  if (Error.compare(0, Prefix.size(), Prefix) != 0) return false;
  const char *At = Error.c_str() + Prefix.size();
  for (long *Number : {Line, Column}) {
    char *End = nullptr;
    if (*At < '0' || *At > '9') return false;
    *Number = std::strtol(At, &End, 10);
    if (*End != ':') return false;
    At = End + 1;
  }
  return At[0] == ' ' && At[1] != '\0';
}

// The length in bytes of each line of the text, without its line end
// (LF, CR or CR LF) and, on the first line, a UTF-8 byte-order mark.
std::vector<size_t> LineLengths(const std::string &Text) {
  std::vector<size_t> Lengths;
  size_t Start = Text.compare(0, 3, "\xef\xbb\xbf") == 0 ? 3 : 0;
  for (size_t At = Start; At <= Text.size(); ++At) {
    if (At < Text.size() && Text[At] != '\n' && Text[At] != '\r') continue;
    Lengths.push_back(At - Start);
    if (At + 1 < Text.size() && Text[At] == '\r' && Text[At + 1] == '\n') ++At;
    Start = At + 1;
  }
  return Lengths;
}

void CheckDefinition(const std::vector<ResourceEntry> &Entries) {
  std::set<std::pair<type_code, int32>> Ids;
  std::set<std::pair<type_code, std::string>> Names;
  for (const ResourceEntry &Entry : Entries) {
    FUZZ_CHECK(Ids.insert({Entry.type, Entry.id}).second);
    FUZZ_CHECK(Entry.name.empty() || Names.insert({Entry.type, Entry.name}).second);
  }
  std::vector<uint8_t> Blob;
  std::string Error;
  FUZZ_CHECK(resources::EncodeResources(Entries, &Blob, &Error));
  std::vector<ResourceEntry> Decoded;
  FUZZ_CHECK(resources::DecodeResources(Blob.data(), Blob.size(), &Decoded, &Error));
  FUZZ_CHECK(Decoded == Entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const std::string Text(reinterpret_cast<const char *>(Data), Size);
  const resources::DefinitionSource Source{Text, kSourceName, ScratchFolder()};
  std::vector<ResourceEntry> Entries;
  std::vector<std::string> FilesRead;
  std::string Error;
  if (resources::ParseResourceDefinition(Source, &Entries, &FilesRead, &Error)) {
    FUZZ_CHECK(Error.empty());
    CheckDefinition(Entries);
    for (const std::string &File : FilesRead) FUZZ_CHECK(access(File.c_str(), R_OK) == 0);
    return 0;
  }
  long Line = 0, Column = 0;
  FUZZ_CHECK(ErrorPosition(Error, &Line, &Column));
  const std::vector<size_t> Lengths = LineLengths(Text);
  FUZZ_CHECK(Line >= 1 && static_cast<size_t>(Line) <= Lengths.size());
  FUZZ_CHECK(Column >= 1 && static_cast<size_t>(Column) <= Lengths[Line - 1] + 1);
  FUZZ_CHECK(printed_text::IsSafeToPrint(Error));
  return 0;
}
