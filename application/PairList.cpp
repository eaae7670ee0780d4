/*
 * Splits a text at its line feeds and feeds each line that is not empty through
 * pairs_text::ReadPairLine and AVLDupAdd, counting what became of it in a PairListResult, which
 * PairListReport turns into a sentence. A bad line does not stop the rest, and lines already added
 * stay in the tree.
 */
#include "application/PairList.h"

#include "application/AVLDupTreeRecords.h"
#include "application/PairsText.h"

namespace {

// "1 pair" or "3 pairs".
std::string Counted(int Count, const char *One, const char *Many) {
  return std::to_string(Count) + " " + (Count == 1 ? One : Many);
}

}  // namespace

bool IsPairList(std::string_view Text) {
  // One trailing line break goes first, so "a\n" is no list, while "a\nb" and even "\n\n" are.
  if (!Text.empty() && Text.back() == '\n') Text.remove_suffix(1);
  if (!Text.empty() && Text.back() == '\r') Text.remove_suffix(1);
  return Text.find('\n') != std::string_view::npos;
}

PairListResult AddPairList(AVLDupTreePointer TreePntr, std::string_view Text) {
  PairListResult Result;
  int LineNumber = 0;
  while (!Text.empty()) {
    const size_t End = Text.find('\n');
    std::string_view Line = Text.substr(0, End);
    Text.remove_prefix(End == std::string_view::npos ? Text.size() : End + 1);
    // Empty lines count here too, so the number in firstFault matches the pasted text.
    ++LineNumber;
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    if (Line.empty()) continue;
    if (TreePntr == NULL) {
      ++Result.refused;
      continue;
    }
    AVLDupThingUnion Key, Value;
    pairs_text::Fault Fault;
    if (!pairs_text::ReadPairLine(Line, TreePntr->keyType, TreePntr->valueType, &Key, &Value,
                                  &Fault)) {
      if (Result.unreadable++ == 0) {
        Result.firstFault = "line " + std::to_string(LineNumber) + ", column " +
                            std::to_string(pairs_text::ColumnOf(Line, Fault.offset)) + ": " +
                            Fault.message;
      }
      continue;
    }
    // AVLDupAdd also succeeds for a pair the tree holds, so only the count tells the cases apart:
    // 5 before and 6 after is added, 5 and 5 is alreadyThere.
    const uint32 Before = TreePntr->count;
    if (!AVLDupAdd(TreePntr, &Key, &Value)) {
      ++Result.refused;
    } else if (TreePntr->count > Before) {
      ++Result.added;
    } else {
      ++Result.alreadyThere;
    }
    AVLDupFreeThingArray(&Key, TreePntr->keyType, 1);
    AVLDupFreeThingArray(&Value, TreePntr->valueType, 1);
  }
  return Result;
}

std::string PairListReport(const PairListResult &Result) {
  std::string Report = "Added " + Counted(Result.added, "pair", "pairs");
  if (Result.alreadyThere > 0) {
    Report += "; " + Counted(Result.alreadyThere, "was", "were") + " already there";
  }
  if (Result.unreadable > 0) {
    Report += "; " + Counted(Result.unreadable, "line", "lines") + " could not be read (" +
              Result.firstFault + ")";
  }
  if (Result.refused > 0) {
    Report += "; " + Counted(Result.refused, "pair was", "pairs were") +
              " refused for want of memory or of a tree";
  }
  return Report + ".";
}
