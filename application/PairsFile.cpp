/*
 * Turns a pairs file into a tree and a tree into a pairs file. ReadPairsFile loads the bytes under
 * a size limit and passes them to ReadPairsText, which checks the header and adds the other lines
 * to a new tree; the first fault ends the reading without a tree. WritePairsFile builds the whole
 * text in memory, writes it to a temporary file in the target's folder and renames that over the
 * target, so a failure before the rename leaves the old file as it was. With AVL_FAULT_INJECTION,
 * SaveStepFails can make a chosen save step fail.
 */
#include "application/PairsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "application/AVLDupTreeRecords.h"
#include "application/AVLTestGlobals.h"
#include "application/PairsText.h"

namespace {

// The closing space is part of the prefix, so ReadHeader finds the version as the next word and
// PairsHeaderLine can append it directly.
constexpr std::string_view kMagic = "AVLDupTree pairs ";
constexpr std::string_view kVersion = "1";
constexpr size_t kWriteChunk = 16384;

// ---------------------------------------------------------------------------
// The seam of the save steps.
// ---------------------------------------------------------------------------

#ifdef AVL_FAULT_INJECTION
int g_SaveCountdown = 0;
pairs_file_testing::SaveFault g_SaveFaultHow = pairs_file_testing::SaveFault::kFail;
int g_SaveSteps = 0;
#endif

// Counts one save step; true (with errno set as the system would) when the
// step is to fail.
bool SaveStepFails() {
#ifdef AVL_FAULT_INJECTION
  ++g_SaveSteps;
  // A countdown of 3 goes to 2, 1, 0 and fails the third step from now, then stays at 0, so later
  // steps pass. A save whose text fits one write takes five steps: create, write, fsync, close,
  // rename.
  if (g_SaveCountdown > 0 && --g_SaveCountdown == 0) {
    if (g_SaveFaultHow == pairs_file_testing::SaveFault::kDie) {
      // _exit ends the process with no cleanup, so the temporary file stays behind as it would
      // after a crash.
      _exit(pairs_file_testing::kDiedStatus);
    }
    errno = ENOSPC;
    return true;
  }
#endif
  return false;
}

// ---------------------------------------------------------------------------
// Reading.
// ---------------------------------------------------------------------------

const char *TypeName(type_code Type) {
  for (int i = 0; i < MAX_TYPE_NAMES; i++) {
    if (g_TypeCodes[i] == Type) return g_TypeNames[i];
  }
  return NULL;
}

bool TypeNamed(std::string_view Name, type_code *TypePntr) {
  for (int i = 0; i < MAX_TYPE_NAMES; i++) {
    if (Name == g_TypeNames[i]) {
      *TypePntr = g_TypeCodes[i];
      return true;
    }
  }
  return false;
}

bool Fault(PairsFault *FaultPntr, int Line, std::string_view LineText, size_t Offset,
           std::string Message) {
  FaultPntr->line = Line;
  FaultPntr->column = Line > 0 ? pairs_text::ColumnOf(LineText, Offset) : 0;
  FaultPntr->message = std::move(Message);
  return false;
}

// A line must be text: UTF-8 without NUL or other control bytes than tab.
bool CheckText(std::string_view Line, int LineNumber, PairsFault *FaultPntr) {
  for (size_t At = 0; At < Line.size();) {
    const unsigned char Byte = static_cast<unsigned char>(Line[At]);
    const size_t Length = pairs_text::Utf8SequenceLength(Line.substr(At));
    // A length of 0 marks a byte that starts no valid UTF-8 sequence. Testing only the first byte
    // for control codes is enough, as the later bytes of a sequence are 0x80 or above.
    if (Length == 0 || (Byte < 0x20 && Byte != '\t')) {
      char Buffer[64];
      std::snprintf(Buffer, sizeof(Buffer), "not text: the byte 0x%02X", Byte);
      return Fault(FaultPntr, LineNumber, Line, At, Buffer);
    }
    At += Length;
  }
  return true;
}

// "AVLDupTree pairs 1 key TYPE value TYPE", words parted by one space.
bool ReadHeader(std::string_view Line, type_code *KeyTypePntr, type_code *ValueTypePntr,
                PairsFault *FaultPntr) {
  const std::string Expected = "the first line must be \"AVLDupTree pairs 1 key TYPE value TYPE\"";
  if (Line.substr(0, kMagic.size()) != kMagic) {
    return Fault(FaultPntr, 1, Line, 0, "not a pairs file: " + Expected);
  }
  std::vector<std::string_view> Words;
  // A good line gives seven words, numbered from 0: "AVLDupTree", "pairs", "1", "key", a type,
  // "value", a type. Each space splits, so a doubled space yields an empty word and fails a check
  // below.
  for (size_t At = 0;;) {
    const size_t Space = Line.find(' ', At);
    Words.push_back(Line.substr(At, Space == std::string_view::npos ? Space : Space - At));
    if (Space == std::string_view::npos) break;
    At = Space + 1;
  }
  // A missing word is an empty one at the end of the line.
  auto WordAt = [&](size_t Index) {
    return Index < Words.size() ? Words[Index] : Line.substr(Line.size());
  };
  // The words are views into Line, so the distance between the data pointers is the offset; a
  // copied word would break this.
  auto OffsetOf = [&Line](std::string_view Word) {
    return static_cast<size_t>(Word.data() - Line.data());
  };
  const std::string_view Version = WordAt(2);
  if (Version != kVersion) {
    return Fault(
        FaultPntr, 1, Line, OffsetOf(Version),
        "a pairs file of version \"" + std::string(Version) + "\": this program reads version 1");
  }
  for (size_t Which = 0; Which < 2; Which++) {
    const char *Label = Which == 0 ? "key" : "value";
    const std::string_view Word = WordAt(3 + 2 * Which);
    if (Word != Label) {
      return Fault(FaultPntr, 1, Line, OffsetOf(Word),
                   std::string("expected \"") + Label + "\": " + Expected);
    }
    const std::string_view Name = WordAt(4 + 2 * Which);
    if (!TypeNamed(Name, Which == 0 ? KeyTypePntr : ValueTypePntr)) {
      return Fault(FaultPntr, 1, Line, OffsetOf(Name),
                   std::string("unknown ") + Label + " type \"" + std::string(Name) +
                       "\": B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE or "
                       "B_STRING_TYPE");
    }
  }
  if (Words.size() > 7) {
    // Minus 1 points at the space before the eighth word, where the surplus begins.
    return Fault(FaultPntr, 1, Line, OffsetOf(Words[7]) - 1,
                 "more than the two types on the first line");
  }
  return true;
}

// The next line of Text from *AtPntr, without its line feed and a
// carriage return before it; false at the end.
bool NextLine(std::string_view Text, size_t *AtPntr, std::string_view *LinePntr) {
  // "a\n" gives the line "a" and then stops, with no empty last line; "a" alone gives the same.
  // Without a final line feed *AtPntr ends one past the size, hence >= and not ==.
  if (*AtPntr >= Text.size()) return false;
  const size_t End = Text.find('\n', *AtPntr);
  const size_t Stop = End == std::string_view::npos ? Text.size() : End;
  std::string_view Line = Text.substr(*AtPntr, Stop - *AtPntr);
  if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
  *LinePntr = Line;
  *AtPntr = Stop + 1;
  return true;
}

struct TreeDeleter {
  void operator()(AVLDupTreeStruct *TreePntr) const { AVLDupFreeTree(TreePntr); }
};
using OwnedTree = std::unique_ptr<AVLDupTreeStruct, TreeDeleter>;

bool AddLine(AVLDupTreePointer TreePntr, std::string_view Line, int LineNumber,
             PairsFault *FaultPntr) {
  const type_code KeyType = TreePntr->keyType;
  const type_code ValueType = TreePntr->valueType;
  AVLDupThingUnion Key, Value;
  pairs_text::Fault LineFault;
  if (!pairs_text::ReadPairLine(Line, KeyType, ValueType, &Key, &Value, &LineFault)) {
    return Fault(FaultPntr, LineNumber, Line, LineFault.offset, LineFault.message);
  }
  // A repeated pair is no fault here: only a false from AVLDupAdd is. Key and Value are released
  // on both outcomes, before the result is looked at.
  const bool Added = AVLDupAdd(TreePntr, &Key, &Value);
  AVLDupFreeThingArray(&Key, KeyType, 1);
  AVLDupFreeThingArray(&Value, ValueType, 1);
  if (!Added) return Fault(FaultPntr, LineNumber, Line, 0, "out of memory for this pair");
  return true;
}

// ---------------------------------------------------------------------------
// Saving.
// ---------------------------------------------------------------------------

std::string SystemError(const char *WhatPntr) {
  return std::string(WhatPntr) + ": " + std::strerror(errno);
}

// The folder part of a path ("." for a bare name) and the name in it.
void SplitPath(const std::string &Path, std::string *FolderPntr, std::string *NamePntr) {
  const size_t Slash = Path.rfind('/');
  // "a/b/c" gives "a/b" and "c", and "/c" gives "/" and "c". "a/" gives an empty name, which
  // WritePairsFile refuses.
  if (Slash == std::string::npos) {
    *FolderPntr = ".";
    *NamePntr = Path;
  } else {
    *FolderPntr = Slash == 0 ? "/" : Path.substr(0, Slash);
    *NamePntr = Path.substr(Slash + 1);
  }
}

// A new file beside the target, named so that no one mistakes it for a
// pairs file of the user's: ".NAME.saving-PID-N". -1 with errno set when it
// cannot be made.
int MakeTemporaryFile(const std::string &Folder, const std::string &Name, std::string *PathPntr) {
  // Static, so two saves in one process do not try the same name; the process ID keeps running
  // programs apart.
  static int Counter = 0;
  for (int Attempt = 0; Attempt < 100; Attempt++) {
    *PathPntr = Folder + "/." + Name + ".saving-" + std::to_string(getpid()) + "-" +
                std::to_string(++Counter);
    if (SaveStepFails()) return -1;
    const int Descriptor =
        open(PathPntr->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    // O_EXCL makes open fail on a name that exists, and only then is the next number tried; other
    // errors go straight back.
    if (Descriptor >= 0 || errno != EEXIST) return Descriptor;
  }
  return -1;
}

bool WriteAll(int Descriptor, std::string_view Text) {
  while (!Text.empty()) {
    // 20000 bytes go out as 16384 and then 3616, each counted as a save step. write may take less
    // than it is given, so only what it took is dropped and the loop sends the rest.
    const size_t Chunk = std::min(Text.size(), kWriteChunk);
    if (SaveStepFails()) return false;
    const ssize_t Written = write(Descriptor, Text.data(), Chunk);
    if (Written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Text.remove_prefix(static_cast<size_t>(Written));
  }
  return true;
}

// The file to replace: a symbolic link's own target, so that the link
// stays a link.
std::string ResolvedTarget(const std::string &Path) {
  struct stat Info;
  if (lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Path;
  char Resolved[PATH_MAX];
  if (realpath(Path.c_str(), Resolved) == NULL) return Path;
  return Resolved;
}

}  // namespace

std::string PairsFault::Text() const {
  if (line <= 0) return message;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

std::string PairsHeaderLine(type_code KeyType, type_code ValueType) {
  const char *KeyName = TypeName(KeyType);
  const char *ValueName = TypeName(ValueType);
  // A type outside the table has no name and so no header; PairsTextOfTree takes the empty string
  // as failure.
  if (KeyName == NULL || ValueName == NULL) return std::string();
  return std::string(kMagic) + std::string(kVersion) + " key " + KeyName + " value " + ValueName;
}

AVLDupTreePointer ReadPairsText(std::string_view Text, const char *TreeName,
                                PairsFault *FaultPntr) {
  size_t At = 0;
  std::string_view Line;
  if (!NextLine(Text, &At, &Line)) {
    Fault(FaultPntr, 1, std::string_view(), 0, "the file is empty, not a pairs file");
    return NULL;
  }
  type_code KeyType = 0, ValueType = 0;
  if (!CheckText(Line, 1, FaultPntr) || !ReadHeader(Line, &KeyType, &ValueType, FaultPntr)) {
    return NULL;
  }
  OwnedTree Tree(AVLDupAllocTree(KeyType, ValueType, TreeName, 1));
  if (Tree == nullptr) {
    Fault(FaultPntr, 0, std::string_view(), 0, "out of memory for the tree");
    return NULL;
  }
  for (int LineNumber = 2; NextLine(Text, &At, &Line); LineNumber++) {
    if (Line.empty()) continue;
    if (!CheckText(Line, LineNumber, FaultPntr) ||
        !AddLine(Tree.get(), Line, LineNumber, FaultPntr)) {
      return NULL;
    }
  }
  // Hands the tree to the caller, who must free it with AVLDupFreeTree; without release the
  // deleter would free it here.
  return Tree.release();
}

AVLDupTreePointer ReadPairsFile(const std::string &Path, const char *TreeName,
                                PairsFault *FaultPntr) {
  // Never waits: a FIFO opened without O_NONBLOCK would block until a
  // writer comes.
  const int Descriptor = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (Descriptor < 0) {
    Fault(FaultPntr, 0, std::string_view(), 0,
          errno == ENOENT ? "there is no such file" : SystemError("it cannot be opened"));
    return NULL;
  }
  struct stat Info;
  std::string Text;
  // Examines the open descriptor and not the path, so the checks and the reads concern the same
  // file.
  bool Readable = fstat(Descriptor, &Info) == 0;
  if (!Readable) {
    Fault(FaultPntr, 0, std::string_view(), 0, SystemError("it cannot be examined"));
  } else if (S_ISDIR(Info.st_mode)) {
    Readable = Fault(FaultPntr, 0, std::string_view(), 0, "it is a folder, not a pairs file");
  } else if (S_ISFIFO(Info.st_mode)) {
    Readable = Fault(FaultPntr, 0, std::string_view(), 0, "it is a FIFO, not a pairs file");
  } else if (!S_ISREG(Info.st_mode)) {
    Readable =
        Fault(FaultPntr, 0, std::string_view(), 0, "it is a device or a socket, not a pairs file");
  } else if (static_cast<unsigned long long>(Info.st_size) > kLargestPairsFile) {
    Readable = Fault(FaultPntr, 0, std::string_view(), 0,
                     "it is too large: " + std::to_string(Info.st_size) +
                         " bytes, and a pairs file holds at most 16 MiB");
  } else {
    // Read at most one byte more than the limit: a file that grows while
    // it is read is still refused.
    Text.resize(static_cast<size_t>(Info.st_size) + 1);
    size_t Have = 0;
    while (Readable) {
      // A 100-byte file gets 101 bytes of room: one read takes 100, the next gives 0 and ends the
      // loop. A full buffer means the file grew, so the room doubles, up to the limit plus one;
      // filling even that leaves Have above the limit.
      if (Have == Text.size()) {
        if (Text.size() > kLargestPairsFile) break;
        Text.resize(std::min(Text.size() * 2, kLargestPairsFile + 1));
      }
      const ssize_t Got = read(Descriptor, &Text[Have], Text.size() - Have);
      if (Got < 0 && errno == EINTR) continue;
      if (Got < 0)
        Readable = Fault(FaultPntr, 0, std::string_view(), 0, SystemError("reading it failed"));
      if (Got <= 0) break;
      Have += static_cast<size_t>(Got);
    }
    Text.resize(Have);
    if (Readable && Have > kLargestPairsFile) {
      Readable = Fault(FaultPntr, 0, std::string_view(), 0,
                       "it is too large: a pairs file holds at most 16 MiB");
    }
  }
  close(Descriptor);
  if (!Readable) return NULL;
  return ReadPairsText(Text, TreeName, FaultPntr);
}

namespace {

bool AppendPairToText(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                      void *ExtraData) {
  // AVLDupIterate passes on a single pointer, so the tree, for its types, and the output string
  // travel together as a pair that lives on PairsTextOfTree's stack.
  auto *Context = static_cast<std::pair<AVLDupTreePointer, std::string *> *>(ExtraData);
  return pairs_text::AppendPairLine(KeyPntr, ValuePntr, Context->first->keyType,
                                    Context->first->valueType, Context->second);
}

}  // namespace

bool PairsTextOfTree(AVLDupTreePointer TreePntr, std::string *TextPntr) {
  if (TreePntr == NULL) return false;
  const std::string Header = PairsHeaderLine(TreePntr->keyType, TreePntr->valueType);
  if (Header.empty()) return false;
  TextPntr->assign(Header);
  TextPntr->push_back('\n');
  std::pair<AVLDupTreePointer, std::string *> Context(TreePntr, TextPntr);
  return AVLDupIterate(TreePntr, NULL, NULL, false, NULL, NULL, false, AppendPairToText, &Context);
}

bool WritePairsFile(const std::string &Path, AVLDupTreePointer TreePntr, std::string *ErrorPntr) {
#ifdef AVL_FAULT_INJECTION
  g_SaveSteps = 0;
#endif
  std::string Text;
  if (!PairsTextOfTree(TreePntr, &Text)) {
    *ErrorPntr = "the tree cannot be written as text";
    return false;
  }
  // The link is followed before the path is split, so the temporary file lands in the real
  // target's folder; rename cannot move a file between file systems.
  const std::string Target = ResolvedTarget(Path);
  std::string Folder, Name, TemporaryPath;
  SplitPath(Target, &Folder, &Name);
  if (Name.empty()) {
    *ErrorPntr = "no file name given";
    return false;
  }
  const int Descriptor = MakeTemporaryFile(Folder, Name, &TemporaryPath);
  if (Descriptor < 0) {
    *ErrorPntr = SystemError("a new file cannot be made in the folder");
    return false;
  }
  // A file that is replaced keeps its permissions.
  struct stat Old;
  if (stat(Target.c_str(), &Old) == 0 && S_ISREG(Old.st_mode)) {
    fchmod(Descriptor, Old.st_mode & 07777);
  }
  bool Done = WriteAll(Descriptor, Text);
  if (!Done) *ErrorPntr = SystemError("writing failed");
  // The data must reach the disk before the rename; otherwise a power cut could leave the target's
  // name on an incomplete file.
  if (Done && (SaveStepFails() || fsync(Descriptor) != 0)) {
    Done = false;
    *ErrorPntr = SystemError("writing to the disk failed");
  }
  // A failed step still lets go of the file.
  const bool CloseFails = SaveStepFails();
  const bool Closed = close(Descriptor) == 0 && !CloseFails;
  if (Done && !Closed) {
    Done = false;
    *ErrorPntr = SystemError("closing the file failed");
  }
  // rename swaps the file in one step: another program sees the old file or the new one, not a
  // part.
  if (Done && (SaveStepFails() || rename(TemporaryPath.c_str(), Target.c_str()) != 0)) {
    Done = false;
    *ErrorPntr = SystemError("the file cannot be replaced");
  }
  if (!Done) {
    unlink(TemporaryPath.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder. The new file is in
  // place whatever this gives, so its failure is not the save's.
  const int FolderDescriptor = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FolderDescriptor >= 0) {
    fsync(FolderDescriptor);
    close(FolderDescriptor);
  }
  return true;
}

#ifdef AVL_FAULT_INJECTION
namespace pairs_file_testing {

void ArmSaveFault(int Countdown, SaveFault How) {
  // 1 fails the very next save step, 0 disarms.
  g_SaveCountdown = Countdown;
  g_SaveFaultHow = How;
}

int SaveStepsTaken() {
  // Steps of the latest save, since WritePairsFile starts the count at 0; a test can run one good
  // save and then arm each step in turn.
  return g_SaveSteps;
}

}  // namespace pairs_file_testing
#endif
