// A sequence of tree operations decoded from the input bytes: adds (some
// telling what they did), deletes (of stored pairs and of pairs that may be
// absent), range walks both ways (some stopped by the callback), range
// counts and range deletes, cursors moved by placements and steps, freeing and re-making the tree
// with other types and lock sizes, calls with missing arguments, and allocation failures armed at
// byte-chosen points through the library's test hook. Keys and values are of all five types,
// numbers drawn mostly from a small domain so that keys repeat, with the limits, NaNs, signed zeros
// and raw bit patterns; strings on both sides of the inline limit, long ones, raw bytes, and the
// "no string" thing.
//
// After every step the tree is checked against a std::set of pairs: its
// count, every node in order (contents, order, the form of string things),
// stored heights, the nodes' cached copies of their children's heights and
// AVL balance, and a full walk. A failed add leaves the tree exactly as it
// was. Leaks are AddressSanitizer's to find.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeTesting.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/library/PairModel.h"
#include "tests/library/TreeLayout.h"

namespace {

using pair_model::InsideEnd;
using pair_model::InsideStart;
using pair_model::Model;
using pair_model::ModelPair;
using pair_model::ModelWalk;
using pair_model::RangeBound;
using pair_model::SamePair;

constexpr type_code kTypes[] = {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE, B_DOUBLE_TYPE,
                                B_STRING_TYPE};

// A caller's thing for a model value: its own text (no library
// allocation, so that an armed failure hits the operation under test),
// sometimes in the long form even when short, or the "no string" thing.
struct CallerThing {
  Model value;
  bool noString = false;  // a long-form thing whose pointer is NULL
  bool longForm = false;  // a short text given in the long form
  AVLDupThingUnion Thing() const {
    AVLDupThingUnion Result = value.Borrowed();
    if (value.type == B_STRING_TYPE && (noString || longForm)) {
      std::memset(&Result, 0, sizeof(Result));
      Result.longStringThing.stringPntr =
          noString ? nullptr : const_cast<char *>(value.text.c_str());
      Result.longStringThing.isLongString = 1;
    }
    return Result;
  }
};

// Checks stored heights, balance and the child-height cache (where nodes
// carry one) below NodePntr; returns the true height.
uint32 CheckHeights(const inspection::Node *NodePntr) {
  if (NodePntr == nullptr) return 0;
  const uint32 Smaller = CheckHeights(NodePntr->smallerChildPntr);
  const uint32 Larger = CheckHeights(NodePntr->largerChildPntr);
  const uint32 Height = (Smaller > Larger ? Smaller : Larger) + 1;
  FUZZ_CHECK(NodePntr->height == Height);
  FUZZ_CHECK((Smaller > Larger ? Smaller - Larger : Larger - Smaller) <= 1);
  if (avldup_layout::kNodeHasChildHeightCache) {
    const inspection::CachedChildHeights Cached = inspection::CachedHeightsOf(NodePntr);
    FUZZ_CHECK(Cached.smaller == Smaller);
    FUZZ_CHECK(Cached.larger == Larger);
  }
  return Height;
}

// A string thing the library stored: inline and zero-padded when short,
// else a heap copy with zero fillers and the flag set.
void CheckStoredString(const AVLDupThingUnion &Thing) {
  const auto *Bytes = reinterpret_cast<const unsigned char *>(&Thing);
  const char *Text = inspection::TextOf(Thing);
  FUZZ_CHECK(Text != nullptr);
  const size_t Length = std::strlen(Text);
  if (Length <= AVLDUP_MAX_INLINE_STRING_LENGTH) {
    FUZZ_CHECK(Text == Thing.shortStringThing);
    for (size_t i = Length; i < sizeof(Thing); ++i) FUZZ_CHECK(Bytes[i] == 0);
  } else {
    FUZZ_CHECK(Bytes[sizeof(Thing) - 1] != 0);
    for (size_t i = sizeof(char *); i + 1 < sizeof(Thing); ++i) FUZZ_CHECK(Bytes[i] == 0);
  }
}

class TreeSession {
 public:
  explicit TreeSession(FuzzedDataProvider *Input) : input_(Input) {}
  ~TreeSession() { AVLDupFreeTree(tree_); }

  void Run() {
    Remake();
    while (input_->remaining_bytes() > 0) {
      Step();
      Check();
    }
  }

 private:
  void Step() {
    switch (input_->ConsumeIntegralInRange<int>(0, 14)) {
      case 0:
      case 1:
      case 2:
        Add(DecodePair());
        break;
      case 3:
        Delete(DecodePair());
        break;
      case 4:
        DeleteStored();
        break;
      case 5:
        Walk();
        break;
      case 6:
        Remake();
        break;
      case 7:
        ArmFailure(input_->ConsumeIntegralInRange<int>(1, 6));
        break;
      case 8:
        MissingArguments();
        break;
      case 9:
        AddStoredAgain();
        break;
      case 10:
        AddTelling(DecodePair());
        break;
      case 11:
        DeleteRange();
        break;
      case 12:
        CountRange();
        break;
      case 13:
        WalkBackward();
        break;
      default:
        MoveACursor();
    }
  }

  // Makes the Countdown-th next allocation of the library fail.
  void ArmFailure(int Countdown) {
    AVLDupTestSetAllocationCountdown(Countdown);
    failAt_ = AVLDupTestGetAllocationCount() + Countdown;
  }

  // Whether the armed failure struck since the library had made Before
  // allocation attempts.
  bool FailureStruck(long Before) {
    const bool Struck = failAt_ > Before && failAt_ <= AVLDupTestGetAllocationCount();
    if (Struck) failAt_ = -1;
    return Struck;
  }

  type_code DecodeType() { return kTypes[input_->ConsumeIntegralInRange<int>(0, 4)]; }

  void Remake() {
    AVLDupFreeTree(tree_);
    model_.clear();
    keyType_ = DecodeType();
    valueType_ = DecodeType();
    const uint32 Readers = input_->ConsumeIntegralInRange<uint32>(0, 2);
    const char *Name = input_->ConsumeBool() ? "fuzzed" : nullptr;
    const long Before = AVLDupTestGetAllocationCount();
    tree_ = AVLDupAllocTree(keyType_, valueType_, Name, Readers);
    FUZZ_CHECK((tree_ == nullptr) == FailureStruck(Before));
    if (tree_ == nullptr) return;
    FUZZ_CHECK(inspection::View(tree_)->maxSimultaneousReaders == Readers);
    FUZZ_CHECK((inspection::View(tree_)->accessSemaphoreID >= 0) == (Readers > 0));
  }

  int64 DecodeInteger(int64 Lowest, int64 Highest) {
    const uint8_t How = input_->ConsumeIntegral<uint8_t>();
    if (How < 160) return static_cast<int64>(How % 9) - 4;
    const int64 Specials[] = {Lowest, Highest, Lowest + 1, Highest - 1, -1, 0};
    if (How < 220) return Specials[How % 6];
    return input_->ConsumeIntegralInRange<int64>(Lowest, Highest);
  }

  double DecodeFloating(bool Single) {
    const uint8_t How = input_->ConsumeIntegral<uint8_t>();
    if (How < 128) return (static_cast<int>(How % 9) - 4) * 0.5;
    const double Inf = std::numeric_limits<double>::infinity();
    const double Specials[] = {std::numeric_limits<double>::quiet_NaN(),
                               -std::numeric_limits<double>::quiet_NaN(),
                               -Inf,
                               Inf,
                               -0.0,
                               0.0,
                               Single ? FLT_MAX : DBL_MAX,
                               Single ? FLT_TRUE_MIN : DBL_TRUE_MIN};
    if (How < 200) return Specials[How % 8];
    if (Single) {
      const uint32_t Bits = input_->ConsumeIntegral<uint32_t>();
      float Value;
      std::memcpy(&Value, &Bits, sizeof Value);
      return Value;
    }
    const uint64_t Bits = input_->ConsumeIntegral<uint64_t>();
    double Value;
    std::memcpy(&Value, &Bits, sizeof Value);
    return Value;
  }

  std::string DecodeText(uint8_t How) {
    const size_t Lengths[] = {0,
                              1,
                              2,
                              AVLDUP_MAX_INLINE_STRING_LENGTH - 1,
                              AVLDUP_MAX_INLINE_STRING_LENGTH,
                              AVLDUP_MAX_INLINE_STRING_LENGTH + 1,
                              40,
                              input_->ConsumeIntegralInRange<size_t>(0, 300)};
    const size_t Length = Lengths[How % 8];
    std::string Text;
    if (How & 0x80) {
      Text = input_->ConsumeBytesAsString(Length);
      for (char &Byte : Text) {
        if (Byte == '\0') Byte = '0';
      }
    } else {
      // Few letters, so that equal and neighbouring texts are common.
      const char Letter = static_cast<char>('a' + (How >> 3) % 3);
      Text.assign(Length, Letter);
      if (!Text.empty()) Text.back() = static_cast<char>('0' + (How >> 5) % 3);
    }
    return Text;
  }

  CallerThing DecodeThing(type_code Type) {
    CallerThing Result;
    Result.value.type = Type;
    switch (Type) {
      case B_INT32_TYPE:
        Result.value.integer = DecodeInteger(INT32_MIN, INT32_MAX);
        break;
      case B_INT64_TYPE:
        Result.value.integer = DecodeInteger(INT64_MIN, INT64_MAX);
        break;
      case B_FLOAT_TYPE:
        Result.value.floating = DecodeFloating(true);
        break;
      case B_DOUBLE_TYPE:
        Result.value.floating = DecodeFloating(false);
        break;
      default: {
        const uint8_t How = input_->ConsumeIntegral<uint8_t>();
        const uint8_t Form = input_->ConsumeIntegral<uint8_t>();
        Result.value.text = DecodeText(How);
        Result.noString = Form >= 240;
        Result.longForm = Form >= 200 && !Result.noString;
        if (Result.noString) Result.value.text.clear();  // stored as the empty string
      }
    }
    return Result;
  }

  std::pair<CallerThing, CallerThing> DecodePair() {
    return {DecodeThing(keyType_), DecodeThing(valueType_)};
  }

  static ModelPair ModelOf(const std::pair<CallerThing, CallerThing> &Pair) {
    return {Pair.first.value, Pair.second.value};
  }

  void Add(const std::pair<CallerThing, CallerThing> &Pair) {
    const AVLDupThingUnion Key = Pair.first.Thing(), Value = Pair.second.Thing();
    const long Before = AVLDupTestGetAllocationCount();
    const bool Added = AVLDupAdd(tree_, &Key, &Value);
    if (tree_ == nullptr) {
      FUZZ_CHECK(!Added);
      return;
    }
    // False exactly when memory ran out; then the tree is as it was.
    FUZZ_CHECK(Added != FailureStruck(Before));
    if (Added) model_.insert(ModelOf(Pair));
  }

  void Delete(const std::pair<CallerThing, CallerThing> &Pair) {
    const AVLDupThingUnion Key = Pair.first.Thing(), Value = Pair.second.Thing();
    const bool Deleted = AVLDupDelete(tree_, &Key, &Value);
    FUZZ_CHECK(Deleted == (model_.erase(ModelOf(Pair)) == 1));
  }

  // The stored pair at a byte-chosen place, as a caller would name it.
  bool PickStored(std::pair<CallerThing, CallerThing> *Pair) {
    if (model_.empty()) return false;
    auto It = model_.begin();
    std::advance(It, input_->ConsumeIntegralInRange<size_t>(0, model_.size() - 1));
    Pair->first.value = It->first;
    Pair->second.value = It->second;
    return true;
  }

  void DeleteStored() {
    std::pair<CallerThing, CallerThing> Pair;
    if (PickStored(&Pair)) Delete(Pair);
  }

  // Adding a stored pair again succeeds and changes nothing.
  void AddStoredAgain() {
    std::pair<CallerThing, CallerThing> Pair;
    if (!PickStored(&Pair)) return;
    const AVLDupThingUnion Key = Pair.first.Thing(), Value = Pair.second.Thing();
    const long Before = AVLDupTestGetAllocationCount();
    const bool Added = AVLDupAdd(tree_, &Key, &Value);
    FUZZ_CHECK(Added != FailureStruck(Before));
    FUZZ_CHECK(AVLDupGetTreeCount(tree_) == model_.size());
  }

  // The add that tells: what it did, or a failure exactly when memory ran
  // out (the tree then as it was).
  void AddTelling(const std::pair<CallerThing, CallerThing> &Pair) {
    const AVLDupThingUnion Key = Pair.first.Thing(), Value = Pair.second.Thing();
    const long Before = AVLDupTestGetAllocationCount();
    const AVLDupAddResultEnum Result = AVLDupAddWithResult(tree_, &Key, &Value);
    if (tree_ == nullptr) {
      FUZZ_CHECK(Result == AVLDUP_ADD_FAILED);
      return;
    }
    if (FailureStruck(Before)) {
      FUZZ_CHECK(Result == AVLDUP_ADD_FAILED);
      return;
    }
    const bool New = model_.count(ModelOf(Pair)) == 0;
    FUZZ_CHECK(Result == (New ? AVLDUP_ADDED_A_PAIR : AVLDUP_ALREADY_IN_TREE));
    model_.insert(ModelOf(Pair));
  }

  // A range's two ends decoded, with the things the library reads.
  struct DecodedRange {
    CallerThing startKey, startValue, endKey, endValue;
    RangeBound start, end;
    AVLDupThingUnion sk, sv, ek, ev;
    const AVLDupThingUnion *StartKey() const { return start.present ? &sk : nullptr; }
    const AVLDupThingUnion *StartValue() const { return start.withValue ? &sv : nullptr; }
    const AVLDupThingUnion *EndKey() const { return end.present ? &ek : nullptr; }
    const AVLDupThingUnion *EndValue() const { return end.withValue ? &ev : nullptr; }
  };

  DecodedRange DecodeRange() {
    DecodedRange R;
    R.start = DecodeBound(&R.startKey, &R.startValue);
    R.end = DecodeBound(&R.endKey, &R.endValue);
    R.sk = R.startKey.Thing();
    R.sv = R.startValue.Thing();
    R.ek = R.endKey.Thing();
    R.ev = R.endValue.Thing();
    return R;
  }

  std::vector<ModelPair> Inside(const DecodedRange &R) const {
    std::vector<ModelPair> Pairs;
    for (const ModelPair &Pair : model_) {
      if (InsideStart(R.start, Pair) && InsideEnd(R.end, Pair)) Pairs.push_back(Pair);
    }
    return Pairs;
  }

  // The range removal allocates nothing: an armed failure never stops it.
  void DeleteRange() {
    const DecodedRange R = DecodeRange();
    const long Before = AVLDupTestGetAllocationCount();
    uint32 Removed = 12345;
    const bool Done = AVLDupDeleteRange(tree_, R.StartKey(), R.StartValue(), R.start.include,
                                        R.EndKey(), R.EndValue(), R.end.include, &Removed);
    FUZZ_CHECK(AVLDupTestGetAllocationCount() == Before);
    if (tree_ == nullptr) {
      FUZZ_CHECK(!Done && Removed == 0);
      return;
    }
    const std::vector<ModelPair> Expected = Inside(R);
    FUZZ_CHECK(Done && Removed == Expected.size());
    for (const ModelPair &Pair : Expected) model_.erase(Pair);
  }

  void CountRange() {
    const DecodedRange R = DecodeRange();
    uint32 Count = 12345;
    const bool Done = AVLDupCountRange(tree_, R.StartKey(), R.StartValue(), R.start.include,
                                       R.EndKey(), R.EndValue(), R.end.include, &Count);
    FUZZ_CHECK(Done == (tree_ != nullptr));
    FUZZ_CHECK(Count == (tree_ == nullptr ? 0 : Inside(R).size()));
  }

  void WalkBackward() {
    const DecodedRange R = DecodeRange();
    ModelWalk Seen{keyType_, valueType_, {}, input_->ConsumeIntegralInRange<size_t>(0, 4)};
    const bool Done =
        AVLDupIterateBackward(tree_, R.StartKey(), R.StartValue(), R.start.include, R.EndKey(),
                              R.EndValue(), R.end.include, ModelWalk::Collect, &Seen);
    if (tree_ == nullptr) {
      FUZZ_CHECK(!Done && Seen.pairs.empty());
      return;
    }
    std::vector<ModelPair> Expected = Inside(R);
    std::reverse(Expected.begin(), Expected.end());
    const bool Stopped = Seen.stopAfter > 0 && Expected.size() >= Seen.stopAfter;
    if (Stopped) Expected.resize(Seen.stopAfter);
    FUZZ_CHECK(Done == !Stopped);
    FUZZ_CHECK(Seen.pairs.size() == Expected.size());
    for (size_t i = 0; i < Expected.size(); ++i) FUZZ_CHECK(SamePair(Seen.pairs[i], Expected[i]));
  }

  // A cursor opened, moved by byte-chosen placements and steps, each landing
  // where the model says, and closed again.
  void MoveACursor() {
    AVLDupCursorRecord Cursor;
    const bool Open = AVLDupOpenCursor(tree_, &Cursor);
    FUZZ_CHECK(Open == (tree_ != nullptr));
    if (!Open) return;
    const std::vector<ModelPair> Pairs(model_.begin(), model_.end());
    const long Count = static_cast<long>(Pairs.size());
    long Index = -1;  // the place between the ends
    const int Moves = input_->ConsumeIntegralInRange<int>(1, 8);
    for (int Move = 0; Move < Moves && input_->remaining_bytes() > 0; Move++) {
      bool On = false;
      switch (input_->ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
          On = AVLDupMoveCursorToNext(&Cursor);
          Index = Index < 0 ? (Count > 0 ? 0 : -1) : (Index + 1 < Count ? Index + 1 : -1);
          break;
        case 1:
          On = AVLDupMoveCursorToPrevious(&Cursor);
          Index = Index < 0 ? Count - 1 : Index - 1;
          break;
        case 2:
          On = AVLDupMoveCursorToFirst(&Cursor);
          Index = Count > 0 ? 0 : -1;
          break;
        case 3:
          On = AVLDupMoveCursorToLast(&Cursor);
          Index = Count - 1;
          break;
        default: {
          CallerThing Key, Value;
          RangeBound At = DecodeBound(&Key, &Value);
          const AVLDupCursorPlacementEnum Placement =
              static_cast<AVLDupCursorPlacementEnum>(input_->ConsumeIntegralInRange<int>(0, 3));
          const AVLDupThingUnion K = Key.Thing(), V = Value.Thing();
          if (!At.present) {
            // No key: refused, the cursor stays where it is.
            FUZZ_CHECK(!AVLDupMoveCursorToBound(&Cursor, nullptr, &V, Placement));
            On = Index >= 0;
            break;
          }
          On = AVLDupMoveCursorToBound(&Cursor, &K, At.withValue ? &V : nullptr, Placement);
          Index = pair_model::PlacementIndex(Pairs, At, Placement);
        }
      }
      FUZZ_CHECK(On == (Index >= 0));
      FUZZ_CHECK((Cursor.keyPntr != nullptr) == On && (Cursor.valuePntr != nullptr) == On);
      if (On) {
        const ModelPair Seen{Model::FromThing(keyType_, *Cursor.keyPntr),
                             Model::FromThing(valueType_, *Cursor.valuePntr)};
        FUZZ_CHECK(SamePair(Seen, Pairs[static_cast<size_t>(Index)]));
      }
    }
    AVLDupCloseCursor(&Cursor);
  }

  void MissingArguments() {
    const std::pair<CallerThing, CallerThing> Pair = DecodePair();
    const AVLDupThingUnion Key = Pair.first.Thing(), Value = Pair.second.Thing();
    FUZZ_CHECK(!AVLDupAdd(tree_, nullptr, &Value));
    FUZZ_CHECK(!AVLDupAdd(tree_, &Key, nullptr));
    FUZZ_CHECK(!AVLDupDelete(tree_, &Key, nullptr));
    FUZZ_CHECK(!AVLDupDelete(tree_, nullptr, &Value));
    FUZZ_CHECK(
        !AVLDupIterate(tree_, nullptr, nullptr, true, nullptr, nullptr, true, nullptr, nullptr));
  }

  RangeBound DecodeBound(CallerThing *Key, CallerThing *Value) {
    RangeBound Bound;
    const uint8_t Kind = input_->ConsumeIntegral<uint8_t>();
    Bound.present = Kind % 4 != 0;
    Bound.withValue = Kind % 4 >= 2;
    Bound.include = (Kind & 0x10) != 0;
    if (Bound.present) {
      auto Pair = DecodePair();
      // Bounds are plain texts: "no string" orders before them all.
      Pair.first.noString = Pair.second.noString = false;
      *Key = Pair.first;
      *Value = Pair.second;
      Bound.pair = ModelOf(Pair);
    }
    return Bound;
  }

  void Walk() {
    CallerThing StartKey, StartValue, EndKey, EndValue;
    const RangeBound Start = DecodeBound(&StartKey, &StartValue);
    const RangeBound End = DecodeBound(&EndKey, &EndValue);
    ModelWalk Seen{keyType_, valueType_, {}, input_->ConsumeIntegralInRange<size_t>(0, 4)};
    const AVLDupThingUnion SK = StartKey.Thing(), SV = StartValue.Thing();
    const AVLDupThingUnion EK = EndKey.Thing(), EV = EndValue.Thing();
    const bool Done =
        AVLDupIterate(tree_, Start.present ? &SK : nullptr, Start.withValue ? &SV : nullptr,
                      Start.include, End.present ? &EK : nullptr, End.withValue ? &EV : nullptr,
                      End.include, ModelWalk::Collect, &Seen);
    if (tree_ == nullptr) {
      FUZZ_CHECK(!Done && Seen.pairs.empty());
      return;
    }
    std::vector<ModelPair> Expected;
    for (const ModelPair &Pair : model_) {
      if (InsideStart(Start, Pair) && InsideEnd(End, Pair)) Expected.push_back(Pair);
    }
    const bool Stopped = Seen.stopAfter > 0 && Expected.size() >= Seen.stopAfter;
    if (Stopped) Expected.resize(Seen.stopAfter);
    FUZZ_CHECK(Done == !Stopped);
    FUZZ_CHECK(Seen.pairs.size() == Expected.size());
    for (size_t i = 0; i < Expected.size(); ++i) FUZZ_CHECK(SamePair(Seen.pairs[i], Expected[i]));
  }

  void Check() {
    if (tree_ == nullptr) return;
    const inspection::Tree *Record = inspection::View(tree_);
    FUZZ_CHECK(AVLDupGetTreeCount(tree_) == model_.size());
    FUZZ_CHECK((Record->rootPntr == nullptr) == model_.empty());
    CheckHeights(Record->rootPntr);
    const std::vector<const inspection::Node *> Nodes = inspection::InOrder(tree_);
    FUZZ_CHECK(Nodes.size() == model_.size());
    auto It = model_.begin();
    for (const inspection::Node *Node : Nodes) {
      if (keyType_ == B_STRING_TYPE) CheckStoredString(Node->key);
      if (valueType_ == B_STRING_TYPE) CheckStoredString(Node->value);
      const ModelPair Stored{Model::FromThing(keyType_, Node->key),
                             Model::FromThing(valueType_, Node->value)};
      FUZZ_CHECK(SamePair(Stored, *It));
      ++It;
    }
    ModelWalk Everything{keyType_, valueType_, {}};
    FUZZ_CHECK(AVLDupIterate(tree_, nullptr, nullptr, false, nullptr, nullptr, false,
                             ModelWalk::Collect, &Everything));
    FUZZ_CHECK(Everything.pairs.size() == model_.size());
  }

  FuzzedDataProvider *input_;
  AVLDupTreePointer tree_ = nullptr;
  type_code keyType_ = B_INT32_TYPE, valueType_ = B_INT32_TYPE;
  std::set<ModelPair> model_;
  long failAt_ = -1;  // the allocation attempt an armed failure strikes
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  AVLDupTestSetAllocationCountdown(0);
  FuzzedDataProvider Input(Data, Size);
  {
    TreeSession Session(&Input);
    Session.Run();
  }
  AVLDupTestSetAllocationCountdown(0);
  return 0;
}
