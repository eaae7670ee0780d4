// AVLDupTree.hpp - the C++ face of the tree library: header-only, C++20,
// beside the C header it wraps (AVLDupTree.h, which stays the manual for
// the order of pairs, the locking and every result).
//
//   avldup::Tree<Key, Value> owns one tree whose keys and values have one of
//   the five thing types (std::int32_t, std::int64_t, float, double,
//   std::string_view).  It is move-only; its destructor frees the tree.
//   Add, Delete and Contains take typed pairs; ForEach walks the whole tree
//   or a range in ascending order, calling any callable with (Key, Value)
//   that returns whether to go on: a lambda, a function object, or a plain
//   function by name, by reference or by address.
//
// Failures are false results, as in the C library; nothing here throws,
// except that an exception thrown by a walk's callback stops the walk
// (the tree's lock is given back) and then leaves ForEach.
//
// Texts.  A std::string_view is passed to the library as a thing: a text of
// up to AVLDUP_MAX_INLINE_STRING_LENGTH characters inline, a longer one as
// a temporary NUL-terminated copy for the length of the call (the tree
// keeps its own copy).  A text with a NUL character inside cannot be a
// thing: Add, Delete and Contains return false for it.  The views a walk
// hands to its callback point into the tree's own copies and are valid only
// during the call.
//
// A moved-from Tree, and one whose creation failed, holds no tree: it
// converts to false, counts 0 and every operation on it returns false.
#ifndef LIBRARY_AVL_DUP_TREE_HPP
#define LIBRARY_AVL_DUP_TREE_HPP

#include <concepts>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "AVLDupTree.h"

namespace avldup {

// The C++ types of the five thing types.
template <typename T>
concept Thing = std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
    std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string_view>;

// A walk's callback: called with each pair, returns true to go on.
template <typename F, typename Key, typename Value>
concept PairCallback =
    std::invocable<F &, Key, Value> && std::convertible_to < std::invoke_result_t<F &, Key, Value>,
bool > ;

namespace detail {

template <Thing T>
inline constexpr type_code kTypeCode = std::same_as<T, std::int32_t>   ? B_INT32_TYPE
                                       : std::same_as<T, std::int64_t> ? B_INT64_TYPE
                                       : std::same_as<T, float>        ? B_FLOAT_TYPE
                                       : std::same_as<T, double>       ? B_DOUBLE_TYPE
                                                                       : B_STRING_TYPE;

// The typed value a stored thing holds.  Inline text ends at its NUL (the
// union's last byte is 0 in that form); a long one is the heap block's text.
template <Thing T>
inline T ReadThing(AVLDupThingConstPointer ThingPntr) noexcept {
  if constexpr (std::same_as<T, std::int32_t>) {
    return ThingPntr->int32Thing;
  } else if constexpr (std::same_as<T, std::int64_t>) {
    return ThingPntr->int64Thing;
  } else if constexpr (std::same_as<T, float>) {
    return ThingPntr->floatThing;
  } else if constexpr (std::same_as<T, double>) {
    return ThingPntr->doubleThing;
  } else {
    if (ThingPntr->longStringThing.isLongString == 0) {
      return std::string_view(ThingPntr->shortStringThing);
    }
    const char *TextPntr = ThingPntr->longStringThing.stringPntr;
    return TextPntr == nullptr ? std::string_view() : std::string_view(TextPntr);
  }
}

// One typed value as a thing the library reads, all unused bytes zero.  For
// a long text it owns the NUL-terminated copy the thing points at, so it
// must outlive the library call it is passed to.  IsValid() is false when
// the value cannot be a thing (a text with a NUL inside, or no memory for
// the copy).
template <Thing T>
class EncodedThing {
 public:
  explicit EncodedThing(T Value) noexcept {
    std::memset(&thing, 0, sizeof(thing));
    if constexpr (std::same_as<T, std::int32_t>) {
      thing.int32Thing = Value;
    } else if constexpr (std::same_as<T, std::int64_t>) {
      thing.int64Thing = Value;
    } else if constexpr (std::same_as<T, float>) {
      thing.floatThing = Value;
    } else if constexpr (std::same_as<T, double>) {
      thing.doubleThing = Value;
    } else {
      EncodeText(Value);
    }
  }
  // A move keeps a long text's block where it is, so the moved thing still
  // points at its own copy.
  EncodedThing(EncodedThing &&) noexcept = default;
  EncodedThing(const EncodedThing &) = delete;
  EncodedThing &operator=(const EncodedThing &) = delete;

  bool IsValid() const noexcept { return isValid; }
  AVLDupThingConstPointer Get() const noexcept { return &thing; }

 private:
  void EncodeText(std::string_view Text) noexcept {
    if (Text.find('\0') != std::string_view::npos) {
      isValid = false;
    } else if (Text.size() <= AVLDUP_MAX_INLINE_STRING_LENGTH) {
      std::memcpy(thing.shortStringThing, Text.data(), Text.size());
    } else {
      longText.reset(new (std::nothrow) char[Text.size() + 1]);
      if (!longText) {
        isValid = false;
        return;
      }
      std::memcpy(longText.get(), Text.data(), Text.size());
      longText[Text.size()] = '\0';
      thing.longStringThing.stringPntr = longText.get();
      thing.longStringThing.isLongString = 1;
    }
  }

  AVLDupThingUnion thing;
  bool isValid = true;
  std::unique_ptr<char[]> longText;
};

// The exception a walk's callback threw, on its way from the callback
// (which must not let it cross the library's frames) to the ForEach that
// rethrows it once the library has returned.  Empty at every other moment,
// so that a walk hands the library nothing but the callable itself.
inline thread_local std::exception_ptr pendingWalkException;

}  // namespace detail

template <Thing Key, Thing Value>
class Tree {
 public:
  // One end of a walk's range, as AVLDupIterate() reads it.
  class Bound {
   public:
    // No bound: the walk begins at the first pair or runs to the last.
    static Bound Open() noexcept { return Bound(); }
    // Every pair with this key is inside the range.
    static Bound AtKey(Key K) noexcept { return Bound(K, std::nullopt, true); }
    // The range ends at the pair (K, V), which is inside only if Inclusive.
    static Bound AtPair(Key K, Value V, bool Inclusive) noexcept { return Bound(K, V, Inclusive); }

   private:
    friend class Tree;
    Bound() noexcept = default;
    Bound(Key K, std::optional<Value> V, bool Inclusive) noexcept
        : key(K), value(V), inclusive(Inclusive) {}

    std::optional<Key> key;
    std::optional<Value> value;
    bool inclusive = false;
  };

  // Makes an empty tree (AVLDupAllocTree(): the name is copied, 0 readers
  // makes a tree without a lock).  Converts to false when that failed.
  explicit Tree(const char *Name = nullptr, std::uint32_t MaxSimultaneousReaders = 0) noexcept
      : treePntr(AVLDupAllocTree(detail::kTypeCode<Key>, detail::kTypeCode<Value>, Name,
                                 MaxSimultaneousReaders)) {}
  ~Tree() { AVLDupFreeTree(treePntr); }

  Tree(const Tree &) = delete;
  Tree &operator=(const Tree &) = delete;
  Tree(Tree &&Other) noexcept : treePntr(std::exchange(Other.treePntr, nullptr)) {}
  Tree &operator=(Tree &&Other) noexcept {
    if (this != &Other) {
      AVLDupFreeTree(treePntr);
      treePntr = std::exchange(Other.treePntr, nullptr);
    }
    return *this;
  }

  explicit operator bool() const noexcept { return treePntr != nullptr; }
  // The C tree, still owned by this object, for the C functions.
  AVLDupTreePointer Handle() const noexcept { return treePntr; }
  std::uint32_t Count() const noexcept { return AVLDupGetTreeCount(treePntr); }
  const char *Name() const noexcept { return AVLDupGetTreeName(treePntr); }

  // AVLDupAdd(): true when the pair is stored (also when it already was).
  bool Add(Key K, Value V) noexcept {
    const detail::EncodedThing<Key> KeyThing(K);
    const detail::EncodedThing<Value> ValueThing(V);
    return KeyThing.IsValid() && ValueThing.IsValid() &&
           AVLDupAdd(treePntr, KeyThing.Get(), ValueThing.Get());
  }

  // AVLDupDelete(): true when the pair was stored and is removed.
  bool Delete(Key K, Value V) noexcept {
    const detail::EncodedThing<Key> KeyThing(K);
    const detail::EncodedThing<Value> ValueThing(V);
    return KeyThing.IsValid() && ValueThing.IsValid() &&
           AVLDupDelete(treePntr, KeyThing.Get(), ValueThing.Get());
  }

  // Whether the pair (K, V) is stored: an exact lookup, a reader.
  bool Contains(Key K, Value V) const noexcept {
    const detail::EncodedThing<Key> KeyThing(K);
    const detail::EncodedThing<Value> ValueThing(V);
    if (!KeyThing.IsValid() || !ValueThing.IsValid()) return false;
    bool Found = false;
    AVLDupIterate(treePntr, KeyThing.Get(), ValueThing.Get(), true, KeyThing.Get(),
                  ValueThing.Get(), true, NoteFound, &Found);
    return Found;
  }

  // Calls Callback(key, value) for every pair in ascending order until it
  // returns false.  True when the walk ran to its end; false when the
  // callback stopped it or the walk could not start (AVLDupIterate()).
  template <typename F>
  requires PairCallback<F, Key, Value>
  bool ForEach(F &&Callback) const {
    return ForEach(Bound::Open(), Bound::Open(), std::forward<F>(Callback));
  }

  // The same over the pairs from Lower to Upper.  A bound that cannot be a
  // thing (a text with a NUL inside) makes the walk report nothing: false.
  template <typename F>
  requires PairCallback<F, Key, Value>
  bool ForEach(const Bound &Lower, const Bound &Upper, F &&Callback) const {
    const std::optional<detail::EncodedThing<Key>> LowKey = Encode(Lower.key);
    const std::optional<detail::EncodedThing<Value>> LowValue = Encode(Lower.value);
    const std::optional<detail::EncodedThing<Key>> HighKey = Encode(Upper.key);
    const std::optional<detail::EncodedThing<Value>> HighValue = Encode(Upper.value);
    if (!IsValid(LowKey) || !IsValid(LowValue) || !IsValid(HighKey) || !IsValid(HighValue)) {
      return false;
    }
    // The library's void pointer points at an object: the callable itself,
    // or for a function a pointer to it that lives as long as the walk.
    auto &&Object = AsObject(Callback);
    using Callable = std::remove_reference_t<decltype(Object)>;
    void *CallablePntr = const_cast<void *>(static_cast<const void *>(std::addressof(Object)));
    const bool RanToEnd = AVLDupIterate(treePntr, ThingOf(LowKey), ThingOf(LowValue),
                                        Lower.inclusive, ThingOf(HighKey), ThingOf(HighValue),
                                        Upper.inclusive, CallCallback<Callable>, CallablePntr);
    // A callback that threw has stopped the walk.
    if (!RanToEnd && detail::pendingWalkException) {
      std::rethrow_exception(std::exchange(detail::pendingWalkException, nullptr));
    }
    return RanToEnd;
  }

 private:
  static bool NoteFound(AVLDupThingConstPointer, AVLDupThingConstPointer,
                        void *FoundPntr) noexcept {
    *static_cast<bool *>(FoundPntr) = true;
    return false;
  }

  // A walk's callable as an object: a function object as it is, a function
  // (passed by name or by reference) as a pointer to it.
  template <typename F>
  static decltype(auto) AsObject(F &Callback) noexcept {
    if constexpr (std::is_function_v<F>) {
      return &Callback;
    } else {
      return (Callback);
    }
  }

  // The library's callback for a walk with a callable of type F, which the
  // library's void pointer points at.  An exception must not cross the
  // library's frames: it waits in pendingWalkException, and the walk stops.
  template <typename F>
  static bool CallCallback(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                           void *CallablePntr) noexcept {
    F &Callable = *static_cast<F *>(CallablePntr);
    if constexpr (std::is_nothrow_invocable_v<F &, Key, Value>) {
      return static_cast<bool>(
          Callable(detail::ReadThing<Key>(KeyPntr), detail::ReadThing<Value>(ValuePntr)));
    } else {
      try {
        return static_cast<bool>(
            Callable(detail::ReadThing<Key>(KeyPntr), detail::ReadThing<Value>(ValuePntr)));
      } catch (...) {
        detail::pendingWalkException = std::current_exception();
        return false;
      }
    }
  }

  template <Thing T>
  static std::optional<detail::EncodedThing<T>> Encode(const std::optional<T> &Plain) noexcept {
    std::optional<detail::EncodedThing<T>> Encoded;
    if (Plain) Encoded.emplace(*Plain);
    return Encoded;
  }
  template <Thing T>
  static bool IsValid(const std::optional<detail::EncodedThing<T>> &Encoded) noexcept {
    return !Encoded || Encoded->IsValid();
  }
  template <Thing T>
  static AVLDupThingConstPointer ThingOf(
      const std::optional<detail::EncodedThing<T>> &Encoded) noexcept {
    return Encoded ? Encoded->Get() : nullptr;
  }

  AVLDupTreePointer treePntr;
};

}  // namespace avldup

#endif  // LIBRARY_AVL_DUP_TREE_HPP
