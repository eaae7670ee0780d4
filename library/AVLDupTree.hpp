// AVLDupTree.hpp - the C++ face of the tree library: header-only, C++20,
// beside the C header it wraps (AVLDupTree.h, which stays the manual for
// the order of pairs, the locking and every result).
//
//   avldup::Tree<Key, Value> owns one tree whose keys and values have one of
//   the five thing types: std::int32_t, std::int64_t, float, double, and
//   texts as std::string_view or std::string (the two are the same to the
//   tree, which owns its own copies; both are passed and handed out as
//   std::string_view).  It is move-only; its destructor frees the tree.
//
//   Its members in the library's own words: Add, Delete and Contains take
//   typed pairs; ForEach walks the whole tree or a range in ascending
//   order, calling any callable with (key, value) that returns whether to
//   go on: a lambda, a function object, or a plain function by name, by
//   reference or by address.  The same in a standard container's words:
//   size, empty, insert, erase, contains and count.
//
//   Everything that hands out iterators lives on a read view,
//   tree.read(): it holds one reader unit of the tree's lock for its life
//   (a cursor, AVLDupOpenCursor()), so no writer changes the tree while it
//   lives, and gives bidirectional iterators over the pairs in ascending
//   order, each dereferencing to a std::pair of key and value:
//
//     for (auto [Key, Value] : Tree.read()) ...
//     for (auto [Key, Value] : Tree.read() | std::views::reverse) ...
//
//   An iterator is valid while its view lives.  A view belongs to the thread
//   that made it: use and destroy it there, before the tree.
//
// Views and writes on one thread.  A write (Add, insert, Delete, erase) on a
// tree while the same thread holds one of its read views would wait for that
// view's unit forever (or, without a lock, change the nodes the view's
// iterators stand on).  It is refused instead: insert and erase throw
// std::logic_error; Add and Delete, which never throw, return false.  A
// second view of the same tree on the same thread shares the first one's
// unit rather than queueing for another behind a waiting writer, and so do
// contains, Contains and count while a view is held; only ForEach, a walk of
// the library's own, is a nested reader then (see "Nested iterations" in
// AVLDupTree.h).
//
// Failures are results, as in the C library: false, 0, a failed
// InsertResult, a view that converts to false.  Nothing here throws except
// the refused writes above, std::bad_alloc from a std::string bound, and an
// exception thrown by a walk's callback, which stops the walk (the tree's
// lock is given back) and then leaves ForEach.
//
// Texts.  A text is passed to the library as a thing: up to
// AVLDUP_MAX_INLINE_STRING_LENGTH characters inline, a longer one as a
// temporary NUL-terminated copy for the length of the call (the tree keeps
// its own copy).  A text with a NUL character inside cannot be a thing: Add,
// Delete and Contains return false for it, insert fails, erase and count
// give 0, and a view finds no pair at such a bound (end()).  The views a
// walk hands to its callback, and those an iterator gives, point into the
// tree's own copies: valid during the call, or while the iterator's view
// lives.
//
// A moved-from Tree, and one whose creation failed, holds no tree: it
// converts to false, counts 0 and every operation on it fails.
#ifndef LIBRARY_AVL_DUP_TREE_HPP
#define LIBRARY_AVL_DUP_TREE_HPP

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "AVLDupTree.h"

namespace avldup {

// The C++ types of the five thing types (texts in either form).
template <typename T>
concept Thing =
    std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> || std::same_as<T, float> ||
    std::same_as<T, double> || std::same_as<T, std::string_view> || std::same_as<T, std::string>;

// What a tree of things of type T takes and hands out: the number itself, or
// a std::string_view for a text.
template <Thing T>
using ThingView = std::conditional_t<std::same_as<T, std::string>, std::string_view, T>;

// A walk's callback: called with each pair, returns true to go on.
template <typename F, typename Key, typename Value>
concept PairCallback =
    std::invocable<F &, ThingView<Key>, ThingView<Value>> &&
    std::convertible_to < std::invoke_result_t<F &, ThingView<Key>, ThingView<Value>>,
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
inline ThingView<T> ReadThing(AVLDupThingConstPointer ThingPntr) noexcept {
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

// Orders two values as the tree orders things (AVLDupTree.h, ORDER OF
// PAIRS): negative, zero or positive as A sorts before, with or after B.
// Numbers by value, +0 with -0, every NaN with every other and after every
// number; texts byte by byte as unsigned characters (std::char_traits<char>
// compares so, as strcmp does).
template <typename T>
inline int CompareThings(T A, T B) noexcept {
  if constexpr (std::floating_point<T>) {
    const bool ANotANumber = std::isnan(A), BNotANumber = std::isnan(B);
    if (ANotANumber || BNotANumber) return int(ANotANumber) - int(BNotANumber);
  }
  if constexpr (std::same_as<T, std::string_view>) {
    const int Order = A.compare(B);
    return (Order > 0) - (Order < 0);
  } else {
    return (A > B) - (A < B);
  }
}

template <typename T>
inline bool SameThing(T A, T B) noexcept {
  return CompareThings<T>(A, B) == 0;
}

// One typed value as a thing the library reads, all unused bytes zero.  For
// a long text it owns the NUL-terminated copy the thing points at, so it
// must outlive the library call it is passed to.  IsValid() is false when
// the value cannot be a thing (a text with a NUL inside, or no memory for
// the copy).
template <Thing T>
class EncodedThing {
 public:
  explicit EncodedThing(ThingView<T> Value) noexcept {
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

// A read view's hold on its tree, linked into the list of the holds of its
// thread for the view's life.  The list lets a write see that its own
// thread holds a reader unit of the tree, and a second view share the
// first one's unit.  Every hold of one tree on one thread carries a byte
// copy of the same open cursor (AVLDupCursorRecord: copies share the unit),
// and the last of them to go closes it.
struct ReaderHold {
  AVLDupTreePointer tree = nullptr;  // nullptr: holds nothing, not linked
  AVLDupCursorRecord cursor = {};
  ReaderHold *nextHold = nullptr;
  ReaderHold *previousHold = nullptr;
};

inline thread_local ReaderHold *firstReaderHold = nullptr;

// A hold of this thread on the tree, or nullptr.
inline ReaderHold *FindReaderHold(AVLDupTreePointer TreePntr) noexcept {
  for (ReaderHold *Hold = firstReaderHold; Hold != nullptr; Hold = Hold->nextHold) {
    if (Hold->tree == TreePntr) return Hold;
  }
  return nullptr;
}

inline void LinkReaderHold(ReaderHold *Hold) noexcept {
  Hold->previousHold = nullptr;
  Hold->nextHold = firstReaderHold;
  if (firstReaderHold != nullptr) firstReaderHold->previousHold = Hold;
  firstReaderHold = Hold;
}

inline void UnlinkReaderHold(ReaderHold *Hold) noexcept {
  if (Hold->previousHold != nullptr) {
    Hold->previousHold->nextHold = Hold->nextHold;
  } else {
    firstReaderHold = Hold->nextHold;
  }
  if (Hold->nextHold != nullptr) Hold->nextHold->previousHold = Hold->previousHold;
  Hold->nextHold = Hold->previousHold = nullptr;
}

// Takes a hold on the tree: shares this thread's unit when it holds one,
// else opens a cursor (waiting as a reader).  False when the tree is NULL or
// its lock cannot be taken; the hold then holds nothing.
inline bool TakeReaderHold(ReaderHold *Hold, AVLDupTreePointer TreePntr) noexcept {
  if (const ReaderHold *Held = FindReaderHold(TreePntr); Held != nullptr) {
    Hold->cursor = Held->cursor;
  } else if (!AVLDupOpenCursor(TreePntr, &Hold->cursor)) {
    return false;
  }
  Hold->tree = TreePntr;
  LinkReaderHold(Hold);
  return true;
}

// Gives the hold up; the last hold of its tree on this thread gives the
// unit back.
inline void GiveUpReaderHold(ReaderHold *Hold) noexcept {
  if (Hold->tree == nullptr) return;
  UnlinkReaderHold(Hold);
  if (FindReaderHold(Hold->tree) == nullptr) AVLDupCloseCursor(&Hold->cursor);
  Hold->tree = nullptr;
}

// Moves a hold to another object (a view being moved), in its place in the
// list.
inline void MoveReaderHold(ReaderHold *To, ReaderHold *From) noexcept {
  if (From->tree == nullptr) return;
  To->tree = From->tree;
  To->cursor = From->cursor;
  To->nextHold = From->nextHold;
  To->previousHold = From->previousHold;
  if (To->previousHold != nullptr) {
    To->previousHold->nextHold = To;
  } else {
    firstReaderHold = To;
  }
  if (To->nextHold != nullptr) To->nextHold->previousHold = To;
  From->tree = nullptr;
  From->nextHold = From->previousHold = nullptr;
}

}  // namespace detail

// What Tree::insert() did.  Converts to true exactly when it added the pair.
class InsertResult {
 public:
  enum class Status { kAdded, kAlreadyThere, kFailed };

  constexpr explicit InsertResult(Status S) noexcept : status(S) {}
  constexpr explicit operator bool() const noexcept { return status == Status::kAdded; }
  constexpr bool Added() const noexcept { return status == Status::kAdded; }
  // An equal pair was stored; nothing changed.
  constexpr bool AlreadyThere() const noexcept { return status == Status::kAlreadyThere; }
  // Nothing changed: no tree, no memory, or a text that cannot be a thing.
  constexpr bool Failed() const noexcept { return status == Status::kFailed; }
  constexpr Status GetStatus() const noexcept { return status; }

 private:
  Status status;
};

template <Thing Key, Thing Value>
class Tree {
 public:
  using key_type = Key;
  using mapped_type = Value;
  // What an iterator dereferences to (texts as std::string_view).
  using value_type = std::pair<ThingView<Key>, ThingView<Value>>;
  using size_type = std::size_t;

  // One end of a range, as AVLDupIterate() reads it.
  class Bound {
   public:
    // No bound: the range begins at the first pair or runs to the last.
    static Bound Open() noexcept { return Bound(); }
    // Every pair with this key is inside the range.
    static Bound AtKey(ThingView<Key> K) noexcept(kCopiesCannotFail) {
      return Bound(Key(K), std::nullopt, true);
    }
    // The range ends at the pair (K, V), which is inside only if Inclusive.
    static Bound AtPair(ThingView<Key> K, ThingView<Value> V,
                        bool Inclusive) noexcept(kCopiesCannotFail) {
      return Bound(Key(K), Value(V), Inclusive);
    }

   private:
    friend class Tree;

    // Whether the pair (K, V) lies on the inner side of this bound as the
    // range's upper end.
    bool HoldsBelow(ThingView<Key> K, ThingView<Value> V) const noexcept {
      if (!key) return true;
      const int KeyOrder = detail::CompareThings<ThingView<Key>>(K, *key);
      if (KeyOrder != 0 || !value) return KeyOrder <= 0;
      const int ValueOrder = detail::CompareThings<ThingView<Value>>(V, *value);
      return ValueOrder < 0 || (ValueOrder == 0 && inclusive);
    }
    // Bounds of texts as std::string own a copy, which may fail to allocate.
    static constexpr bool kCopiesCannotFail =
        !std::same_as<Key, std::string> && !std::same_as<Value, std::string>;

    Bound() noexcept = default;
    Bound(Key K, std::optional<Value> V, bool Inclusive) noexcept
        : key(std::move(K)), value(std::move(V)), inclusive(Inclusive) {}

    std::optional<Key> key;
    std::optional<Value> value;
    bool inclusive = false;
  };

 private:
  // The four things of a range's two bounds, those given.
  struct EncodedRange {
    EncodedRange(const Bound &Lower, const Bound &Upper) noexcept
        : lowKeyThing(Encode(Lower.key)),
          lowValueThing(Encode(Lower.value)),
          highKeyThing(Encode(Upper.key)),
          highValueThing(Encode(Upper.value)),
          lowKey(ThingOf(lowKeyThing)),
          lowValue(ThingOf(lowValueThing)),
          highKey(ThingOf(highKeyThing)),
          highValue(ThingOf(highValueThing)) {}
    bool IsValid() const noexcept {
      return Valid(lowKeyThing) && Valid(lowValueThing) && Valid(highKeyThing) &&
             Valid(highValueThing);
    }

    std::optional<detail::EncodedThing<Key>> lowKeyThing;
    std::optional<detail::EncodedThing<Value>> lowValueThing;
    std::optional<detail::EncodedThing<Key>> highKeyThing;
    std::optional<detail::EncodedThing<Value>> highValueThing;
    AVLDupThingConstPointer lowKey, lowValue, highKey, highValue;  // NULL: not given
  };

 public:
  class iterator;
  class ReadView;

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

  // AVLDupAdd(): true when the pair is stored (also when it already was);
  // false also when this thread holds a read view of the tree.
  bool Add(ThingView<Key> K, ThingView<Value> V) noexcept {
    if (ThisThreadReads()) return false;
    const detail::EncodedThing<Key> KeyThing(K);
    const detail::EncodedThing<Value> ValueThing(V);
    return KeyThing.IsValid() && ValueThing.IsValid() &&
           AVLDupAdd(treePntr, KeyThing.Get(), ValueThing.Get());
  }

  // AVLDupDelete(): true when the pair was stored and is removed; false
  // also when this thread holds a read view of the tree.
  bool Delete(ThingView<Key> K, ThingView<Value> V) noexcept {
    if (ThisThreadReads()) return false;
    const detail::EncodedThing<Key> KeyThing(K);
    const detail::EncodedThing<Value> ValueThing(V);
    return KeyThing.IsValid() && ValueThing.IsValid() &&
           AVLDupDelete(treePntr, KeyThing.Get(), ValueThing.Get());
  }

  // Whether the pair (K, V) is stored: an exact lookup, a reader.
  bool Contains(ThingView<Key> K, ThingView<Value> V) const noexcept {
    if (ThisThreadReads()) return read().find(K, V) != iterator();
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
    const EncodedRange Range(Lower, Upper);
    if (!Range.IsValid()) return false;
    // The library's void pointer points at an object: the callable itself,
    // or for a function a pointer to it that lives as long as the walk.
    auto &&Object = AsObject(Callback);
    using Callable = std::remove_reference_t<decltype(Object)>;
    void *CallablePntr = const_cast<void *>(static_cast<const void *>(std::addressof(Object)));
    const bool RanToEnd =
        AVLDupIterate(treePntr, Range.lowKey, Range.lowValue, Lower.inclusive, Range.highKey,
                      Range.highValue, Upper.inclusive, CallCallback<Callable>, CallablePntr);
    // A callback that threw has stopped the walk.
    if (!RanToEnd && detail::pendingWalkException) {
      std::rethrow_exception(std::exchange(detail::pendingWalkException, nullptr));
    }
    return RanToEnd;
  }

  // ---- the standard vocabulary ----

  // The number of pairs (AVLDupGetTreeCount(): no lock).
  size_type size() const noexcept { return AVLDupGetTreeCount(treePntr); }
  bool empty() const noexcept { return size() == 0; }

  // Adds the pair (AVLDupAddWithResult()).  Throws std::logic_error when
  // this thread holds a read view of the tree.
  InsertResult insert(ThingView<Key> K, ThingView<Value> V) {
    RefuseWriteWhileThisThreadReads("insert");
    const detail::EncodedThing<Key> KeyThing(K);
    const detail::EncodedThing<Value> ValueThing(V);
    if (!KeyThing.IsValid() || !ValueThing.IsValid()) {
      return InsertResult(InsertResult::Status::kFailed);
    }
    switch (AVLDupAddWithResult(treePntr, KeyThing.Get(), ValueThing.Get())) {
      case AVLDUP_ADDED_A_PAIR:
        return InsertResult(InsertResult::Status::kAdded);
      case AVLDUP_ALREADY_IN_TREE:
        return InsertResult(InsertResult::Status::kAlreadyThere);
      default:
        return InsertResult(InsertResult::Status::kFailed);
    }
  }
  InsertResult insert(const value_type &Pair) { return insert(Pair.first, Pair.second); }

  // Removes the pair (K, V): 1 when it was stored, else 0.  Each erase
  // throws std::logic_error when this thread holds a read view of the tree.
  size_type erase(ThingView<Key> K, ThingView<Value> V) {
    RefuseWriteWhileThisThreadReads("erase");
    const detail::EncodedThing<Key> KeyThing(K);
    const detail::EncodedThing<Value> ValueThing(V);
    return KeyThing.IsValid() && ValueThing.IsValid() &&
                   AVLDupDelete(treePntr, KeyThing.Get(), ValueThing.Get())
               ? 1
               : 0;
  }
  // Removes every pair with the key; how many.
  size_type erase(ThingView<Key> K) { return erase(Bound::AtKey(K), Bound::AtKey(K)); }
  // Removes every pair from Lower to Upper (AVLDupDeleteRange()); how many.
  size_type erase(const Bound &Lower, const Bound &Upper) {
    RefuseWriteWhileThisThreadReads("erase");
    const EncodedRange Range(Lower, Upper);
    uint32 Removed = 0;
    if (Range.IsValid()) {
      AVLDupDeleteRange(treePntr, Range.lowKey, Range.lowValue, Lower.inclusive, Range.highKey,
                        Range.highValue, Upper.inclusive, &Removed);
    }
    return Removed;
  }

  // Whether a pair with the key, or the pair (K, V), is stored.
  bool contains(ThingView<Key> K) const noexcept {
    if (ThisThreadReads()) return read().find(K) != iterator();
    const detail::EncodedThing<Key> KeyThing(K);
    if (!KeyThing.IsValid()) return false;
    bool Found = false;
    AVLDupIterate(treePntr, KeyThing.Get(), nullptr, false, KeyThing.Get(), nullptr, false,
                  NoteFound, &Found);
    return Found;
  }
  bool contains(ThingView<Key> K, ThingView<Value> V) const noexcept { return Contains(K, V); }

  // The number of pairs with the key, or from Lower to Upper
  // (AVLDupCountRange()); 0 when the count cannot be taken.
  size_type count(ThingView<Key> K) const { return count(Bound::AtKey(K), Bound::AtKey(K)); }
  size_type count(const Bound &Lower, const Bound &Upper) const {
    const EncodedRange Range(Lower, Upper);
    if (!Range.IsValid()) return 0;
    if (ThisThreadReads()) return read().CountFrom(Range, Lower, Upper);
    uint32 Count = 0;
    AVLDupCountRange(treePntr, Range.lowKey, Range.lowValue, Lower.inclusive, Range.highKey,
                     Range.highValue, Upper.inclusive, &Count);
    return Count;
  }

  // A read view of the tree (see the top of this file); it converts to
  // false, and holds no pair, when the tree's lock could not be taken or
  // there is no tree.
  ReadView read() const noexcept { return ReadView(treePntr); }

  // A bidirectional iterator of a read view: a cursor of its own, sharing
  // the view's unit.  Dereferenced it gives the pair as a value (key first),
  // so it is a C++20 bidirectional iterator and, to older algorithms, an
  // input iterator.  end() stands between the last pair and the first:
  // --end() is the last pair.
  class iterator {
   public:
    using iterator_concept = std::bidirectional_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = Tree::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = value_type;

    // Gives it->first and it->second.
    struct ArrowProxy {
      value_type pair;
      const value_type *operator->() const noexcept { return &pair; }
    };
    using pointer = ArrowProxy;

    iterator() noexcept = default;

    value_type operator*() const noexcept {
      return {detail::ReadThing<Key>(cursor.keyPntr), detail::ReadThing<Value>(cursor.valuePntr)};
    }
    ArrowProxy operator->() const noexcept { return {**this}; }

    iterator &operator++() noexcept {
      AVLDupMoveCursorToNext(&cursor);
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator Before = *this;
      ++*this;
      return Before;
    }
    iterator &operator--() noexcept {
      AVLDupMoveCursorToPrevious(&cursor);
      return *this;
    }
    iterator operator--(int) noexcept {
      iterator Before = *this;
      --*this;
      return Before;
    }

    // Two iterators are equal when they stand on the same node, or both on
    // none.
    friend bool operator==(const iterator &A, const iterator &B) noexcept {
      return A.cursor.keyPntr == B.cursor.keyPntr;
    }

   private:
    friend class ReadView;
    explicit iterator(const AVLDupCursorRecord &Cursor) noexcept : cursor(Cursor) {}

    AVLDupCursorRecord cursor = {};
  };
  using const_iterator = iterator;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = reverse_iterator;

  // A read view: one reader unit of the tree's lock for the view's life,
  // and the iterators over the pairs.  Move-only; a moved-from view holds
  // nothing.  The bounds take a key alone (every pair with the key) or a key
  // and a value, as the tree orders pairs.
  class ReadView {
   public:
    using iterator = Tree::iterator;
    using const_iterator = iterator;
    using reverse_iterator = Tree::reverse_iterator;
    using const_reverse_iterator = reverse_iterator;
    using value_type = Tree::value_type;
    using size_type = Tree::size_type;

    ReadView(ReadView &&Other) noexcept { detail::MoveReaderHold(&hold, &Other.hold); }
    ReadView &operator=(ReadView &&Other) noexcept {
      if (this != &Other) {
        detail::GiveUpReaderHold(&hold);
        detail::MoveReaderHold(&hold, &Other.hold);
      }
      return *this;
    }
    ReadView(const ReadView &) = delete;
    ReadView &operator=(const ReadView &) = delete;
    ~ReadView() { detail::GiveUpReaderHold(&hold); }

    // False when the view holds nothing (no pairs to show).
    explicit operator bool() const noexcept { return hold.tree != nullptr; }

    // Exact while the view lives: no writer runs.
    size_type size() const noexcept { return AVLDupGetTreeCount(hold.tree); }
    bool empty() const noexcept { return size() == 0; }

    iterator begin() const noexcept {
      iterator It(hold.cursor);
      AVLDupMoveCursorToFirst(&It.cursor);
      return It;
    }
    iterator end() const noexcept { return iterator(hold.cursor); }
    reverse_iterator rbegin() const noexcept { return reverse_iterator(end()); }
    reverse_iterator rend() const noexcept { return reverse_iterator(begin()); }

    // The first pair with the key, or the pair (K, V); end() when none.
    iterator find(ThingView<Key> K) const noexcept {
      iterator It = lower_bound(K);
      return It != end() && detail::SameThing((*It).first, K) ? It : end();
    }
    iterator find(ThingView<Key> K, ThingView<Value> V) const noexcept {
      iterator It = lower_bound(K, V);
      return It != end() && detail::SameThing((*It).first, K) && detail::SameThing((*It).second, V)
                 ? It
                 : end();
    }

    // The first pair at or after the bound (not sorting before it).
    iterator lower_bound(ThingView<Key> K) const noexcept {
      return Placed(K, nullptr, AVLDUP_AT_OR_AFTER);
    }
    iterator lower_bound(ThingView<Key> K, ThingView<Value> V) const noexcept {
      return Placed(K, &V, AVLDUP_AT_OR_AFTER);
    }
    // The first pair after the bound.
    iterator upper_bound(ThingView<Key> K) const noexcept {
      return Placed(K, nullptr, AVLDUP_AFTER);
    }
    iterator upper_bound(ThingView<Key> K, ThingView<Value> V) const noexcept {
      return Placed(K, &V, AVLDUP_AFTER);
    }
    // The pairs with the key, in ascending order of value.
    std::ranges::subrange<iterator> equal_range(ThingView<Key> K) const noexcept {
      return {lower_bound(K), upper_bound(K)};
    }
    // How many pairs have the key: O(log n + k), under the view's unit.
    size_type count(ThingView<Key> K) const noexcept {
      size_type Count = 0;
      for (iterator It = lower_bound(K); It != end() && detail::SameThing((*It).first, K); ++It) {
        ++Count;
      }
      return Count;
    }

   private:
    friend class Tree;
    explicit ReadView(AVLDupTreePointer TreePntr) noexcept {
      detail::TakeReaderHold(&hold, TreePntr);
    }

    // An iterator placed against the bound (K, *V) or K alone; end() when
    // the bound cannot be a thing or no pair lies there.
    iterator Placed(ThingView<Key> K, const ThingView<Value> *V,
                    AVLDupCursorPlacementEnum Placement) const noexcept {
      iterator It(hold.cursor);
      const detail::EncodedThing<Key> KeyThing(K);
      if (!KeyThing.IsValid()) return It;
      if (V == nullptr) {
        AVLDupMoveCursorToBound(&It.cursor, KeyThing.Get(), nullptr, Placement);
        return It;
      }
      const detail::EncodedThing<Value> ValueThing(*V);
      if (ValueThing.IsValid()) {
        AVLDupMoveCursorToBound(&It.cursor, KeyThing.Get(), ValueThing.Get(), Placement);
      }
      return It;
    }

    // The pairs from Lower to Upper (Range: their things), counted by
    // stepping from the first while the pairs stay below Upper.
    size_type CountFrom(const EncodedRange &Range, const Bound &Lower,
                        const Bound &Upper) const noexcept {
      iterator It(hold.cursor);
      if (Range.lowKey == nullptr) {
        AVLDupMoveCursorToFirst(&It.cursor);
      } else {
        // A key alone takes in every pair with the key.
        const bool Inclusive = Lower.inclusive || Range.lowValue == nullptr;
        AVLDupMoveCursorToBound(&It.cursor, Range.lowKey, Range.lowValue,
                                Inclusive ? AVLDUP_AT_OR_AFTER : AVLDUP_AFTER);
      }
      size_type Count = 0;
      for (; It != end(); ++It) {
        const value_type Pair = *It;
        if (!Upper.HoldsBelow(Pair.first, Pair.second)) break;
        ++Count;
      }
      return Count;
    }

    detail::ReaderHold hold;
  };

 private:
  static bool NoteFound(AVLDupThingConstPointer, AVLDupThingConstPointer,
                        void *FoundPntr) noexcept {
    *static_cast<bool *>(FoundPntr) = true;
    return false;
  }

  // Whether this thread holds a read view of the tree.
  bool ThisThreadReads() const noexcept {
    return treePntr != nullptr && detail::FindReaderHold(treePntr) != nullptr;
  }
  void RefuseWriteWhileThisThreadReads(const char *Operation) const {
    if (ThisThreadReads()) {
      throw std::logic_error(std::string("avldup::Tree::") + Operation +
                             ": this thread holds a read view of the tree; the write would "
                             "wait for it forever");
    }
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
    if constexpr (std::is_nothrow_invocable_v<F &, ThingView<Key>, ThingView<Value>>) {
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
    if (Plain) Encoded.emplace(ThingView<T>(*Plain));
    return Encoded;
  }
  template <Thing T>
  static bool Valid(const std::optional<detail::EncodedThing<T>> &Encoded) noexcept {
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
