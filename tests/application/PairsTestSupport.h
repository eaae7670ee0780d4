// Helpers of the pairs file tests: a temporary folder removed with all it
// holds, a tree's pairs as copies, and writing a file's bytes.
#ifndef TESTS_APPLICATION_PAIRS_TEST_SUPPORT_H
#define TESTS_APPLICATION_PAIRS_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "application/AVLDupTreeRecords.h"
#include "library/AVLDupTree.h"

namespace pairs_test {

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "avl-pairs-XXXXXX").string();
    if (mkdtemp(Pattern.data()) != nullptr) fPath = Pattern;
    EXPECT_FALSE(fPath.empty());
  }
  ~TemporaryFolder() {
    std::error_code Ignored;
    if (!fPath.empty()) std::filesystem::remove_all(fPath, Ignored);
  }
  TemporaryFolder(const TemporaryFolder &) = delete;
  TemporaryFolder &operator=(const TemporaryFolder &) = delete;
  const std::string &Path() const { return fPath; }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> Result;
    for (const auto &Entry : std::filesystem::directory_iterator(fPath)) {
      Result.push_back(Entry.path().filename().string());
    }
    std::sort(Result.begin(), Result.end());
    return Result;
  }

 private:
  std::string fPath;
};

// Deep copies of a tree's pairs in the tree's order, released with it.
class Pairs : public std::vector<std::pair<AVLDupThingUnion, AVLDupThingUnion>> {
 public:
  Pairs(type_code KeyType, type_code ValueType) : fKeyType(KeyType), fValueType(ValueType) {}
  Pairs(Pairs &&) = default;
  ~Pairs() {
    for (auto &Pair : *this) {
      AVLDupFreeThingArray(&Pair.first, fKeyType, 1);
      AVLDupFreeThingArray(&Pair.second, fValueType, 1);
    }
  }
  type_code fKeyType, fValueType;
};

inline Pairs PairsOf(AVLDupTreePointer Tree) {
  Pairs Result(Tree->keyType, Tree->valueType);
  AVLDupIterate(
      Tree, nullptr, nullptr, false, nullptr, nullptr, false,
      [](AVLDupThingConstPointer Key, AVLDupThingConstPointer Value, void *Extra) {
        auto *Into = static_cast<Pairs *>(Extra);
        std::pair<AVLDupThingUnion, AVLDupThingUnion> Copy = {};
        AVLDupCopyThingArray(&Copy.first, Key, Into->fKeyType, 1);
        AVLDupCopyThingArray(&Copy.second, Value, Into->fValueType, 1);
        Into->push_back(Copy);
        return true;
      },
      &Result);
  return Result;
}

inline void WriteFile(const std::string &Path, const std::string &Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << Bytes;
  ASSERT_TRUE(Out.good()) << Path;
}

inline std::string ReadFile(const std::string &Path) {
  std::ifstream In(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

}  // namespace pairs_test

#endif  // TESTS_APPLICATION_PAIRS_TEST_SUPPORT_H
