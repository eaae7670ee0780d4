// The exact lookup: an inclusive range whose two ends are the same pair.
// It must report exactly what the range walk reports, on every type, for
// pairs that are stored, pairs that are not, and pairs that only compare
// equal to a stored one (-0 and +0, two NaNs, a long and an inline string
// of the same text): the stored pair's own things, at most once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/TreeStructure.h"

namespace {

// A thing of one type, written from a double (numbers) or a text (strings).
struct ThingSource {
  double number;
  const char *text;
};

// For the integer types, NaN and the infinities stand for other integers.
double AsInteger(double Number) {
  if (std::isnan(Number)) return 7;
  if (std::isinf(Number)) return Number > 0 ? 1e9 : -1e9;
  return Number;
}

AVLDupThingUnion MakeThing(type_code Type, const ThingSource &Source) {
  AVLDupThingUnion Thing = {};
  switch (Type) {
    case B_INT32_TYPE:
      Thing.int32Thing = static_cast<int32>(AsInteger(Source.number));
      break;
    case B_INT64_TYPE:
      Thing.int64Thing = static_cast<int64>(AsInteger(Source.number));
      break;
    case B_FLOAT_TYPE:
      Thing.floatThing = static_cast<float>(Source.number);
      break;
    case B_DOUBLE_TYPE:
      Thing.doubleThing = Source.number;
      break;
    default:
      EXPECT_TRUE(AVLDupConvertStringToThing(Source.text, &Thing, B_STRING_TYPE));
  }
  return Thing;
}

void ReleaseThing(type_code Type, AVLDupThingUnion *Thing) {
  AVLDupFreeThingArray(Thing, Type, 1);
}

// The things a callback was handed, as raw bytes (pointers to the node's
// own things: a long string's block address shows it is the stored copy).
struct Reported {
  std::vector<std::vector<unsigned char>> keys, values;
  int stopAfter = -1;  // return false at this call (0-based); -1: never
  static bool Collect(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                      void *Data) {
    Reported *Self = static_cast<Reported *>(Data);
    const unsigned char *K = reinterpret_cast<const unsigned char *>(KeyPntr);
    const unsigned char *V = reinterpret_cast<const unsigned char *>(ValuePntr);
    Self->keys.emplace_back(K, K + sizeof(AVLDupThingUnion));
    Self->values.emplace_back(V, V + sizeof(AVLDupThingUnion));
    return static_cast<int>(Self->keys.size()) - 1 != Self->stopAfter;
  }
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();
const char *const kLongText = "a text far too long to be stored inline";

struct TypeCase {
  const char *name;
  type_code keyType, valueType;
};

const TypeCase kTypeCases[] = {
    {"int32/int32", B_INT32_TYPE, B_INT32_TYPE},     {"int64/float", B_INT64_TYPE, B_FLOAT_TYPE},
    {"double/string", B_DOUBLE_TYPE, B_STRING_TYPE}, {"float/double", B_FLOAT_TYPE, B_DOUBLE_TYPE},
    {"string/int64", B_STRING_TYPE, B_INT64_TYPE},
};

// Stored things (keys and values alike); every key is stored with every
// value.  Numbers include -0, infinities and a NaN; texts the empty string,
// an inline and a long one.
const ThingSource kStored[] = {{-kInfinity, ""}, {-1.0, "a"},       {-0.0, "b"},
                               {2.0, "abc"},     {kInfinity, "zz"}, {kNaN, kLongText}};
// Looked up in addition: never stored, or equal to a stored thing in
// another form (+0 for -0, the long text made again in its own block).
const ThingSource kProbes[] = {{0.0, "aa"}, {1.0, kLongText}, {3.0, "abd"}, {-2.0, "\x7f"}};

TEST(ExactLookup, ReportsWhatTheRangeWalkReportsOnEveryType) {
  for (const TypeCase &Types : kTypeCases) {
    SCOPED_TRACE(Types.name);
    AVLDupTreePointer Tree = AVLDupAllocTree(Types.keyType, Types.valueType, nullptr, 0);
    ASSERT_NE(Tree, nullptr);
    for (const ThingSource &KeySource : kStored) {
      for (const ThingSource &ValueSource : kStored) {
        AVLDupThingUnion K = MakeThing(Types.keyType, KeySource);
        AVLDupThingUnion V = MakeThing(Types.valueType, ValueSource);
        ASSERT_TRUE(AVLDupAdd(Tree, &K, &V));
        ReleaseThing(Types.keyType, &K);
        ReleaseThing(Types.valueType, &V);
      }
    }
    std::vector<ThingSource> Sources(std::begin(kStored), std::end(kStored));
    Sources.insert(Sources.end(), std::begin(kProbes), std::end(kProbes));
    for (const ThingSource &KeySource : Sources) {
      for (const ThingSource &ValueSource : Sources) {
        AVLDupThingUnion K = MakeThing(Types.keyType, KeySource);
        AVLDupThingUnion V = MakeThing(Types.valueType, ValueSource);
        // The reference, by the range walk on other bounds: the first pair
        // from (key, value) on, included and excluded, up to the key's last
        // pair.  The pair is stored exactly when the two differ, and then it
        // is the first of the included walk.
        Reported Included, Excluded;
        Included.stopAfter = Excluded.stopAfter = 0;
        AVLDupIterate(Tree, &K, &V, true, &K, nullptr, false, Reported::Collect, &Included);
        AVLDupIterate(Tree, &K, &V, false, &K, nullptr, false, Reported::Collect, &Excluded);
        const bool Stored =
            !Included.keys.empty() && (Excluded.keys.empty() || Included.keys != Excluded.keys ||
                                       Included.values != Excluded.values);

        Reported Exact;
        EXPECT_TRUE(AVLDupIterate(Tree, &K, &V, true, &K, &V, true, Reported::Collect, &Exact));
        EXPECT_EQ(Exact.keys.size(), Stored ? 1u : 0u)
            << "key " << KeySource.number << "/" << KeySource.text << " value "
            << ValueSource.number << "/" << ValueSource.text;
        if (Stored && Exact.keys.size() == 1) {
          EXPECT_EQ(Exact.keys[0], Included.keys[0]) << "not the stored key's own thing";
          EXPECT_EQ(Exact.values[0], Included.values[0]) << "not the stored value's own thing";
        }
        if (Stored) {
          Reported Stopping;
          Stopping.stopAfter = 0;
          EXPECT_FALSE(
              AVLDupIterate(Tree, &K, &V, true, &K, &V, true, Reported::Collect, &Stopping));
          EXPECT_EQ(Stopping.keys.size(), 1u);
        }
        ReleaseThing(Types.keyType, &K);
        ReleaseThing(Types.valueType, &V);
      }
    }
    AVLDupFreeTree(Tree);
  }
}

}  // namespace
