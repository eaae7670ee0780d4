// Cursors, backward walks and counts on one locked tree while writers add
// (telling what they did), delete single pairs and delete ranges, a bounded
// number of changes each.  Run under ThreadSanitizer too.
//
// Every pair's value is computed from its key, so a reader that saw a pair
// half-made would find a value that does not belong to it.  Pairs with keys
// below kPermanentPairs are added first and never deleted.  What a reader
// checks depends on no timing: while its cursor is open no writer runs, so
// the tree's count stays the same from opening to closing and equals the
// pairs of a walk each way, in strict order, every permanent pair among
// them; a backward walk is in strict descending order and holds every
// permanent pair; a count of the permanent keys is exactly their number.
// Each writer keeps a record of its own keys, and every result it gets
// (added or already there, how many a range delete removed) must agree
// with it; at the end the tree holds exactly the records' pairs and is a
// valid AVL tree.  Set AVL_TEST_SEED to replay the writers' choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/RandomPairs.h"
#include "tests/library/TreeStructure.h"

namespace {

using inspection::Int32Thing;

constexpr int32 kPermanentPairs = 40;
constexpr int kWriters = 2, kReaders = 3, kChangesPerWriter = 600;
constexpr int32 kKeysPerWriter = 200;

int32 ValueOf(int32 Key) {
  return Key * 7 + 3;
}

bool AddTelling(AVLDupTreePointer Tree, int32 Key, AVLDupAddResultEnum *ResultPntr) {
  const AVLDupThingUnion K = Int32Thing(Key), V = Int32Thing(ValueOf(Key));
  *ResultPntr = AVLDupAddWithResult(Tree, &K, &V);
  return *ResultPntr != AVLDUP_ADD_FAILED;
}

// What one reader found wrong; all zero when nothing was.
struct ReaderFaults {
  int countChangedUnderCursor = 0;
  int walkLengthDiffers = 0;
  int outOfOrder = 0;
  int wrongValue = 0;
  int permanentMissing = 0;
  int wrongCount = 0;
  int failedCalls = 0;
  long sessions = 0;
};

// Checks one pair of a walk that must run in strict order (Ascending or
// not); counts the permanent pairs.
struct OrderedWalk {
  bool ascending = true;
  bool any = false;
  int32 previous = 0;
  int pairs = 0, permanent = 0;
  ReaderFaults *faults;
  void See(AVLDupThingConstPointer K, AVLDupThingConstPointer V) {
    const int32 Key = K->int32Thing;
    if (V->int32Thing != ValueOf(Key)) faults->wrongValue++;
    if (any && (ascending ? Key <= previous : Key >= previous)) faults->outOfOrder++;
    any = true;
    previous = Key;
    pairs++;
    if (Key < kPermanentPairs) permanent++;
  }
  static bool Visit(AVLDupThingConstPointer K, AVLDupThingConstPointer V, void *Data) {
    static_cast<OrderedWalk *>(Data)->See(K, V);
    return true;
  }
};

void CursorSession(AVLDupTreePointer Tree, ReaderFaults *Faults) {
  AVLDupCursorRecord Cursor;
  if (!AVLDupOpenCursor(Tree, &Cursor)) {
    Faults->failedCalls++;
    return;
  }
  const uint32 CountAtOpening = AVLDupGetTreeCount(Tree);
  OrderedWalk Forward{true, false, 0, 0, 0, Faults};
  while (AVLDupMoveCursorToNext(&Cursor)) Forward.See(Cursor.keyPntr, Cursor.valuePntr);
  OrderedWalk Backward{false, false, 0, 0, 0, Faults};
  while (AVLDupMoveCursorToPrevious(&Cursor)) Backward.See(Cursor.keyPntr, Cursor.valuePntr);
  // A permanent key, found where it is.
  const AVLDupThingUnion Key = Int32Thing(static_cast<int32>(Faults->sessions % kPermanentPairs));
  if (!AVLDupMoveCursorToBound(&Cursor, &Key, nullptr, AVLDUP_AT_OR_AFTER) ||
      Cursor.keyPntr->int32Thing != Key.int32Thing) {
    Faults->permanentMissing++;
  }
  if (AVLDupGetTreeCount(Tree) != CountAtOpening) Faults->countChangedUnderCursor++;
  AVLDupCloseCursor(&Cursor);
  if (Forward.pairs != static_cast<int>(CountAtOpening) || Backward.pairs != Forward.pairs) {
    Faults->walkLengthDiffers++;
  }
  if (Forward.permanent != kPermanentPairs || Backward.permanent != kPermanentPairs) {
    Faults->permanentMissing++;
  }
}

void BackwardWalkAndCount(AVLDupTreePointer Tree, ReaderFaults *Faults) {
  OrderedWalk Backward{false, false, 0, 0, 0, Faults};
  if (!AVLDupIterateBackward(Tree, nullptr, nullptr, false, nullptr, nullptr, false,
                             OrderedWalk::Visit, &Backward)) {
    Faults->failedCalls++;
  }
  if (Backward.permanent != kPermanentPairs) Faults->permanentMissing++;
  const AVLDupThingUnion First = Int32Thing(0), Last = Int32Thing(kPermanentPairs - 1);
  uint32 Count = 0;
  if (!AVLDupCountRange(Tree, &First, nullptr, false, &Last, nullptr, false, &Count)) {
    Faults->failedCalls++;
  }
  if (Count != static_cast<uint32>(kPermanentPairs)) Faults->wrongCount++;
}

// One writer: adds, deletes and range deletes among its own keys, and
// checks every result against its record.  The number of results that
// disagreed.
int Write(AVLDupTreePointer Tree, int Writer, unsigned Seed, std::set<int32> *RecordPntr,
          std::atomic<int> *ReadersStarted) {
  while (ReadersStarted->load() < kReaders) std::this_thread::yield();
  std::mt19937 Generator(Seed + static_cast<unsigned>(Writer));
  const int32 Base = kPermanentPairs + Writer * kKeysPerWriter;
  int Disagreements = 0;
  for (int Change = 0; Change < kChangesPerWriter; Change++) {
    const int32 Key = Base + static_cast<int32>(Generator() % kKeysPerWriter);
    const unsigned What = Generator() % 10;
    if (What < 6) {
      AVLDupAddResultEnum Result;
      const bool New = RecordPntr->count(Key) == 0;
      if (!AddTelling(Tree, Key, &Result) ||
          Result != (New ? AVLDUP_ADDED_A_PAIR : AVLDUP_ALREADY_IN_TREE)) {
        Disagreements++;
      }
      RecordPntr->insert(Key);
    } else if (What < 9) {
      const AVLDupThingUnion K = Int32Thing(Key), V = Int32Thing(ValueOf(Key));
      if (AVLDupDelete(Tree, &K, &V) != (RecordPntr->erase(Key) == 1)) Disagreements++;
    } else {
      const int32 Last =
          std::min(Key + static_cast<int32>(Generator() % 20), Base + kKeysPerWriter - 1);
      const AVLDupThingUnion From = Int32Thing(Key), To = Int32Thing(Last);
      uint32 Removed = 0;
      if (!AVLDupDeleteRange(Tree, &From, nullptr, false, &To, nullptr, false, &Removed)) {
        Disagreements++;
      }
      uint32 Expected = 0;
      for (int32 K = Key; K <= Last; K++) Expected += static_cast<uint32>(RecordPntr->erase(K));
      if (Removed != Expected) Disagreements++;
    }
  }
  return Disagreements;
}

TEST(CursorLoad, CursorsBackwardWalksAndCountsSeeWholeTreesWhileWritersChangeIt) {
  const unsigned Seed = random_pairs::SeedFromEnvironment();
  std::printf("AVL_TEST_SEED=%u\n", Seed);
  RecordProperty("AVL_TEST_SEED", std::to_string(Seed));
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "cursor load", kReaders);
  ASSERT_NE(Tree, nullptr);
  for (int32 Key = 0; Key < kPermanentPairs; Key++) {
    AVLDupAddResultEnum Result;
    ASSERT_TRUE(AddTelling(Tree, Key, &Result));
  }

  std::atomic<int> WritersBusy = kWriters, ReadersStarted = 0;
  std::set<int32> Records[kWriters];
  int Disagreements[kWriters] = {};
  ReaderFaults Faults[kReaders];
  std::vector<std::thread> Threads;
  for (int Reader = 0; Reader < kReaders; Reader++) {
    Threads.emplace_back([&, Reader] {
      ReadersStarted++;
      // At least a few sessions, and on until the writers are done.
      while (Faults[Reader].sessions < 20 || WritersBusy.load() > 0) {
        if (Faults[Reader].sessions % 2 == 0) {
          CursorSession(Tree, &Faults[Reader]);
        } else {
          BackwardWalkAndCount(Tree, &Faults[Reader]);
        }
        Faults[Reader].sessions++;
      }
    });
  }
  for (int Writer = 0; Writer < kWriters; Writer++) {
    Threads.emplace_back([&, Writer] {
      Disagreements[Writer] = Write(Tree, Writer, Seed, &Records[Writer], &ReadersStarted);
      WritersBusy--;
    });
  }
  for (std::thread &Thread : Threads) Thread.join();

  for (int Reader = 0; Reader < kReaders; Reader++) {
    SCOPED_TRACE(testing::Message() << "reader " << Reader << ", seed " << Seed);
    const ReaderFaults &F = Faults[Reader];
    EXPECT_EQ(F.countChangedUnderCursor, 0) << "a writer ran while a cursor was open";
    EXPECT_EQ(F.walkLengthDiffers, 0);
    EXPECT_EQ(F.outOfOrder, 0);
    EXPECT_EQ(F.wrongValue, 0) << "a half-made pair";
    EXPECT_EQ(F.permanentMissing, 0);
    EXPECT_EQ(F.wrongCount, 0);
    EXPECT_EQ(F.failedCalls, 0);
  }
  for (int Writer = 0; Writer < kWriters; Writer++) {
    EXPECT_EQ(Disagreements[Writer], 0) << "writer " << Writer << ", seed " << Seed;
  }
  std::vector<int32> Expected;
  for (int32 Key = 0; Key < kPermanentPairs; Key++) Expected.push_back(Key);
  for (const std::set<int32> &Record : Records)
    Expected.insert(Expected.end(), Record.begin(), Record.end());
  std::vector<int32> Stored;
  for (const inspection::Node *Node : inspection::InOrder(Tree))
    Stored.push_back(Node->key.int32Thing);
  EXPECT_EQ(Stored, Expected);
  inspection::CheckStructure(Tree);
  AVLDupFreeTree(Tree);
}

}  // namespace
