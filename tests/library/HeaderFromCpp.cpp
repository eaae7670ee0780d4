// A C++ program built against the library's C++ face, included as the
// package installs it: the wrapper must compile on its own and work with the
// library.  Exits 0 when every check passes, 1 at the first failure
// (printing which).
#include <AVLDupTree.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ranges>
#include <string>
#include <string_view>

// A failed check returns 1 from the function it stands in, so CHECK belongs in main itself and not
// inside the lambdas below, whose return values mean something else. The do-while makes it one
// statement that needs its semicolon.
#define CHECK(Condition)                                                           \
  do {                                                                             \
    if (!(Condition)) {                                                            \
      std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #Condition); \
      return 1;                                                                    \
    }                                                                              \
  } while (0)

int main() {
  avldup::Tree<std::string_view, std::int64_t> Tree("from C++", 2);
  CHECK(Tree);
  CHECK(Tree.Add("a key long enough to be kept on the heap", 7));
  // Same key, second value: the pair is new, so the count reaches 3. It goes in after 7 but is
  // reported before it, since values of one key come out in ascending order.
  CHECK(Tree.Add("a key long enough to be kept on the heap", -5));
  CHECK(Tree.Add("short", 1));
  CHECK(Tree.Count() == 3);
  CHECK(Tree.Contains("short", 1));

  std::string Seen;
  using Bound = decltype(Tree)::Bound;
  CHECK(Tree.ForEach(Bound::AtKey("a key long enough to be kept on the heap"), Bound::Open(),
                     [&](std::string_view Key, std::int64_t Value) {
                       // The cut to five characters turns the long key into "a key" and leaves
                       // "short" whole.
                       Seen += std::string(Key.substr(0, 5)) + "=" + std::to_string(Value) + ";";
                       return true;
                     }));
  CHECK(Seen == "a key=-5;a key=7;short=1;");

  CHECK(Tree.Delete("short", 1));
  CHECK(!Tree.Contains("short", 1));

  // The standard vocabulary, and a read view as a range.
  avldup::Tree<std::string, double> Prices("prices", 2);
  CHECK(Prices.insert("pear", 2.5));
  CHECK(Prices.insert("apple", 0.5));
  CHECK(Prices.insert("apple", 0.75));
  CHECK(Prices.insert("apple", 0.5).AlreadyThere());
  CHECK(Prices.size() == 3 && Prices.count("apple") == 2 && Prices.contains("pear"));
  {
    // The block ends the view's life before the erase further down changes the tree.
    const auto View = Prices.read();
    std::string Names;
    for (auto [Name, Price] : View | std::views::reverse) {
      // 2.5, 0.75 and 0.5 are exact in binary, so the cast gives 250, 75 and 50 with no rounding
      // loss.
      Names += std::string(Name) + "=" + std::to_string(static_cast<int>(Price * 100)) + ";";
    }
    CHECK(Names == "pear=250;apple=75;apple=50;");
    CHECK(std::ranges::count_if(View, [](auto Pair) { return Pair.second < 1.0; }) == 2);
    // No key equals "b"; the first one not below it is "pear".
    CHECK(View.lower_bound("b") != View.end() && View.lower_bound("b")->first == "pear");
  }
  using PriceBound = decltype(Prices)::Bound;
  // The range runs from the first "apple" to the open end, so it takes both apples and the pear.
  CHECK(Prices.erase(PriceBound::AtKey("apple"), PriceBound::Open()) == 3);
  CHECK(Prices.empty());
  std::puts("The tree library works from C++.");
  return 0;
}
