// The C++ face's walk against the same walk through the C calls: one tree,
// walked whole and over a range, once with a C callback and once with
// avldup::Tree::ForEach and a lambda doing the same work.  Runs alternate
// between the two (and which goes first), and the table shows the median,
// fastest and slowest nanoseconds per reported pair and the ratio of the
// medians (C++ / C).  A first row walks through the C call on both sides,
// to show how far two equal walks differ on this machine.
//
// Usage: wrapper_walk_bench [RUNS [PAIRS]]   (15 runs of 1,048,576 pairs)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "library/AVLDupTree.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// What every walk computes, so that no walk can be optimised away and both
// sides are seen to do the same work.  The count and the checksum change by
// different operations, so that the compiler does not fuse the two updates
// into a vector operation on one side and not on the other: each side's
// callback then does the same few scalar instructions per pair.
struct Tally {
  std::int64_t pairs = 0;
  std::int64_t checksum = 0;
};

// The wrapper's callables: each holds its tally, as the C callbacks below
// reach theirs through the library's void pointer.
struct TallyIntegerPairs {
  Tally tally;
  bool operator()(std::int32_t K, std::int32_t V) {
    ++tally.pairs;
    tally.checksum ^= K + V;
    return true;
  }
};
struct TallyTextPairs {
  Tally tally;
  bool operator()(std::string_view K, std::int32_t V) {
    ++tally.pairs;
    tally.checksum ^= static_cast<std::int64_t>(K.size()) + V;
    return true;
  }
};

// One way of walking: returns the tally of one walk.
using WalkFunction = std::function<Tally()>;

struct Row {
  const char *name;
  WalkFunction viaC;
  WalkFunction viaWrapper;
};

struct Figures {
  double median;
  double fastest;
  double slowest;
};

Figures Summarise(std::vector<double> NanosecondsPerPair) {
  std::sort(NanosecondsPerPair.begin(), NanosecondsPerPair.end());
  return {NanosecondsPerPair[NanosecondsPerPair.size() / 2], NanosecondsPerPair.front(),
          NanosecondsPerPair.back()};
}

// Times one walk and keeps its tally; the nanoseconds per reported pair.
double TimeWalk(const WalkFunction &Walk, Tally &Result) {
  const Clock::time_point Start = Clock::now();
  Result = Walk();
  const std::chrono::duration<double, std::nano> Elapsed = Clock::now() - Start;
  return Elapsed.count() / static_cast<double>(std::max<std::int64_t>(Result.pairs, 1));
}

void RunRow(const Row &R, int Runs) {
  std::vector<double> C;
  std::vector<double> Wrapper;
  for (int Run = 0; Run < Runs; ++Run) {
    Tally FromC;
    Tally FromWrapper;
    if (Run % 2 == 0) {
      C.push_back(TimeWalk(R.viaC, FromC));
      Wrapper.push_back(TimeWalk(R.viaWrapper, FromWrapper));
    } else {
      Wrapper.push_back(TimeWalk(R.viaWrapper, FromWrapper));
      C.push_back(TimeWalk(R.viaC, FromC));
    }
    if (FromC.pairs != FromWrapper.pairs || FromC.checksum != FromWrapper.checksum) {
      std::fprintf(stderr, "%s: the walks disagree\n", R.name);
      std::exit(1);
    }
  }
  const Figures OfC = Summarise(C);
  const Figures OfWrapper = Summarise(Wrapper);
  std::printf("%-28s %8.2f %8.2f %8.2f   %8.2f %8.2f %8.2f   %6.3f\n", R.name, OfC.median,
              OfC.fastest, OfC.slowest, OfWrapper.median, OfWrapper.fastest, OfWrapper.slowest,
              OfWrapper.median / OfC.median);
}

bool SumIntegerKeys(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                    void *TallyPntr) {
  Tally *T = static_cast<Tally *>(TallyPntr);
  ++T->pairs;
  T->checksum ^= KeyPntr->int32Thing + ValuePntr->int32Thing;
  return true;
}

// The C side reads a text's length as the wrapper's view does.
bool SumTextLengths(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                    void *TallyPntr) {
  Tally *T = static_cast<Tally *>(TallyPntr);
  const char *Text = KeyPntr->longStringThing.isLongString ? KeyPntr->longStringThing.stringPntr
                                                           : KeyPntr->shortStringThing;
  ++T->pairs;
  T->checksum ^= static_cast<std::int64_t>(std::strlen(Text)) + ValuePntr->int32Thing;
  return true;
}

// Pairs (i, i % 7) for i in 0 .. Pairs-1, added in a scrambled order.
avldup::Tree<std::int32_t, std::int32_t> MakeIntegerTree(std::int32_t Pairs) {
  avldup::Tree<std::int32_t, std::int32_t> Tree("integers");
  for (std::int64_t I = 0; I < Pairs; ++I) {
    const std::int32_t K = static_cast<std::int32_t>((I * 40503) % Pairs);
    if (!Tree.Add(K, K % 7)) {
      std::fprintf(stderr, "out of memory\n");
      std::exit(1);
    }
  }
  return Tree;
}

// Texts of 8 to 40 characters, about half of them too long to be inline.
avldup::Tree<std::string_view, std::int32_t> MakeTextTree(std::int32_t Pairs) {
  avldup::Tree<std::string_view, std::int32_t> Tree("texts");
  for (std::int32_t I = 0; I < Pairs; ++I) {
    const std::string Text = std::to_string((static_cast<std::int64_t>(I) * 40503) % Pairs) +
                             std::string(static_cast<std::size_t>(I % 33), 'x');
    if (!Tree.Add(Text, I % 7)) {
      std::fprintf(stderr, "out of memory\n");
      std::exit(1);
    }
  }
  return Tree;
}

// Repeats walks of a whole integer tree through the C call.
Tally WalkIntegersInC(const avldup::Tree<std::int32_t, std::int32_t> &Tree, int Repeats) {
  Tally T;
  for (int Repeat = 0; Repeat < Repeats; ++Repeat) {
    AVLDupIterate(Tree.Handle(), nullptr, nullptr, false, nullptr, nullptr, false, SumIntegerKeys,
                  &T);
  }
  return T;
}

// The same walks through the wrapper with a callable object holding its
// tally (the C side's equivalent) or with a lambda that captures the tally
// by reference (one more pointer to follow per pair).
Tally WalkIntegersWithObject(const avldup::Tree<std::int32_t, std::int32_t> &Tree, int Repeats) {
  TallyIntegerPairs Callable;
  for (int Repeat = 0; Repeat < Repeats; ++Repeat) Tree.ForEach(Callable);
  return Callable.tally;
}
Tally WalkIntegersWithLambda(const avldup::Tree<std::int32_t, std::int32_t> &Tree, int Repeats) {
  Tally T;
  for (int Repeat = 0; Repeat < Repeats; ++Repeat) {
    Tree.ForEach([&T](std::int32_t K, std::int32_t V) {
      ++T.pairs;
      T.checksum ^= K + V;
      return true;
    });
  }
  return T;
}

}  // namespace

int main(int argc, char **argv) {
  const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::int32_t Pairs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1 << 20;
  constexpr std::int32_t kSmallPairs = 1024;  // nodes that stay in the first-level cache
  const int SmallRepeats = std::max(1, Pairs / kSmallPairs);
  using IntTree = avldup::Tree<std::int32_t, std::int32_t>;
  const IntTree Integers = MakeIntegerTree(Pairs);
  const IntTree SmallIntegers = MakeIntegerTree(kSmallPairs);
  const avldup::Tree<std::string_view, std::int32_t> Texts = MakeTextTree(Pairs);

  AVLDupThingUnion Low{};
  AVLDupThingUnion High{};
  Low.int32Thing = Pairs / 4;
  High.int32Thing = Pairs / 4 * 3;
  const Row Rows[] = {
      // Both sides C: the spread of the measurement itself.
      {"int32, whole tree, C vs C", [&] { return WalkIntegersInC(Integers, 1); },
       [&] { return WalkIntegersInC(Integers, 1); }},
      {"int32, whole tree", [&] { return WalkIntegersInC(Integers, 1); },
       [&] { return WalkIntegersWithObject(Integers, 1); }},
      {"int32, 1,024 pairs, cached", [&] { return WalkIntegersInC(SmallIntegers, SmallRepeats); },
       [&] { return WalkIntegersWithObject(SmallIntegers, SmallRepeats); }},
      {"  the same, lambda [&]", [&] { return WalkIntegersInC(SmallIntegers, SmallRepeats); },
       [&] { return WalkIntegersWithLambda(SmallIntegers, SmallRepeats); }},
      {"int32, middle half",
       [&] {
         Tally T;
         AVLDupIterate(Integers.Handle(), &Low, nullptr, false, &High, nullptr, false,
                       SumIntegerKeys, &T);
         return T;
       },
       [&] {
         TallyIntegerPairs Callable;
         Integers.ForEach(IntTree::Bound::AtKey(Low.int32Thing),
                          IntTree::Bound::AtKey(High.int32Thing), Callable);
         return Callable.tally;
       }},
      {"text keys, whole tree",
       [&] {
         Tally T;
         AVLDupIterate(Texts.Handle(), nullptr, nullptr, false, nullptr, nullptr, false,
                       SumTextLengths, &T);
         return T;
       },
       [&] {
         TallyTextPairs Callable;
         Texts.ForEach(Callable);
         return Callable.tally;
       }},
  };

  std::printf("Walks of trees of %d pairs, %d alternating runs; ns per pair\n", Pairs, Runs);
  std::printf("%-28s %8s %8s %8s   %8s %8s %8s   %6s\n", "walk", "C med", "min", "max", "C++ med",
              "min", "max", "C++/C");
  for (const Row &R : Rows) RunRow(R, Runs);
  return 0;
}
