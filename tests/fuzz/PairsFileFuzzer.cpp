// The pairs file reader on arbitrary bytes taken for a file's text.
//
// It must refuse the text with one fault (a line within the text, a
// column, a one-line message) or give a tree; never read outside the bytes
// (AddressSanitizer sees that) nor leak. A tree it gives is written out and
// read again: the second reading gives the same text again, so writing and
// reading agree on every tree a file can make. scripts/fuzz.sh also runs it
// on inputs up to 1 MiB under a memory limit, where memory or work growing
// faster than the input shows as a fault.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "application/PairsFile.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char *>(Data), Size);
  PairsFault Fault;
  AVLDupTreePointer Tree = ReadPairsText(Text, "fuzzed", &Fault);
  if (Tree == nullptr) {
    const long Lines = std::count(Text.begin(), Text.end(), '\n') + 1;
    FUZZ_CHECK(Fault.line >= 1 && Fault.line <= Lines);
    FUZZ_CHECK(Fault.column >= 1);
    FUZZ_CHECK(!Fault.message.empty() && Fault.message.find('\n') == std::string::npos);
    return 0;
  }
  std::string Written;
  FUZZ_CHECK(PairsTextOfTree(Tree, &Written));
  PairsFault Again;
  AVLDupTreePointer Reread = ReadPairsText(Written, "reread", &Again);
  FUZZ_CHECK(Reread != nullptr);
  FUZZ_CHECK(AVLDupGetTreeCount(Reread) == AVLDupGetTreeCount(Tree));
  std::string Rewritten;
  FUZZ_CHECK(PairsTextOfTree(Reread, &Rewritten));
  FUZZ_CHECK(Rewritten == Written);
  AVLDupFreeTree(Reread);
  AVLDupFreeTree(Tree);
  return 0;
}
