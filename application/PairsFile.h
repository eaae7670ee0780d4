// PairsFile: a tree's pairs kept in a text file.
//
// The file is UTF-8 text. Its first line names the key and value types:
//
//   AVLDupTree pairs 1 key B_INT32_TYPE value B_STRING_TYPE
//
// (the types as the type menus name them), and every further line is one
// pair, "key<TAB>value", in the texts of PairsText.h. Lines end with a line
// feed (a carriage return before it is allowed, the last line's line feed
// may be missing); empty lines are skipped. Writing gives the pairs in the
// tree's order.
//
// Reading never waits and is bounded by the file's size: only a regular
// file of at most kLargestPairsFile bytes is read, whole, and every fault is
// told with its line and column, before anything changes. Saving writes
// a temporary file beside the target, flushes it to the disk and renames it
// over the target, so the target is always either the old file or the new
// one; after a failure the old file stays as it was.
#ifndef APPLICATION_PAIRS_FILE_H
#define APPLICATION_PAIRS_FILE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "library/AVLDupTree.h"

// The largest pairs file read: 16 MiB. A tree read from a file that size
// takes up to about 15 times as much memory.
constexpr size_t kLargestPairsFile = 16u << 20;

// What was wrong with a file: line and column (1-based, the column in
// characters) of the fault, or line 0 when the fault is the file's as a
// whole (missing, a folder, too large).
struct PairsFault {
  int line = 0;
  int column = 0;
  std::string message;
  // "line 3, column 7: <message>", or the message alone for line 0.
  std::string Text() const;
};

// The first line of a file of pairs of these types, without its line
// feed; empty for a type the tree does not take.
std::string PairsHeaderLine(type_code KeyType, type_code ValueType);

// Reads a whole file's text into a new tree (named TreeName, one reader)
// of the types the first line names. NULL, with *FaultPntr filled, when the
// text is not a pairs file or memory ran out; the caller owns the tree.
AVLDupTreePointer ReadPairsText(std::string_view Text, const char *TreeName, PairsFault *FaultPntr);

// The same for the file at Path.
AVLDupTreePointer ReadPairsFile(const std::string &Path, const char *TreeName,
                                PairsFault *FaultPntr);

// The text of the whole file for the tree. False for a NULL tree or one of
// types the file cannot hold.
bool PairsTextOfTree(AVLDupTreePointer TreePntr, std::string *TextPntr);

// Saves the tree to Path as described above. False, with the old file
// untouched and *ErrorPntr saying why, when anything fails.
bool WritePairsFile(const std::string &Path, AVLDupTreePointer TreePntr, std::string *ErrorPntr);

#ifdef AVL_FAULT_INJECTION
namespace pairs_file_testing {

// Every save goes through steps: making the temporary file, each write of
// at most kSaveChunk bytes, the flush to the disk, the close, the rename
// and the flush of the folder. Arming makes the countdown-th next step (1:
// the very next) fail as the system would fail it (kFail), or end the
// process on the spot with status kDiedStatus (kDie), as a crash or a kill
// would. 0 disarms. Process-wide, not thread-safe: for tests.
enum class SaveFault { kFail, kDie };
constexpr size_t kSaveChunk = 16384;
constexpr int kDiedStatus = 86;
void ArmSaveFault(int Countdown, SaveFault How);
// The steps the last save took (a failed one included).
int SaveStepsTaken();

}  // namespace pairs_file_testing
#endif

#endif  // APPLICATION_PAIRS_FILE_H
