// The resource reader on arbitrary bytes taken for an executable file: the
// ELF section finder on the bytes in memory, the resource blob decoder on the
// bytes themselves and on the section it found, BResources on the bytes
// written to a file, and `rsrc list` (and `rsrc hex` of the first resource)
// on the same file.
//
// Each must give an error or a result, never read outside the bytes
// (AddressSanitizer sees that), and they must agree: BResources succeeds
// exactly when the file has no resource section or its section decodes, with
// the same entries; `rsrc list` exits with 0 and one line per resource, or
// with 1 and one message, every line safe to print on a terminal. A decoded
// blob encodes and decodes to itself.
// scripts/fuzz.sh also runs it on inputs up to 1 MiB under a memory limit,
// where work or memory growing faster than the input shows as a fault.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/resources/ByteSource.h"
#include "platform/resources/ElfSection.h"
#include "platform/resources/ResourceBlob.h"
#include "platform/resources/Resources.h"
#include "platform/resources/tool/ResourceToolCommands.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/PrintedTextCheck.h"

namespace {

using resources::ElfLookup;
using resources::ResourceEntry;

// One scratch file per fuzzing process, rewritten for every input.
const std::string &ScratchFile() {
  static const std::string Path = [] {
    char Template[] = "/tmp/resource-file-fuzz-XXXXXX";
    const int Fd = mkstemp(Template);
    FUZZ_CHECK(Fd >= 0);
    close(Fd);
    return std::string(Template);
  }();
  return Path;
}

void WriteScratchFile(const uint8_t *Data, size_t Size) {
  std::FILE *File = std::fopen(ScratchFile().c_str(), "wb");
  FUZZ_CHECK(File != nullptr);
  FUZZ_CHECK(std::fwrite(Data, 1, Size, File) == Size);
  FUZZ_CHECK(std::fclose(File) == 0);
}

// Decodes a blob; when it decodes, it must encode and decode to the same.
bool DecodeChecked(const uint8_t *Blob, size_t Size, std::vector<ResourceEntry> *Entries) {
  std::string Error;
  if (!resources::DecodeResources(Blob, Size, Entries, &Error)) {
    FUZZ_CHECK(Entries->empty());
    FUZZ_CHECK(!Error.empty() && Error.find('\n') == std::string::npos);
    return false;
  }
  std::vector<uint8_t> Again;
  FUZZ_CHECK(resources::EncodeResources(*Entries, &Again, &Error));
  std::vector<ResourceEntry> Decoded;
  FUZZ_CHECK(resources::DecodeResources(Again.data(), Again.size(), &Decoded, &Error));
  FUZZ_CHECK(Decoded == *Entries);
  return true;
}

// A captured output stream of the tool.
class Capture {
 public:
  Capture() : stream_(open_memstream(&text_, &size_)) { FUZZ_CHECK(stream_ != nullptr); }
  ~Capture() {
    if (stream_ != nullptr) std::fclose(stream_);
    std::free(text_);
  }
  std::FILE *Stream() { return stream_; }
  std::string Text() {
    std::fflush(stream_);
    return std::string(text_, size_);
  }

 private:
  char *text_ = nullptr;
  size_t size_ = 0;
  std::FILE *stream_;
};

size_t CountLines(const std::string &Text) {
  size_t Lines = 0;
  for (char Byte : Text) Lines += Byte == '\n';
  return Lines;
}

// Every line of the text ends in a line feed and holds nothing that could
// command a terminal or make the line read as another.
bool LinesAreSafeToPrint(const std::string &Text) {
  size_t Start = 0;
  for (size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1) {
    if (!printed_text::IsSafeToPrint(Text.substr(Start, End - Start))) return false;
  }
  return Start == Text.size();
}

void CheckTool(const BResources &Reader) {
  Capture Out, Err;
  const int Status =
      resources::RunResourceTool({"list", ScratchFile()}, Out.Stream(), Err.Stream());
  if (Reader.InitCheck() != B_OK) {
    FUZZ_CHECK(Status == resources::kToolBadFile);
    FUZZ_CHECK(Out.Text().empty() && CountLines(Err.Text()) == 1);
    FUZZ_CHECK(LinesAreSafeToPrint(Err.Text()));
    return;
  }
  FUZZ_CHECK(Status == resources::kToolDone && Err.Text().empty());
  // One line per resource, whatever its name holds, and nothing in it that
  // could command the terminal or reorder the line.
  const std::string Listed = Out.Text();
  FUZZ_CHECK(CountLines(Listed) == static_cast<size_t>(Reader.CountResources()));
  FUZZ_CHECK(LinesAreSafeToPrint(Listed));
  if (Reader.CountResources() == 0) {
    FUZZ_CHECK(Out.Text().empty());
    return;
  }
  type_code Type = 0;
  int32 Id = 0;
  size_t Length = 0;
  FUZZ_CHECK(Reader.GetResourceInfo(0, &Type, &Id, nullptr, &Length));
  const std::string TypeText = resources::TypeCodeText(Type);
  Capture HexOut, HexErr;
  const int HexStatus = resources::RunResourceTool(
      {"hex", ScratchFile(), TypeText, std::to_string(Id)}, HexOut.Stream(), HexErr.Stream());
  // The listed type always reads back as a type code; one with unprintable
  // bytes is shown with dots, which names another type (perhaps stored too).
  type_code Parsed = 0;
  FUZZ_CHECK(resources::ParseTypeCode(TypeText, &Parsed));
  size_t ParsedLength = 0;
  const bool ParsedExists = Reader.LoadResource(Parsed, Id, &ParsedLength) != nullptr;
  FUZZ_CHECK(HexStatus == (ParsedExists ? resources::kToolDone : resources::kToolNoResource));
  FUZZ_CHECK(HexErr.Text().empty() == ParsedExists);
  if (ParsedExists) FUZZ_CHECK(CountLines(HexOut.Text()) == (ParsedLength + 15) / 16);
  if (Parsed == Type) FUZZ_CHECK(ParsedExists && ParsedLength == Length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  // The section finder on the bytes in memory.
  const resources::MemoryByteSource Memory(Data, Size);
  uint64_t Offset = 0, Length = 0;
  std::string Why;
  const ElfLookup Lookup =
      resources::FindElfSection(Memory, resources::kResourceSectionName, &Offset, &Length, &Why);
  std::vector<ResourceEntry> SectionEntries;
  bool SectionDecodes = false;
  if (Lookup == ElfLookup::kFound) {
    FUZZ_CHECK(Offset <= Size && Length <= Size - Offset);
    SectionDecodes = DecodeChecked(Data + Offset, static_cast<size_t>(Length), &SectionEntries);
  } else if (Lookup != ElfLookup::kNoSection) {
    FUZZ_CHECK(!Why.empty());
  }

  // The blob decoder on the bytes themselves.
  std::vector<ResourceEntry> Direct;
  DecodeChecked(Data, Size, &Direct);

  // BResources and the tool on the bytes as a file.
  WriteScratchFile(Data, Size);
  BResources Reader;
  const status_t Status = Reader.SetTo(ScratchFile().c_str());
  FUZZ_CHECK(Status == Reader.InitCheck());
  const bool Readable = Lookup == ElfLookup::kNoSection || SectionDecodes;
  FUZZ_CHECK((Status == B_OK) == Readable);
  if (Status == B_OK) {
    FUZZ_CHECK(Reader.CountResources() == static_cast<int32>(SectionEntries.size()));
    for (size_t i = 0; i < SectionEntries.size(); ++i) {
      type_code Type = 0;
      int32 Id = 0;
      const char *Name = nullptr;
      size_t Bytes = 0;
      FUZZ_CHECK(Reader.GetResourceInfo(static_cast<int32>(i), &Type, &Id, &Name, &Bytes));
      FUZZ_CHECK(Type == SectionEntries[i].type && Id == SectionEntries[i].id);
      FUZZ_CHECK(Name == SectionEntries[i].name && Bytes == SectionEntries[i].data.size());
    }
    // Each lookup walks the entries: a sample of them keeps large inputs
    // from costing the square of their entry count here.
    const size_t Step = SectionEntries.size() / 64 + 1;
    for (size_t i = 0; i < SectionEntries.size(); i += Step) {
      size_t Bytes = 0;
      const void *Loaded =
          Reader.LoadResource(SectionEntries[i].type, SectionEntries[i].id, &Bytes);
      FUZZ_CHECK(Loaded != nullptr && Bytes == SectionEntries[i].data.size());
      FUZZ_CHECK(Bytes == 0 || std::memcmp(Loaded, SectionEntries[i].data.data(), Bytes) == 0);
    }
  } else {
    FUZZ_CHECK(!Reader.ErrorText().empty());
    FUZZ_CHECK(Status == (Lookup == ElfLookup::kNotElf ? B_BAD_TYPE : B_BAD_VALUE));
  }
  CheckTool(Reader);
  return 0;
}
