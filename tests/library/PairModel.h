// A model of the tree's contents for tests that check the library against
// it: one plain C++ value per thing, pairs of them ordered the way the
// library orders pairs, range bounds, and a collector of reported pairs.
// Free of any test framework, so that fuzz targets can use it as well as
// the unit tests.
#ifndef TESTS_LIBRARY_PAIR_MODEL_H
#define TESTS_LIBRARY_PAIR_MODEL_H

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "library/AVLDupTree.h"
#include "tests/library/TreeLayout.h"

namespace pair_model {

// A thing as the test sees it: one plain C++ value per type, ordered on its
// own terms (numbers; for floating types every NaN equal and after every
// number; strings byte-wise).
struct Model {
  type_code type = B_INT32_TYPE;
  int64 integer = 0;
  double floating = 0.0;
  std::string text;  // never holds a zero byte

  int Compare(const Model &Other) const {
    switch (type) {
      case B_INT32_TYPE:
      case B_INT64_TYPE:
        return (integer > Other.integer) - (integer < Other.integer);
      case B_FLOAT_TYPE:
      case B_DOUBLE_TYPE: {
        bool ANaN = std::isnan(floating), BNaN = std::isnan(Other.floating);
        if (ANaN || BNaN) return (int)ANaN - (int)BNaN;
        return (floating > Other.floating) - (floating < Other.floating);
      }
      default:
        return text.compare(Other.text) < 0 ? -1 : (text == Other.text ? 0 : 1);
    }
  }
  bool operator<(const Model &Other) const { return Compare(Other) < 0; }

  // A thing holding this value without any heap block of its own: a long
  // string points at this model's text, so the thing is valid while the
  // model lives unchanged and is never released.
  AVLDupThingUnion Borrowed() const {
    AVLDupThingUnion Result;
    std::memset(&Result, 0, sizeof(Result));
    switch (type) {
      case B_INT32_TYPE:
        Result.int32Thing = static_cast<int32>(integer);
        break;
      case B_INT64_TYPE:
        Result.int64Thing = integer;
        break;
      case B_FLOAT_TYPE:
        Result.floatThing = static_cast<float>(floating);
        break;
      case B_DOUBLE_TYPE:
        Result.doubleThing = floating;
        break;
      default:
        if (text.size() <= AVLDUP_MAX_INLINE_STRING_LENGTH) {
          std::memcpy(Result.shortStringThing, text.data(), text.size());
        } else {
          Result.longStringThing.stringPntr = const_cast<char *>(text.c_str());
          Result.longStringThing.isLongString = 1;
        }
    }
    return Result;
  }

  static Model FromThing(type_code Type, const AVLDupThingUnion &Thing) {
    Model Result;
    Result.type = Type;
    switch (Type) {
      case B_INT32_TYPE:
        Result.integer = Thing.int32Thing;
        break;
      case B_INT64_TYPE:
        Result.integer = Thing.int64Thing;
        break;
      case B_FLOAT_TYPE:
        Result.floating = Thing.floatThing;
        break;
      case B_DOUBLE_TYPE:
        Result.floating = Thing.doubleThing;
        break;
      default: {
        const char *Text = inspection::TextOf(Thing);
        Result.text = Text != nullptr ? Text : "";
      }
    }
    return Result;
  }
};

using ModelPair = std::pair<Model, Model>;

inline bool SamePair(const ModelPair &A, const ModelPair &B) {
  return A.first.Compare(B.first) == 0 && A.second.Compare(B.second) == 0;
}

// One end of a range walk: absent, a key alone, or a key and a value with
// the flag that includes a pair equal to it.
struct RangeBound {
  bool present = false;
  bool withValue = false;
  bool include = false;
  ModelPair pair;
};

inline bool InsideStart(const RangeBound &Start, const ModelPair &Pair) {
  if (!Start.present) return true;
  int KeyOrder = Pair.first.Compare(Start.pair.first);
  if (KeyOrder != 0 || !Start.withValue) return KeyOrder >= 0;
  int ValueOrder = Pair.second.Compare(Start.pair.second);
  return ValueOrder > 0 || (ValueOrder == 0 && Start.include);
}

inline bool InsideEnd(const RangeBound &End, const ModelPair &Pair) {
  if (!End.present) return true;
  int KeyOrder = Pair.first.Compare(End.pair.first);
  if (KeyOrder != 0 || !End.withValue) return KeyOrder <= 0;
  int ValueOrder = Pair.second.Compare(End.pair.second);
  return ValueOrder < 0 || (ValueOrder == 0 && End.include);
}

// Where a cursor placement lands among the model's pairs in order: the
// index, or -1 for none.  The placements in the words of range bounds (At
// taken with its pair included): at or after At is the first pair inside a
// start at At, after At the first pair outside an end at At, at or before
// At the last pair inside an end at At, before At the last pair outside a
// start at At; a key alone takes in every pair with it.
inline long PlacementIndex(const std::vector<ModelPair> &Pairs, RangeBound At,
                           AVLDupCursorPlacementEnum Placement) {
  At.include = true;
  const long Count = static_cast<long>(Pairs.size());
  switch (Placement) {
    case AVLDUP_AT_OR_AFTER:
      for (long i = 0; i < Count; i++) {
        if (InsideStart(At, Pairs[i])) return i;
      }
      return -1;
    case AVLDUP_AFTER:
      for (long i = 0; i < Count; i++) {
        if (!InsideEnd(At, Pairs[i])) return i;
      }
      return -1;
    case AVLDUP_AT_OR_BEFORE:
      for (long i = Count - 1; i >= 0; i--) {
        if (InsideEnd(At, Pairs[i])) return i;
      }
      return -1;
    default:
      for (long i = Count - 1; i >= 0; i--) {
        if (!InsideStart(At, Pairs[i])) return i;
      }
      return -1;
  }
}

// An iteration callback's collector of reported pairs (ExtraData points at
// it); with stopAfter above 0 it asks to stop once it holds that many.
struct ModelWalk {
  type_code keyType, valueType;
  std::vector<ModelPair> pairs;
  size_t stopAfter = 0;
  static bool Collect(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                      void *ExtraData) {
    ModelWalk *Self = static_cast<ModelWalk *>(ExtraData);
    Self->pairs.emplace_back(Model::FromThing(Self->keyType, *KeyPntr),
                             Model::FromThing(Self->valueType, *ValuePntr));
    return Self->stopAfter == 0 || Self->pairs.size() < Self->stopAfter;
  }
};

}  // namespace pair_model

#endif  // TESTS_LIBRARY_PAIR_MODEL_H
