// AVLDupGetTreeCount() takes no lock, so a thread may call it while another
// adds and deletes.  Every count it reads must be one the tree has had: the
// writer here adds kPairs pairs and then deletes them all, so the counts a
// reader sees lie between 0 and kPairs and rise, then fall, never rising
// again once they have fallen.  Run under ThreadSanitizer (label
// "threaded"), the test also fails on any data race between the count's
// reader and the writer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "library/AVLDupTree.h"

namespace {

constexpr int32 kPairs = 20000;

AVLDupThingUnion Int32Thing(int32 Number) {
  AVLDupThingUnion Thing;
  std::memset(&Thing, 0, sizeof(Thing));
  Thing.int32Thing = Number;
  return Thing;
}

// What the count's reader saw.
struct CountReadings {
  long readings = 0;
  uint32 highest = 0;
  long aboveTheMost = 0;     // counts over kPairs
  long risesAfterAFall = 0;  // a count higher than one after the top
};

void ReadCountsUntilDone(AVLDupTreePointer Tree, const std::atomic<bool> *WriterDone,
                         std::atomic<bool> *ReaderStarted, CountReadings *Readings) {
  uint32 Previous = 0;
  bool Falling = false;
  ReaderStarted->store(true);
  while (!WriterDone->load()) {
    const uint32 Count = AVLDupGetTreeCount(Tree);
    Readings->readings++;
    if (Count > static_cast<uint32>(kPairs)) Readings->aboveTheMost++;
    if (Count > Readings->highest) Readings->highest = Count;
    if (Count < Previous) Falling = true;
    if (Falling && Count > Previous) Readings->risesAfterAFall++;
    Previous = Count;
  }
}

class CountBesideWriter : public testing::TestWithParam<uint32> {};

TEST_P(CountBesideWriter, ReadsOnlyCountsTheTreeHasHad) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, "counted", GetParam());
  ASSERT_NE(Tree, nullptr);
  std::atomic<bool> WriterDone{false}, ReaderStarted{false};
  CountReadings Readings;
  std::thread Reader(ReadCountsUntilDone, Tree, &WriterDone, &ReaderStarted, &Readings);
  while (!ReaderStarted.load()) std::this_thread::yield();

  int Failures = 0;
  for (int32 Number = 0; Number < kPairs; ++Number) {
    const AVLDupThingUnion Key = Int32Thing(Number), Value = Int32Thing(-Number);
    if (!AVLDupAdd(Tree, &Key, &Value)) Failures++;
  }
  for (int32 Number = 0; Number < kPairs; ++Number) {
    const AVLDupThingUnion Key = Int32Thing(Number), Value = Int32Thing(-Number);
    if (!AVLDupDelete(Tree, &Key, &Value)) Failures++;
  }
  WriterDone.store(true);
  Reader.join();

  EXPECT_EQ(Failures, 0);
  EXPECT_EQ(AVLDupGetTreeCount(Tree), 0u);
  EXPECT_GT(Readings.readings, 0);
  EXPECT_EQ(Readings.aboveTheMost, 0);
  EXPECT_EQ(Readings.risesAfterAFall, 0);
  std::printf("%ld counts read beside the writer, the highest %u of %d\n", Readings.readings,
              Readings.highest, kPairs);
  AVLDupFreeTree(Tree);
}

// A tree without a lock, and one whose writer takes its single unit.
INSTANTIATE_TEST_SUITE_P(Units, CountBesideWriter, testing::Values(0u, 1u),
                         [](const testing::TestParamInfo<uint32> &Info) {
                           return std::to_string(Info.param) + "Units";
                         });

}  // namespace
