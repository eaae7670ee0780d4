// Load on the tree's lock: reader threads walk one locked tree over and over
// while writer threads add and delete pairs in it, a bounded number of
// changes each.
//
// Every pair is a string key with a value computed from it, short (inline)
// and long (heap) texts mixed, so a reader that saw a pair half-made would
// find a value that does not belong to its key. Each walk must be in order
// and hold every pair that is never deleted. Readers take turns through
// every form of walk: whole-tree walks, and range walks whose ends are
// given in each bound form (none, a key alone with either flag, a key and a
// value included or excluded) among the pairs that are never deleted, some
// with a callback that stops early; each must report exactly the
// never-deleted pairs its range holds (or the number it stopped at), in
// order, beginning at the right one. At the end the tree must hold
// exactly what the writers' own records say (nothing lost, nothing extra)
// and be a valid AVL tree.
//
// No reader may starve. The lock serves waiters first come, first served,
// and each writer has at most one change under way, so the bound is: while
// a reader waits (from its call of AVLDupIterate to its first pair) at most
// 2 x writers changes finish -- the one each writer has queued or running
// when the reader queues, and one each that ended just before the reader's
// call but was counted after it. A wait can only pass the bound when the
// reader is descheduled between its call and its place in the queue. The
// waits are measured in changes finished (a shared counter) and printed with
// their spread and wall-clock length; they are figures, not assertions,
// since a descheduled thread is no fault. What is asserted does not depend
// on timing: every reader finishes walks while the writers still have
// changes to make, and its median wait keeps to the bound; a lock that lets
// writers pass waiting readers fails both.
// Set AVL_TEST_SEED to replay the writers' choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/PairModel.h"
#include "tests/library/RandomPairs.h"
#include "tests/library/TreeStructure.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChangesPerWriter = 1500;
constexpr int kPermanentPairs = 40;  // added before the load, never deleted
constexpr int kKeysPerWriter = 48;

// The key of pair Number in a key space ("p" for the permanent pairs, "w0",
// "w1"... for the writers'): every other one too long to be stored inline.
std::string KeyText(const std::string &Space, int Number) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%s-%03d", Space.c_str(), Number);
  std::string Key = Text;
  if (Number % 2 == 1) Key += "-with-a-tail-past-the-inline-limit";
  return Key;
}

// The value that belongs to a key: its text reversed and its length.
std::string ValueText(const std::string &Key) {
  std::string Value(Key.rbegin(), Key.rend());
  return Value + "#" + std::to_string(Key.size());
}

pair_model::Model StringModel(const std::string &Text) {
  pair_model::Model Result;
  Result.type = B_STRING_TYPE;
  Result.text = Text;
  return Result;
}

bool AddPair(AVLDupTreePointer Tree, const std::string &Key) {
  const pair_model::Model K = StringModel(Key), V = StringModel(ValueText(Key));
  const AVLDupThingUnion KT = K.Borrowed(), VT = V.Borrowed();
  return AVLDupAdd(Tree, &KT, &VT);
}

bool DeletePair(AVLDupTreePointer Tree, const std::string &Key) {
  const pair_model::Model K = StringModel(Key), V = StringModel(ValueText(Key));
  const AVLDupThingUnion KT = K.Borrowed(), VT = V.Borrowed();
  return AVLDupDelete(Tree, &KT, &VT);
}

// The threads' shared state: changes finished so far, the writers still
// busy, and the readers that have started (the writers begin when all have).
struct LoadState {
  std::atomic<long> changesFinished{0};
  std::atomic<int> writersBusy{0};
  std::atomic<int> readersStarted{0};
};

// What one reader saw in one walk; its callback checks every pair.
struct WalkRecord {
  const LoadState *load = nullptr;
  Clock::time_point called;
  Clock::time_point firstPair;
  long changesAtCall = 0;
  long changesAtFirstPair = 0;
  bool sawPair = false;
  int stopAfter = 0;  // the callback returns false at this pair; 0: never
  std::string firstKey;
  std::string previousKey;
  int permanent = 0;
  int pairs = 0;
  int halfMade = 0;
  int outOfOrder = 0;

  static bool Visit(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                    void *ExtraData) {
    WalkRecord *Self = static_cast<WalkRecord *>(ExtraData);
    if (!Self->sawPair) {
      Self->changesAtFirstPair = Self->load->changesFinished.load();
      Self->firstPair = Clock::now();
      Self->sawPair = true;
    }
    const char *Key = inspection::TextOf(*KeyPntr);
    const char *Value = inspection::TextOf(*ValuePntr);
    if (Key == nullptr || Value == nullptr || ValueText(Key) != Value) {
      Self->halfMade++;
      return true;
    }
    if (Self->pairs > 0 && std::strcmp(Self->previousKey.c_str(), Key) >= 0) Self->outOfOrder++;
    if (Self->pairs == 0) Self->firstKey = Key;
    Self->previousKey = Key;
    if (Key[0] == 'p') Self->permanent++;
    Self->pairs++;
    return Self->pairs != Self->stopAfter;
  }
};

// How one end of a range walk is given.
enum class BoundForm { kNone, kKeyExcluded, kKeyIncluded, kPairIncluded, kPairExcluded };
constexpr BoundForm kBoundForms[] = {BoundForm::kNone, BoundForm::kKeyExcluded,
                                     BoundForm::kKeyIncluded, BoundForm::kPairIncluded,
                                     BoundForm::kPairExcluded};
constexpr int kBoundFormCount = 5;

// One walk of a reader's turn: its two ends among the permanent pairs (by
// number), how each is given, and where its callback stops (0: never).
struct WalkForm {
  int start = 0, end = 0;
  BoundForm startForm = BoundForm::kNone, endForm = BoundForm::kNone;
  int stopAfter = 0;

  // The permanent pairs the range holds: the first one's number and how
  // many (the writers' keys all sort after the permanent ones, so only an
  // open end takes some of them in).
  int FirstPermanent() const {
    if (startForm == BoundForm::kNone) return 0;
    return startForm == BoundForm::kPairExcluded ? start + 1 : start;
  }
  int PermanentCount() const {
    int Last = kPermanentPairs - 1;
    if (endForm != BoundForm::kNone) Last = endForm == BoundForm::kPairExcluded ? end - 1 : end;
    return Last - FirstPermanent() + 1;
  }
  bool OpenEnd() const { return endForm == BoundForm::kNone; }
};

// The Walk-th form of a reader's turn: every pair of bound forms, each with
// a callback that runs to the end and one that stops at the third pair.
// The ends move along the permanent pairs from walk to walk.
WalkForm FormOfWalk(int Reader, long Walk) {
  WalkForm Form;
  const long Turn = Walk % (kBoundFormCount * kBoundFormCount * 2);
  Form.startForm = kBoundForms[Turn % kBoundFormCount];
  Form.endForm = kBoundForms[(Turn / kBoundFormCount) % kBoundFormCount];
  Form.stopAfter = Turn >= kBoundFormCount * kBoundFormCount ? 3 : 0;
  Form.start = static_cast<int>((Walk * 7 + Reader) % (kPermanentPairs / 2));
  Form.end = Form.start + 5 + static_cast<int>(Walk % (kPermanentPairs / 2 - 5));
  return Form;
}

// Runs one walk of that form; the pair's things stay alive for the call.
bool WalkRange(AVLDupTreePointer Tree, const WalkForm &Form, WalkRecord *Walk) {
  auto Bound = [](BoundForm Given, int Number, pair_model::Model *Key, pair_model::Model *Value,
                  AVLDupThingUnion *KeyThing, AVLDupThingUnion *ValueThing,
                  AVLDupThingConstPointer *KeyPntr, AVLDupThingConstPointer *ValuePntr,
                  bool *Include) {
    *KeyPntr = *ValuePntr = nullptr;
    *Include = Given == BoundForm::kKeyIncluded || Given == BoundForm::kPairIncluded;
    if (Given == BoundForm::kNone) return;
    *Key = StringModel(KeyText("p", Number));
    *KeyThing = Key->Borrowed();
    *KeyPntr = KeyThing;
    if (Given == BoundForm::kPairIncluded || Given == BoundForm::kPairExcluded) {
      *Value = StringModel(ValueText(Key->text));
      *ValueThing = Value->Borrowed();
      *ValuePntr = ValueThing;
    }
  };
  pair_model::Model StartKey, StartValue, EndKey, EndValue;
  AVLDupThingUnion StartKeyThing, StartValueThing, EndKeyThing, EndValueThing;
  AVLDupThingConstPointer StartKeyPntr, StartValuePntr, EndKeyPntr, EndValuePntr;
  bool IncludeStart, IncludeEnd;
  Bound(Form.startForm, Form.start, &StartKey, &StartValue, &StartKeyThing, &StartValueThing,
        &StartKeyPntr, &StartValuePntr, &IncludeStart);
  Bound(Form.endForm, Form.end, &EndKey, &EndValue, &EndKeyThing, &EndValueThing, &EndKeyPntr,
        &EndValuePntr, &IncludeEnd);
  Walk->stopAfter = Form.stopAfter;
  return AVLDupIterate(Tree, StartKeyPntr, StartValuePntr, IncludeStart, EndKeyPntr, EndValuePntr,
                       IncludeEnd, WalkRecord::Visit, Walk);
}

// Whether a finished walk reported what its form asks for.
bool WalkMatchesForm(const WalkForm &Form, const WalkRecord &Walk, bool Result) {
  const int Permanent = Form.PermanentCount();
  if (Form.stopAfter > 0 && Form.stopAfter <= Permanent) {
    if (Result || Walk.pairs != Form.stopAfter || Walk.permanent != Form.stopAfter) return false;
  } else {
    if (!Result || Walk.permanent != Permanent) return false;
    if (!Form.OpenEnd() && Walk.pairs != Permanent) return false;
  }
  return Walk.pairs > 0 && Walk.firstKey == KeyText("p", Form.FirstPermanent());
}

struct ReaderFigures {
  int walks = 0;            // walks finished while the writers ran
  int failedWalks = 0;      // AVLDupIterate returned false
  int incompleteWalks = 0;  // a permanent pair was missing
  int wrongRanges = 0;      // a range walk reported other pairs than its range holds
  int rangeWalks = 0;
  int halfMade = 0;
  int outOfOrder = 0;
  std::vector<long> waits;  // changes finished during each wait
  Clock::duration longestWait{};
};

struct WriterFigures {
  int operations = 0;
  int wrongResults = 0;
  Clock::duration longestWait{};
  std::set<int> present;  // the writer's own record of its pairs in the tree
};

// Walks until no writer is busy any more; a walk counts as during the load
// when a writer was still busy after it ended.
void RunReader(AVLDupTreePointer Tree, int Reader, LoadState *Load, ReaderFigures *Figures) {
  Load->readersStarted++;
  for (long Number = 0; Load->writersBusy.load() > 0; ++Number) {
    WalkRecord Walk;
    Walk.load = Load;
    Walk.changesAtCall = Load->changesFinished.load();
    Walk.called = Clock::now();
    // Every other walk is a whole-tree walk, the others take turns through
    // the range forms.
    const bool Whole = Number % 2 == 0;
    const WalkForm Form = FormOfWalk(Reader, Number / 2);
    const bool Done = Whole ? AVLDupIterate(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                                            WalkRecord::Visit, &Walk)
                            : WalkRange(Tree, Form, &Walk);
    const bool DuringLoad = Load->writersBusy.load() > 0;
    if (Whole) {
      if (!Done) Figures->failedWalks++;
      if (Walk.permanent != kPermanentPairs) Figures->incompleteWalks++;
    } else {
      Figures->rangeWalks++;
      if (!WalkMatchesForm(Form, Walk, Done)) Figures->wrongRanges++;
    }
    Figures->halfMade += Walk.halfMade;
    Figures->outOfOrder += Walk.outOfOrder;
    if (Walk.sawPair) {
      Figures->waits.push_back(Walk.changesAtFirstPair - Walk.changesAtCall);
      Figures->longestWait = std::max(Figures->longestWait, Walk.firstPair - Walk.called);
    }
    if (DuringLoad) Figures->walks++;
  }
}

// Makes kChangesPerWriter adds and deletes once every reader has started.
void RunWriter(AVLDupTreePointer Tree, int Writer, unsigned Seed, int Readers, LoadState *Load,
               WriterFigures *Figures) {
  std::mt19937 Generator(Seed + static_cast<unsigned>(Writer));
  const std::string Space = "w" + std::to_string(Writer);
  while (Load->readersStarted.load() < Readers) std::this_thread::yield();
  for (int Change = 0; Change < kChangesPerWriter; ++Change) {
    const int Number = static_cast<int>(Generator() % kKeysPerWriter);
    const bool Present = Figures->present.count(Number) == 1;
    const bool Adding = Generator() % 5 < 3;  // the tree fills up to about 60 %
    const Clock::time_point Called = Clock::now();
    const bool Result =
        Adding ? AddPair(Tree, KeyText(Space, Number)) : DeletePair(Tree, KeyText(Space, Number));
    Figures->longestWait = std::max(Figures->longestWait, Clock::now() - Called);
    if (Adding) {
      if (!Result) Figures->wrongResults++;
      Figures->present.insert(Number);
    } else {
      if (Result != Present) Figures->wrongResults++;
      Figures->present.erase(Number);
    }
    Figures->operations++;
    Load->changesFinished++;
  }
  Load->writersBusy--;
}

// The Share-th fraction (0 to 1) of the sorted Values.
long Percentile(std::vector<long> Values, double Share) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  return Values[static_cast<size_t>(Share * static_cast<double>(Values.size() - 1))];
}

double Milliseconds(Clock::duration Duration) {
  return std::chrono::duration<double, std::milli>(Duration).count();
}

struct LoadCase {
  uint32 readerUnits;
  int readers;
  int writers;
};

class LockLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(LockLoad, ReadersAndWritersShareOneTreeWithoutLossTearOrStarvation) {
  const LoadCase Case = GetParam();
  const unsigned Seed = random_pairs::SeedFromEnvironment();
  std::printf("AVL_TEST_SEED=%u\n", Seed);
  RecordProperty("AVL_TEST_SEED", std::to_string(Seed));

  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_STRING_TYPE, "load", Case.readerUnits);
  ASSERT_NE(Tree, nullptr);
  for (int Number = 0; Number < kPermanentPairs; ++Number) {
    ASSERT_TRUE(AddPair(Tree, KeyText("p", Number)));
  }

  LoadState Load;
  Load.writersBusy = Case.writers;
  std::vector<ReaderFigures> Readers(Case.readers);
  std::vector<WriterFigures> Writers(Case.writers);
  std::vector<std::thread> Threads;
  for (int i = 0; i < Case.writers; ++i) {
    Threads.emplace_back(RunWriter, Tree, i, Seed, Case.readers, &Load, &Writers[i]);
  }
  for (int i = 0; i < Case.readers; ++i) {
    Threads.emplace_back(RunReader, Tree, i, &Load, &Readers[i]);
  }
  for (std::thread &Thread : Threads) Thread.join();

  const long Bound = 2L * Case.writers;
  std::printf("starvation bound: at most %ld changes finish while a reader waits\n", Bound);
  for (int i = 0; i < Case.readers; ++i) {
    const ReaderFigures &R = Readers[i];
    const long OverBound =
        std::count_if(R.waits.begin(), R.waits.end(), [Bound](long Wait) { return Wait > Bound; });
    std::printf(
        "reader %d: %d walks during the load (%d range walks in all); changes finished during a "
        "wait: median %ld, "
        "99th percentile %ld, most %ld, %ld of %zu waits over the bound; longest wait %.3f ms\n",
        i, R.walks, R.rangeWalks, Percentile(R.waits, 0.5), Percentile(R.waits, 0.99),
        Percentile(R.waits, 1.0), OverBound, R.waits.size(), Milliseconds(R.longestWait));
    EXPECT_GE(R.walks, 1) << "reader " << i << " finished no walk while the writers ran";
    // Half the waits over the bound would need the reader descheduled in
    // its call that often: only a lock that lets writers pass does that.
    EXPECT_LE(Percentile(R.waits, 0.5), Bound) << "reader " << i << " was passed by writers";
    EXPECT_EQ(R.failedWalks, 0) << "reader " << i;
    EXPECT_EQ(R.incompleteWalks, 0) << "reader " << i << " missed a pair that was never deleted";
    EXPECT_GE(R.rangeWalks, 1) << "reader " << i;
    EXPECT_EQ(R.wrongRanges, 0) << "reader " << i << " got other pairs than its range holds";
    EXPECT_EQ(R.halfMade, 0) << "reader " << i << " saw a pair whose value is not its key's";
    EXPECT_EQ(R.outOfOrder, 0) << "reader " << i << " saw pairs out of order";
  }

  std::set<std::string> Expected;
  for (int Number = 0; Number < kPermanentPairs; ++Number) Expected.insert(KeyText("p", Number));
  for (int i = 0; i < Case.writers; ++i) {
    const WriterFigures &W = Writers[i];
    std::printf("writer %d: %d adds and deletes, longest wait %.3f ms\n", i, W.operations,
                Milliseconds(W.longestWait));
    EXPECT_EQ(W.operations, kChangesPerWriter) << "writer " << i;
    EXPECT_EQ(W.wrongResults, 0) << "writer " << i << " got a wrong result";
    for (int Number : W.present) Expected.insert(KeyText("w" + std::to_string(i), Number));
  }

  // Nothing lost, nothing extra, every value its key's, and a valid tree.
  inspection::CheckStructure(Tree);
  std::vector<std::string> Stored;
  for (const inspection::Node *Node : inspection::InOrder(Tree)) {
    const std::string Key = inspection::TextOf(Node->key);
    EXPECT_EQ(ValueText(Key), inspection::TextOf(Node->value));
    Stored.push_back(Key);
  }
  EXPECT_EQ(Stored, std::vector<std::string>(Expected.begin(), Expected.end()));
  EXPECT_EQ(AVLDupGetTreeCount(Tree), Expected.size());
  AVLDupFreeTree(Tree);
}

// Mutual exclusion (one unit), readers that overlap but outnumber their
// units, and as many units as readers, each under writers.
INSTANTIATE_TEST_SUITE_P(Cases, LockLoad,
                         testing::Values(LoadCase{1, 3, 2}, LoadCase{3, 5, 2}, LoadCase{4, 4, 2}),
                         [](const testing::TestParamInfo<LoadCase> &Info) {
                           return std::to_string(Info.param.readerUnits) + "Units" +
                                  std::to_string(Info.param.readers) + "Readers" +
                                  std::to_string(Info.param.writers) + "Writers";
                         });

}  // namespace
