// The resource definition compiler on arbitrary text: it gives either one
// error line "fuzz.rdef:N: reason" whose N is a line of the text (lines end
// in LF, CR or CR LF), or a definition whose resources are unique by type
// and id and by type and non-empty name, encode into a blob and decode from
// it unchanged, and whose `file` items were read. They read from a scratch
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

// The line number of an error "fuzz.rdef:N: reason", or 0 when it has
// another form.
long ErrorLine(const std::string &Error) {
  const std::string Prefix = std::string(kSourceName) + ":";
  if (Error.compare(0, Prefix.size(), Prefix) != 0) return 0;
  const char *Number = Error.c_str() + Prefix.size();
  char *End = nullptr;
  const long Line = std::strtol(Number, &End, 10);
  if (End == Number || *Number == '-' || *Number == '+' || End[0] != ':' || End[1] != ' ' ||
      End[2] == '\0') {
    return 0;
  }
  return Line;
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
  // Lines end in LF, CR or CR LF.
  long Lines = 1;
  for (size_t At = 0; At < Text.size(); ++At) {
    Lines += Text[At] == '\r' || (Text[At] == '\n' && (At == 0 || Text[At - 1] != '\r'));
  }
  const long Line = ErrorLine(Error);
  FUZZ_CHECK(Line >= 1 && Line <= Lines);
  FUZZ_CHECK(Error.find('\n') == std::string::npos);
  return 0;
}
