// Randomised tests' sources: the seed (printed by each test, replayed from
// AVL_TEST_SEED), values of every thing type drawn from small domains so that
// keys repeat, and things made from them.
#ifndef TESTS_LIBRARY_RANDOM_PAIRS_H
#define TESTS_LIBRARY_RANDOM_PAIRS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "library/AVLDupTree.h"
#include "tests/library/PairModel.h"

namespace random_pairs {

using pair_model::Model;

// A thing holding the model's value; string things own a copy (release it).
inline AVLDupThingUnion OwnedThing(const Model &Value) {
  AVLDupThingUnion Result = Value.Borrowed();
  if (Value.type == B_STRING_TYPE) {
    EXPECT_TRUE(AVLDupConvertStringToThing(Value.text.c_str(), &Result, B_STRING_TYPE));
  }
  return Result;
}

// Draws values from a small domain so that keys repeat often, with the
// limits of every type, NaN, signed zeros and strings on both sides of the
// inline limit.
class ValueSource {
 public:
  explicit ValueSource(std::mt19937 *Generator) : generator_(Generator) {}

  Model Draw(type_code Type) {
    Model Result;
    Result.type = Type;
    int Pick = static_cast<int>((*generator_)() % 16);
    switch (Type) {
      case B_INT32_TYPE: {
        const int64 Specials[] = {INT32_MIN, INT32_MAX, -1, 0};
        Result.integer = Pick < 4 ? Specials[Pick] : Pick - 8;
        break;
      }
      case B_INT64_TYPE: {
        const int64 Specials[] = {INT64_MIN, INT64_MAX, int64{1} << 40, -(int64{1} << 40)};
        Result.integer = Pick < 4 ? Specials[Pick] : Pick - 8;
        break;
      }
      case B_FLOAT_TYPE:
      case B_DOUBLE_TYPE: {
        const double Inf = std::numeric_limits<double>::infinity();
        const double Specials[] = {std::numeric_limits<double>::quiet_NaN(), -Inf, Inf, -0.0, 0.0};
        Result.floating = Pick < 5 ? Specials[Pick] : (Pick - 10) * 0.5;
        break;
      }
      default: {
        // Lengths around the inline limit, and some long ones.
        const int Lengths[] = {
            0, 1, 2, AVLDUP_MAX_INLINE_STRING_LENGTH, AVLDUP_MAX_INLINE_STRING_LENGTH + 1, 40};
        int Length = Lengths[Pick % 6];
        char Letter = static_cast<char>('a' + Pick / 6);
        Result.text = std::string(Length, Letter);
        if (Length > 0) Result.text.back() = static_cast<char>('0' + Pick % 3);
        break;
      }
    }
    return Result;
  }

  // One end of a range: absent, a key alone or a key and a value, either
  // flag; its pair drawn as the values are.
  pair_model::RangeBound DrawBound(type_code KeyType, type_code ValueType) {
    pair_model::RangeBound Bound;
    const unsigned Kind = (*generator_)() % 4;
    Bound.present = Kind != 0;
    Bound.withValue = Kind >= 2;
    Bound.include = (*generator_)() % 2 == 0;
    Bound.pair = {Draw(KeyType), Draw(ValueType)};
    return Bound;
  }

 private:
  std::mt19937 *generator_;
};

inline unsigned SeedFromEnvironment() {
  const char *Text = std::getenv("AVL_TEST_SEED");
  if (Text != nullptr && *Text != '\0')
    return static_cast<unsigned>(std::strtoul(Text, nullptr, 10));
  return std::random_device{}();
}

}  // namespace random_pairs

#endif  // TESTS_LIBRARY_RANDOM_PAIRS_H
