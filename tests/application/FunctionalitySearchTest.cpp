// The search phase of the "Functionality" self test: once every pair is in
// the tree, the pair added at each step is looked up by nine searches whose
// counts are known, and the first wrong count is told with that search's
// own message.
//
// This executable is linked with --wrap=AVLDupIterate, so that the test
// sees every walk and search the self test asks the library for, with its
// bounds, and can make one chosen search report a pair more than the tree
// holds. Outside a recording the wrapper only passes the call on.

#include <mutex>
#include <ostream>
#include <optional>
#include <vector>

#include "application/AVLTestSelfTests.h"
#include "tests/application/SelfTestSupport.h"

namespace application_test {
namespace {

// One AVLDupIterate() call as the self test made it: which ends were given
// (a key, and a value beside it) with their flags, and the keys' and
// values' numbers (0 where not given).
struct IterateCall {
  bool startKey = false, startValue = false, startIncluded = false;
  bool endKey = false, endValue = false, endIncluded = false;
  int32 startKeyNumber = 0, startValueNumber = 0, endKeyNumber = 0, endValueNumber = 0;
  bool operator==(const IterateCall &) const = default;
};

std::ostream &operator<<(std::ostream &Stream, const IterateCall &Call) {
  auto End = [&](bool Key, bool Value, bool Included, int32 KeyNumber, int32 ValueNumber) {
    if (!Key) {
      Stream << "none";
      return;
    }
    Stream << "key " << KeyNumber;
    if (Value) Stream << " value " << ValueNumber;
    Stream << (Included ? " included" : " excluded");
  };
  Stream << "[";
  End(Call.startKey, Call.startValue, Call.startIncluded, Call.startKeyNumber,
      Call.startValueNumber);
  Stream << " .. ";
  End(Call.endKey, Call.endValue, Call.endIncluded, Call.endKeyNumber, Call.endValueNumber);
  return Stream << "]";
}

// What the wrapper does: record the calls, and add one report to the call
// equal to `padded`.
struct Interception {
  std::mutex mutex;
  bool recording = false;
  std::vector<IterateCall> calls;
  std::optional<IterateCall> padded;
} g_Interception;

IterateCall Describe(AVLDupThingConstPointer StartKeyPntr, AVLDupThingConstPointer StartValuePntr,
                     bool IncludeStart, AVLDupThingConstPointer EndKeyPntr,
                     AVLDupThingConstPointer EndValuePntr, bool IncludeEnd) {
  IterateCall Call;
  Call.startKey = StartKeyPntr != NULL;
  Call.startValue = Call.startKey && StartValuePntr != NULL;
  Call.startIncluded = Call.startKey && IncludeStart;
  Call.endKey = EndKeyPntr != NULL;
  Call.endValue = Call.endKey && EndValuePntr != NULL;
  Call.endIncluded = Call.endKey && IncludeEnd;
  if (Call.startKey) Call.startKeyNumber = StartKeyPntr->int32Thing;
  if (Call.startValue) Call.startValueNumber = StartValuePntr->int32Thing;
  if (Call.endKey) Call.endKeyNumber = EndKeyPntr->int32Thing;
  if (Call.endValue) Call.endValueNumber = EndValuePntr->int32Thing;
  return Call;
}

}  // namespace
}  // namespace application_test

extern "C" {
bool __real_AVLDupIterate(AVLDupTreePointer, AVLDupThingConstPointer, AVLDupThingConstPointer, bool,
                          AVLDupThingConstPointer, AVLDupThingConstPointer, bool,
                          AVLDupIterationCallbackFunctionPointer, void *);

bool __wrap_AVLDupIterate(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                          AVLDupThingConstPointer StartValuePntr, bool IncludeStart,
                          AVLDupThingConstPointer EndKeyPntr, AVLDupThingConstPointer EndValuePntr,
                          bool IncludeEnd, AVLDupIterationCallbackFunctionPointer CallbackPntr,
                          void *ExtraData) {
  using application_test::g_Interception;
  bool Pad = false;
  {
    std::lock_guard<std::mutex> Lock(g_Interception.mutex);
    if (g_Interception.recording) {
      const application_test::IterateCall Call = application_test::Describe(
          StartKeyPntr, StartValuePntr, IncludeStart, EndKeyPntr, EndValuePntr, IncludeEnd);
      g_Interception.calls.push_back(Call);
      Pad = g_Interception.padded == Call;
    }
  }
  const bool Result =
      __real_AVLDupIterate(TreePntr, StartKeyPntr, StartValuePntr, IncludeStart, EndKeyPntr,
                           EndValuePntr, IncludeEnd, CallbackPntr, ExtraData);
  if (Pad && CallbackPntr != NULL) {
    const AVLDupThingUnion Extra = {};
    CallbackPntr(&Extra, &Extra, ExtraData);
  }
  return Result;
}
}

namespace application_test {
namespace {

// The nine searches around the pair added at step i, in their order, as
// the tables of the test give them: the pair (Keys[i], i) exactly, with
// each pair of flags; its key alone, excluded and included; the keys up to
// i; the keys from i; the keys from i - 1 to i + 1.
std::vector<IterateCall> SearchesAroundStep(const std::vector<int> &Keys, int32 i) {
  const int32 Key = Keys[i];
  auto Pair = [&](bool StartIncluded, bool EndIncluded) {
    return IterateCall{true, true, StartIncluded, true, true, EndIncluded, Key, i, Key, i};
  };
  return {
      Pair(true, true),
      Pair(false, true),
      Pair(true, false),
      Pair(false, false),
      IterateCall{true, false, false, true, false, false, Key, 0, Key, 0},
      IterateCall{true, false, true, true, false, true, Key, 0, Key, 0},
      IterateCall{false, false, false, true, false, false, 0, 0, i, 0},
      IterateCall{true, false, false, false, false, false, i, 0, 0, 0},
      IterateCall{true, false, false, true, false, false, i - 1, 0, i + 1, 0},
  };
}

class FunctionalitySearchTest : public SelfTestTest {
 protected:
  void TearDown() override {
    StopRecording();
    SelfTestTest::TearDown();
  }
  void StartRecording(std::optional<IterateCall> Padded = std::nullopt) {
    std::lock_guard<std::mutex> Lock(g_Interception.mutex);
    g_Interception.recording = true;
    g_Interception.calls.clear();
    g_Interception.padded = Padded;
  }
  std::vector<IterateCall> StopRecording() {
    std::lock_guard<std::mutex> Lock(g_Interception.mutex);
    g_Interception.recording = false;
    g_Interception.padded.reset();
    std::vector<IterateCall> Calls;
    Calls.swap(g_Interception.calls);
    return Calls;
  }
};

// A pass: a whole-tree walk after each add, then the nine searches around
// every step in order, then a walk after each delete.
TEST_F(FunctionalitySearchTest, EveryPairIsLookedUpByTheNineSearchesBetweenTheTwoPhases) {
  const unsigned Seed = 20251225;
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  srand(Seed);
  StartRecording();
  EXPECT_EQ(RunFunctionalityTest(),
            std::vector<std::string>{g_FunctionalityTestMessages[FT_PASSED]});
  const std::vector<IterateCall> Calls = StopRecording();
  const std::vector<int> Keys = ReferenceShuffle(Seed);

  std::vector<IterateCall> Expected(kFunctionalityPairs, IterateCall{});
  for (int32 i = 0; i < kFunctionalityPairs; i++) {
    for (const IterateCall &Search : SearchesAroundStep(Keys, i)) Expected.push_back(Search);
  }
  Expected.insert(Expected.end(), kFunctionalityPairs, IterateCall{});
  ASSERT_EQ(Calls.size(), Expected.size());
  for (size_t n = 0; n < Calls.size(); n++) {
    ASSERT_EQ(Calls[n], Expected[n]) << "call " << n;
  }
}

// A search that reports one pair more than its range holds is told with
// its own message, and the test ends there with the full tree left.
TEST_F(FunctionalitySearchTest, EachSearchThatReportsAWrongCountIsToldWithItsOwnMessage) {
  const FunctionalityTestMessages Messages[] = {
      FT_EXACT_SEARCH_BOTH_INCLUSIVE, FT_EXACT_SEARCH_START_EXCLUSIVE,
      FT_EXACT_SEARCH_END_EXCLUSIVE,  FT_EXACT_SEARCH_BOTH_EXCLUSIVE,
      FT_KEY_RANGE_SEARCH_EXCLUSIVE,  FT_KEY_RANGE_SEARCH_INCLUSIVE,
      FT_LOWER_RANGE_SEARCH,          FT_UPPER_RANGE_SEARCH,
      FT_MIDDLING_RANGE_SEARCH};
  const int32 Steps[] = {0, 500, kFunctionalityPairs - 1};  // the middling search's edges too
  ASSERT_NO_FATAL_FAILURE(RunProgram());
  for (int Search = 0; Search < 9; Search++) {
    const int32 Step = Steps[Search % 3];
    SCOPED_TRACE("search " + std::to_string(Search + 1) + " at step " + std::to_string(Step));
    const unsigned Seed = 7000 + Search;
    const IterateCall Padded = SearchesAroundStep(ReferenceShuffle(Seed), Step)[Search];
    srand(Seed);  // after ReferenceShuffle(), which draws from the generator itself
    StartRecording(Padded);
    EXPECT_EQ(RunFunctionalityTest(),
              std::vector<std::string>{g_FunctionalityTestMessages[Messages[Search]]});
    StopRecording();
    EXPECT_EQ(CountText(), std::to_string(kFunctionalityPairs)) << "the deletions ran";
  }
}

}  // namespace
}  // namespace application_test
