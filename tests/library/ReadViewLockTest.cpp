// The C++ read view and the threads around it: writers of other threads
// wait for the last view of the tree on the viewing thread, moved or not.
// (Threaded: also run under ThreadSanitizer.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <ranges>
#include <thread>
#include <utility>

#include "library/AVLDupTree.hpp"
#include "tests/library/LockWaiting.h"

namespace {

using IntTree = avldup::Tree<std::int32_t, std::int32_t>;

// The view's unit keeps writers of other threads waiting until the last
// view of the tree on this thread is gone, moved or not.
TEST(ReadViewOnItsThread, WritersOfOtherThreadsWaitForTheLastViewOfTheTree) {
  IntTree Tree("waited for", 2);
  ASSERT_TRUE(Tree.insert(1, 1));
  std::atomic<int> Inserted = -1;
  std::thread Writer;
  {
    IntTree::ReadView First = Tree.read();
    IntTree::ReadView Second = Tree.read();  // shares the unit
    EXPECT_EQ(lock_waiting::SemaphoreCount(Tree.Handle()), 1);
    Writer = std::thread([&] { Inserted = static_cast<bool>(Tree.insert(2, 2)); });
    ASSERT_TRUE(lock_waiting::Eventually(
        [&] { return lock_waiting::SemaphoreCount(Tree.Handle()) == 1 - 2; }));
    IntTree::ReadView Moved = std::move(First);
    EXPECT_FALSE(First) << "a moved-from view holds nothing";
    EXPECT_TRUE(Moved);
    { const IntTree::ReadView Gone = std::move(Second); }
    EXPECT_EQ(Inserted, -1) << "the writer ran while a view of the tree lived";
    EXPECT_EQ(std::ranges::distance(Moved), 1);
  }
  Writer.join();
  EXPECT_EQ(Inserted, 1);
  EXPECT_EQ(lock_waiting::SemaphoreCount(Tree.Handle()), 2);
}

}  // namespace
