/*
 * AVLDupTree - a height-balanced (AVL) binary search tree of key/value pairs
 * that allows any number of pairs with the same key.
 *
 * C linkage; this header compiles as C11 and as C++.
 *
 * THINGS
 *
 *   A key or a value is a "thing": one AVLDupThingUnion, a fixed-size value
 *   of one of five types named by a platform type code:
 *
 *     B_INT32_TYPE   int32Thing    signed 32-bit integer
 *     B_INT64_TYPE   int64Thing    signed 64-bit integer
 *     B_FLOAT_TYPE   floatThing    32-bit IEEE float
 *     B_DOUBLE_TYPE  doubleThing   64-bit IEEE double
 *     B_STRING_TYPE  shortStringThing or longStringThing   text
 *
 *   Every other type code is unsupported.  The numeric zeros and the empty
 *   string are the all-zero thing.
 *
 *   The union is two pointers wide (AVLDUP_THING_SIZE bytes: 16 on a 64-bit
 *   target, 8 on a 32-bit one).  Its last byte is at the same time the last
 *   character of shortStringThing and the isLongString flag of
 *   longStringThing, and it alone decides the form of a string thing:
 *
 *     - 0: the text is inline in shortStringThing, at most
 *       AVLDUP_THING_SIZE - 1 characters, followed by its NUL and zero
 *       bytes up to the end of the union;
 *     - nonzero: the text is the NUL-terminated heap block at
 *       longStringThing.stringPntr, and the filler bytes are 0.  Texts
 *       longer than AVLDUP_THING_SIZE - 1 characters take this form.
 *       A long-form thing whose stringPntr is NULL stands for "no string";
 *       the library never makes one, but accepts one as input and orders it
 *       before every string (the empty string included).  Copied or added
 *       to a tree, it becomes the empty string.
 *
 * OWNERSHIP
 *
 *   A long-form thing owns its heap block; whoever holds it releases it
 *   exactly once with AVLDupFreeThingArray().  A plain assignment of a
 *   thing shares the block (release only one of the two);
 *   AVLDupCopyThingArray() makes independent copies.  Numeric things and
 *   inline strings own nothing.
 *
 *   A tree owns its name copy, its nodes and deep copies of every key and
 *   value stored in them.  The things passed to AVLDupAdd(),
 *   AVLDupDelete() and AVLDupIterate() are only read: the caller keeps them
 *   and releases them itself.
 *
 * ORDER OF PAIRS
 *
 *   Pairs are ordered by key and, among equal keys, by value, with the
 *   comparison of each type:
 *
 *     integers  by signed value over the whole range;
 *     floats and doubles  numerically; +0 equals -0; every NaN equals every
 *               other NaN and sorts after every number, +infinity included;
 *     strings   byte-wise (strcmp, unsigned characters); the NULL string
 *               sorts first.
 *
 *   A pair is a duplicate only when its key and its value both compare equal
 *   to a stored pair; a duplicate is never stored twice.
 *
 * LOCKING
 *
 *   A tree made with MaxSimultaneousReaders N > 0 carries a counting
 *   semaphore of N units.  AVLDupIterate(), AVLDupIterateBackward() and
 *   AVLDupCountRange() are readers and take one unit for the call; an open
 *   cursor is a reader that holds its unit from AVLDupOpenCursor() to
 *   AVLDupCloseCursor().  AVLDupAdd(), AVLDupAddWithResult(), AVLDupDelete()
 *   and AVLDupDeleteRange() are writers and take all N units, so at any
 *   moment up to N readers or exactly one change run.
 *   AVLDupFreeTree() waits as a writer for every holder to leave, then
 *   deletes the semaphore: every thread still waiting on it gets false from
 *   its operation.  With N = 0 there is no semaphore and no semaphore call
 *   is ever made; the caller serialises the tree's users itself.
 *
 *   AVLDupGetTreeCount(), AVLDupGetTreeName() and the thing functions take
 *   no lock.  An operation already waiting for the lock when
 *   AVLDupFreeTree() deletes it returns false without touching the tree;
 *   but never start an operation that may begin after the tree is gone (the
 *   record would be read after its release), and never add to, delete from
 *   or free a tree from
 *   inside an iteration callback on that same tree (with a semaphore the
 *   thread would wait for itself; without one the walk would run over nodes
 *   being changed).  The same holds for a thread with an open cursor on the
 *   tree: see CURSORS below for the forms that are safe.
 *
 *   Nested iterations.  An AVLDupIterate() on a locked tree from inside an
 *   iteration callback on that same tree can deadlock whatever N is.  The
 *   semaphore serves its waiters first come, first served: once a writer
 *   has queued behind the outer walk (it waits for all N units, the outer
 *   walk's included), the nested walk queues behind the writer, and neither
 *   ever goes on.  With N = 1 the nested walk waits for itself at once.
 *   Safe instead:
 *   - collect in the callback what the second walk needs, and run that walk
 *     after the first AVLDupIterate() has returned (or stop the first walk
 *     by returning false, and start again after the pair it stopped at);
 *   - nest only while no thread can add to, delete from or free the tree
 *     (the caller's own lock keeps every writer out for the whole outer
 *     walk), on a tree of N >= 2 units or one without a lock (N = 0).
 *
 * CURSORS
 *
 *   A cursor (AVLDupCursorRecord) lets a caller move through the pairs at
 *   its own pace instead of inside one call: placed on the first or last
 *   pair, or on the nearest pair at, after or before a bound, it steps to
 *   the next and previous pair and shows its pair's key and value.  The
 *   caller owns the record (usually a local variable); the library keeps in
 *   it the path from the root to the pair (the nodes carry no parent
 *   pointers), so a step costs amortised O(1) and a placement O(log n).
 *
 *   An open cursor holds one reader unit of the tree's lock until it is
 *   closed, so no writer changes the tree under it; a writer waits for it,
 *   and so does AVLDupFreeTree().  Hence, on a tree with a lock, a thread
 *   that holds an open cursor and calls AVLDupAdd(), AVLDupAddWithResult(),
 *   AVLDupDelete(), AVLDupDeleteRange() or AVLDupFreeTree() on the same
 *   tree waits for itself forever.  Opening a second cursor, or starting an
 *   iteration or a count, on the same tree from that thread is a nested
 *   reader and can deadlock as nested iterations do (see above).  Safe:
 *   - close the cursor before the change; to go on afterwards, open it
 *     again and place it AVLDUP_AFTER the last pair handled (a placement
 *     needs nothing of the old path; keep a copy of that pair's key and
 *     value, AVLDupCopyThingArray() for strings: the cursor's pointers go
 *     with the close);
 *   - collect the pairs to add or delete while the cursor is open, close
 *     it, then change the tree; to remove a range, AVLDupDeleteRange();
 *   - for a second position in the same tree, copy the open cursor (plain
 *     assignment) instead of opening another: the copy shares its unit.
 *   On a tree without a lock (N = 0) nothing waits and the caller
 *   serialises: a change of the tree invalidates the path of every cursor
 *   on it, and only a placement (which starts again from the root) makes a
 *   cursor usable again.
 *
 * RESULTS
 *
 *   Nothing prints, logs or throws.  Every failure is a false, NULL or
 *   AVLDUP_ADD_FAILED result, and a failed operation leaves the tree
 *   exactly as it was.
 *   The library keeps no global state.
 */
#ifndef LIBRARY_AVL_DUP_TREE_H
#define LIBRARY_AVL_DUP_TREE_H

#include <stddef.h>
#include <stdint.h>

/* The fixed-width types and the type codes; nothing that declares a function:
 * the library exports only the functions below. */
#include "platform/kernel/SupportDefs.h"
#include "platform/kernel/TypeConstants.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Size in bytes of one thing: two pointers. */
#if UINTPTR_MAX > 0xFFFFFFFFu
#define AVLDUP_THING_SIZE 16
#else
#define AVLDUP_THING_SIZE 8
#endif

/* Longest text stored inline in a thing. */
#define AVLDUP_MAX_INLINE_STRING_LENGTH (AVLDUP_THING_SIZE - 1)

/* The heap form of a string thing.  The fillers are 0 in every thing the
 * library makes; isLongString is the union's last byte. */
typedef struct LongStringStruct {
  char *stringPntr;
  uint8 filler1;
  uint8 filler2;
  uint8 filler3;
#if AVLDUP_THING_SIZE == 16
  uint8 filler4;
  uint8 filler5;
  uint8 filler6;
  uint8 filler7;
#endif
  uint8 isLongString;
} LongStringStruct;

/* One key or one value; every member starts at the first byte. */
typedef union AVLDupThingUnion {
  int32 int32Thing;
  int64 int64Thing;
  float floatThing;
  double doubleThing;
  char shortStringThing[AVLDUP_THING_SIZE];
  LongStringStruct longStringThing;
} AVLDupThingUnion;

typedef AVLDupThingUnion AVLDupThingRecord;
typedef AVLDupThingUnion *AVLDupThingPointer;
typedef const AVLDupThingUnion *AVLDupThingConstPointer;

#ifdef __cplusplus
#define AVLDUP_STATIC_ASSERT(Condition, Message) static_assert(Condition, Message)
#else
#define AVLDUP_STATIC_ASSERT(Condition, Message) _Static_assert(Condition, Message)
#endif
AVLDUP_STATIC_ASSERT(sizeof(AVLDupThingUnion) == AVLDUP_THING_SIZE,
                     "a thing is exactly two pointers wide");
AVLDUP_STATIC_ASSERT(sizeof(AVLDupThingUnion) == 2 * sizeof(void *),
                     "a thing is exactly two pointers wide");
AVLDUP_STATIC_ASSERT(offsetof(LongStringStruct, isLongString) == AVLDUP_THING_SIZE - 1,
                     "isLongString is the thing's last byte");

/* The tree record; its contents are private to the library. */
typedef struct AVLDupTreeStruct AVLDupTreeRecord;
typedef struct AVLDupTreeStruct *AVLDupTreePointer;

/* Orders thing A against thing B: negative when A sorts before B, zero when
 * they are equal, positive when A sorts after B. */
typedef int (*AVLDupComparisonFunctionPointer)(AVLDupThingConstPointer A,
                                               AVLDupThingConstPointer B);

/* Called by AVLDupIterate() once per reported pair, in ascending order.
 * KeyPntr and ValuePntr point at the stored node's own things: valid only
 * during the call, never to be changed or released.  ExtraData is the
 * caller's pointer, passed on unchanged.  Return true to go on, false to
 * stop the walk. */
typedef bool (*AVLDupIterationCallbackFunctionPointer)(AVLDupThingConstPointer KeyPntr,
                                                       AVLDupThingConstPointer ValuePntr,
                                                       void *ExtraData);

/* The most nodes a cursor's path holds: a tree of up to 2^32 - 1 pairs is
 * at most 45 levels high (an AVL tree of height h holds at least
 * F(h + 2) - 1 nodes, F the Fibonacci numbers), and one entry is spare. */
#define AVLDUP_CURSOR_PATH_LENGTH 46

/* A cursor: a position among a tree's pairs (see CURSORS above).  The
 * caller owns the record; AVLDupOpenCursor() fills it.
 *
 * keyPntr and valuePntr point at the stored node's own key and value of
 * the pair the cursor is on, or are both NULL while it is on no pair (off
 * either end, or not open).  They are read-only and valid until the
 * cursor moves or closes.  Every other field is the library's own: never
 * read or write it.
 *
 * The record holds no pointer into itself, so it may be copied.  A copy of
 * an open cursor (plain assignment, memcpy) is a second position sharing
 * the first one's reader unit: both move independently; close exactly one
 * of them, once, and use none of them after that, as with a long-form
 * thing shared by assignment. */
typedef struct AVLDupCursorStruct {
  AVLDupThingConstPointer keyPntr;
  AVLDupThingConstPointer valuePntr;
  void *privatePointers[AVLDUP_CURSOR_PATH_LENGTH + 1];
  int32 privateNumbers[4];
} AVLDupCursorRecord;
typedef struct AVLDupCursorStruct *AVLDupCursorPointer;

/* Where AVLDupMoveCursorToBound() places a cursor, against a bound that is
 * a key alone or a key and a value:
 *
 *   AVLDUP_AT_OR_AFTER   the first pair at or after the bound: with a key
 *                        alone the first pair whose key is not below it
 *                        (a lower bound);
 *   AVLDUP_AFTER         the first pair after the bound: with a key alone
 *                        the first pair whose key is above it (an upper
 *                        bound);
 *   AVLDUP_AT_OR_BEFORE  the last pair at or before the bound: with a key
 *                        alone the last pair whose key is not above it;
 *   AVLDUP_BEFORE        the last pair before the bound: with a key alone
 *                        the last pair whose key is below it. */
typedef enum AVLDupCursorPlacementEnum {
  AVLDUP_AT_OR_AFTER = 0,
  AVLDUP_AFTER = 1,
  AVLDUP_AT_OR_BEFORE = 2,
  AVLDUP_BEFORE = 3
} AVLDupCursorPlacementEnum;

/* The result of AVLDupAddWithResult(): greater than zero exactly when the
 * pair was added, not below zero exactly when the pair is stored now. */
typedef enum AVLDupAddResultEnum {
  AVLDUP_ADD_FAILED = -1,
  AVLDUP_ALREADY_IN_TREE = 0,
  AVLDUP_ADDED_A_PAIR = 1
} AVLDupAddResultEnum;

/* ---------------------------------------------------------------------
 * Things.  None of these touches a tree or takes a lock.
 * --------------------------------------------------------------------- */

/* Copies NumberOfThings things from SourceThingPntr to DestThingPntr (the
 * two arrays must not overlap).  Whatever the destination held is
 * overwritten without being released.
 *
 *   - A NULL pointer or a count of 0 or less copies nothing: true.
 *   - Any type but B_STRING_TYPE (unsupported codes included): every thing
 *     is copied as its raw bytes: true.
 *   - B_STRING_TYPE: every destination becomes an independent copy of its
 *     source's text (inline when short enough, else a new heap block; a
 *     NULL string becomes the empty string).  If memory runs out at element
 *     i, the blocks this call made for elements 0 to i-1 are released, the
 *     elements 0 to i are all zero, later elements are untouched, and the
 *     result is false.  Nothing leaks. */
bool AVLDupCopyThingArray(AVLDupThingPointer DestThingPntr, AVLDupThingConstPointer SourceThingPntr,
                          type_code ThingType, int NumberOfThings);

/* Releases NumberOfThings things: for B_STRING_TYPE the heap block of every
 * long-form element, then every element (of any type) is set to all zero
 * bytes.  A NULL pointer or a count of 0 or less does nothing. */
void AVLDupFreeThingArray(AVLDupThingPointer ThingPntr, type_code ThingType, int NumberOfThings);

/* Converts text to a thing of ThingType, overwriting *ThingPntr without
 * releasing what it held (release a reused string thing first).
 *
 *   B_INT32_TYPE, B_INT64_TYPE: the longest decimal integer at the start of
 *     the text (after white space, an optional sign), the rest ignored; 0
 *     when the text does not begin with a number; a number beyond the
 *     type's range gives the type's nearest limit.  int32 writes the first
 *     4 bytes, int64 all 8.
 *   B_FLOAT_TYPE, B_DOUBLE_TYPE: the longest floating-point number at the
 *     start of the text (as strtof / strtod read it), 0 when there is none,
 *     +-infinity beyond the range.  Float writes the first 4 bytes, double 8.
 *   B_STRING_TYPE: an independent copy of the text, the whole thing written
 *     (a NULL text gives the empty string).
 *
 * Result: true on success.  False, with the thing untouched, when ThingPntr
 * is NULL, the type is unsupported, or the text is NULL for a numeric type;
 * false, with the thing the empty string, when a string copy runs out of
 * memory. */
bool AVLDupConvertStringToThing(const char *StringPntr, AVLDupThingPointer ThingPntr,
                                type_code ThingType);

/* Writes the text form of a thing into the buffer StringPntr of StringSize
 * bytes (NUL included).  Each type needs a buffer of at least:
 *
 *   B_INT32_TYPE 12 ("%" PRId32), B_INT64_TYPE 24 ("%" PRId64),
 *   B_FLOAT_TYPE 24 (widened to double, "%g"), B_DOUBLE_TYPE 24 ("%g"),
 *   B_STRING_TYPE 4.
 *
 * A string shorter than StringSize is copied whole (a NULL string gives the
 * empty text); a longer one is cut to its first StringSize - 4 characters
 * followed by "..." and the NUL, filling exactly StringSize bytes.
 *
 * Result: false, buffer untouched, when either pointer is NULL, the buffer
 * is smaller than the type's minimum, or the type is unsupported; else true. */
bool AVLDupConvertThingToString(AVLDupThingConstPointer ThingPntr, type_code ThingType,
                                char *StringPntr, int StringSize);

/* ---------------------------------------------------------------------
 * Trees.
 * --------------------------------------------------------------------- */

/* Makes an empty tree whose keys are of KeyType and values of ValueType.
 * IndexName (may be NULL) is copied; the caller's text may change or go
 * away afterwards.  MaxSimultaneousReaders 0 makes a tree without a lock;
 * N > 0 gives it a semaphore of N units named "AVLDupTree Access"
 * (1 unit: plain mutual exclusion).
 *
 * Result: the new tree, to be released with AVLDupFreeTree(); NULL when
 * memory runs out, the semaphore cannot be made (also for N above the
 * platform's largest count) or either type is unsupported.  Nothing made
 * by a failed call is left behind. */
AVLDupTreePointer AVLDupAllocTree(type_code KeyType, type_code ValueType, const char *IndexName,
                                  uint32 MaxSimultaneousReaders);

/* Releases the tree: waits as a writer until every reader and writer has
 * left, deletes the semaphore (threads still waiting on it get false from
 * their operations), then releases every node with its key and value, the
 * name and the record.  A NULL tree does nothing.  The pointer and every
 * node pointer read from the tree are invalid afterwards. */
void AVLDupFreeTree(AVLDupTreePointer TreePntr);

/* The number of pairs in the tree; 0 for a NULL tree.  No lock, and safe
 * to call while another thread adds or deletes: the count is stored whole
 * once per change, so the result is always a count the tree has had (before
 * or after a change under way, never a mixture), and one thread's calls see
 * the changes in the order they were made.  It may be out of date as soon
 * as it is returned, and it orders nothing else: having read a count does
 * not make the tree's nodes safe to read without the lock.  Exact while no
 * other thread changes the tree. */
uint32 AVLDupGetTreeCount(AVLDupTreePointer TreePntr);

/* The tree's own copy of its name, valid until the tree is released; NULL
 * for a NULL tree or a tree made without a name.  No lock. */
const char *AVLDupGetTreeName(AVLDupTreePointer TreePntr);

/* Adds a deep copy of the pair (*Key, *Value), then rebalances.  Writer.
 *
 * A NULL string key or value is added as the empty string, and the pair is
 * checked for a duplicate in that form.
 *
 * Result: true when the pair was added, and also when an equal pair was
 * already stored (then nothing changes, count included).  False, with the
 * tree exactly as it was, when TreePntr, Key or Value is NULL (no lock is
 * touched), the lock cannot be taken, or memory for the node or a long
 * string copy runs out. */
bool AVLDupAdd(AVLDupTreePointer TreePntr, AVLDupThingConstPointer Key,
               AVLDupThingConstPointer Value);

/* Removes the one stored pair equal to (*Key, *Value), releases its node
 * and its things, then rebalances.  Writer.  A key alone never names a
 * pair.  A NULL string key or value names the empty string it was stored
 * as by AVLDupAdd().  Every other pair stays in the node record it was stored in, so
 * only the removed pair's node pointer becomes invalid.
 *
 * Result: true when the pair was found and removed; false, with the tree
 * unchanged, when no stored pair equals it, when TreePntr, Key or Value is
 * NULL (no lock is touched) or the lock cannot be taken. */
bool AVLDupDelete(AVLDupTreePointer TreePntr, AVLDupThingConstPointer Key,
                  AVLDupThingConstPointer Value);

/* Reports the pairs inside a range to CallbackFunctionPntr in ascending
 * order, passing ExtraUserData on to every call.  Reader (one unit).
 *
 * Lower end:
 *   StartKeyPntr NULL: no lower bound (StartValuePntr and
 *     IncludeThingEqualToStart are ignored).
 *   StartKeyPntr given, StartValuePntr NULL: the range begins before the
 *     first pair with that key; every pair with that key is inside,
 *     whatever IncludeThingEqualToStart says.
 *   Both given: the range begins at the pair (start key, start value); a
 *     stored pair equal to it is reported only when IncludeThingEqualToStart
 *     is true.
 * Upper end: the same with EndKeyPntr, EndValuePntr and
 *   IncludeThingEqualToEnd (a key alone takes in every pair with that key).
 *
 * So [(k, v), (k, v)] with both flags true is an exact lookup of one pair,
 * and [k, k] with keys only reports every pair with key k.  A start after
 * the end reports nothing.
 *
 * Result: true when the walk ran to its end (possibly reporting nothing);
 * false when the callback returned false, when TreePntr or
 * CallbackFunctionPntr is NULL (no lock is touched), or when the lock
 * cannot be taken. */
bool AVLDupIterate(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                   AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                   AVLDupThingConstPointer EndKeyPntr, AVLDupThingConstPointer EndValuePntr,
                   bool IncludeThingEqualToEnd,
                   AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
                   void *ExtraUserData);

/* ---------------------------------------------------------------------
 * Since version node AVLDUPTREE_1.1: adds that tell, backward walks,
 * counts and deletes of ranges, cursors.
 *
 * The ranges of AVLDupIterateBackward(), AVLDupCountRange() and
 * AVLDupDeleteRange() are given exactly as AVLDupIterate()'s: a start and
 * an end, each absent (NULL key), a key alone (every pair with that key
 * inside), or a key and a value with its flag saying whether a pair equal
 * to it is inside.
 * --------------------------------------------------------------------- */

/* AVLDupAdd() that tells what it did, from the one descent that looks for
 * the pair and links it in.  Writer.
 *
 * Result: AVLDUP_ADDED_A_PAIR when the pair was added (count one more);
 * AVLDUP_ALREADY_IN_TREE when an equal pair was stored (nothing changes);
 * AVLDUP_ADD_FAILED, with the tree exactly as it was, when TreePntr, Key or
 * Value is NULL (no lock is touched), the lock cannot be taken, or memory
 * for the node or a long string copy runs out.  A NULL string is added as
 * the empty string, as by AVLDupAdd(). */
AVLDupAddResultEnum AVLDupAddWithResult(AVLDupTreePointer TreePntr, AVLDupThingConstPointer Key,
                                        AVLDupThingConstPointer Value);

/* AVLDupIterate() in descending order: the same range, the same callback
 * and ExtraUserData, the same early stop, the same results; the pairs come
 * from the last one in the range down to the first.  Reader (one unit). */
bool AVLDupIterateBackward(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                           AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                           AVLDupThingConstPointer EndKeyPntr, AVLDupThingConstPointer EndValuePntr,
                           bool IncludeThingEqualToEnd,
                           AVLDupIterationCallbackFunctionPointer CallbackFunctionPntr,
                           void *ExtraUserData);

/* Counts the pairs inside the range into *CountPntr, in O(log n + k) for k
 * pairs counted: the subtrees wholly inside the range are counted without
 * a comparison.  Reader (one unit).
 *
 * Result: true with the count; false, with *CountPntr 0, when TreePntr is
 * NULL (no lock is touched) or the lock cannot be taken.  CountPntr NULL:
 * false, and nothing is touched. */
bool AVLDupCountRange(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                      AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                      AVLDupThingConstPointer EndKeyPntr, AVLDupThingConstPointer EndValuePntr,
                      bool IncludeThingEqualToEnd, uint32 *CountPntr);

/* Removes every pair inside the range in one writer operation, releasing
 * their nodes and things, and stores how many it removed in
 * *RemovedCountPntr (CountPntr may be NULL).  Writer.
 *
 * The range's nodes are cut out and the rest joined again around the cut
 * (O(log n) relinks besides releasing the k removed nodes): the tree is
 * balanced afterwards, and every other pair stays in the node record it was
 * stored in, so only the removed pairs' node pointers become invalid.  It
 * allocates nothing, so once it holds the lock it cannot fail: no failure
 * ever leaves the tree partly changed, and the count is exact.
 *
 * Result: true when the range was removed (possibly no pair: count 0);
 * false, with the tree unchanged and the count 0, when TreePntr is NULL
 * (no lock is touched) or the lock cannot be taken. */
bool AVLDupDeleteRange(AVLDupTreePointer TreePntr, AVLDupThingConstPointer StartKeyPntr,
                       AVLDupThingConstPointer StartValuePntr, bool IncludeThingEqualToStart,
                       AVLDupThingConstPointer EndKeyPntr, AVLDupThingConstPointer EndValuePntr,
                       bool IncludeThingEqualToEnd, uint32 *RemovedCountPntr);

/* Opens a cursor on the tree: takes one reader unit, waiting as
 * AVLDupIterate() waits, and holds it until AVLDupCloseCursor().  The new
 * cursor is on no pair; place or step it with the moves below.  Reader.
 *
 * Result: true when the cursor is open.  False when TreePntr or CursorPntr
 * is NULL (no lock is touched), or the lock cannot be taken: also when
 * AVLDupFreeTree() deletes the lock while the opening waits (the tree is
 * then not touched), exactly as an iteration fails.  A cursor whose opening
 * failed holds nothing: every move on it returns false, and closing it does
 * nothing. */
bool AVLDupOpenCursor(AVLDupTreePointer TreePntr, AVLDupCursorPointer CursorPntr);

/* Closes the cursor: gives its reader unit back (none for a tree without a
 * lock) and leaves it on no pair; every move on it returns false until it
 * is opened again.  A NULL cursor, or one that is not open, does nothing. */
void AVLDupCloseCursor(AVLDupCursorPointer CursorPntr);

/* The moves of an open cursor.  Each returns true when the cursor is on a
 * pair afterwards (keyPntr and valuePntr show it), and false when it is on
 * none; always false for a NULL or closed cursor.
 *
 * On no pair, a cursor stands at the one place between the last pair and
 * the first, as on a ring: from there AVLDupMoveCursorToNext() goes to the
 * first pair and AVLDupMoveCursorToPrevious() to the last.  A newly opened
 * cursor stands there, so steps from the opening walk every pair, in
 * ascending order with AVLDupMoveCursorToNext() and descending with
 * AVLDupMoveCursorToPrevious(), until the step that returns false.
 * Placements take O(log n); a step takes amortised O(1) (a walk over all
 * pairs passes each node at most twice).  None of the moves takes a lock or
 * allocates. */

/* To the first pair (false when the tree is empty). */
bool AVLDupMoveCursorToFirst(AVLDupCursorPointer CursorPntr);

/* To the last pair (false when the tree is empty). */
bool AVLDupMoveCursorToLast(AVLDupCursorPointer CursorPntr);

/* To the pair Placement names against the bound (*KeyPntr) when ValuePntr
 * is NULL, else (*KeyPntr, *ValuePntr); see AVLDupCursorPlacementEnum.
 * When there is no such pair the cursor is on none, and false.  The
 * bound's things are only compared.  False, with the cursor where it was,
 * when KeyPntr is NULL or Placement is none of the four. */
bool AVLDupMoveCursorToBound(AVLDupCursorPointer CursorPntr, AVLDupThingConstPointer KeyPntr,
                             AVLDupThingConstPointer ValuePntr,
                             AVLDupCursorPlacementEnum Placement);

/* To the next pair in ascending order. */
bool AVLDupMoveCursorToNext(AVLDupCursorPointer CursorPntr);

/* To the previous pair. */
bool AVLDupMoveCursorToPrevious(AVLDupCursorPointer CursorPntr);

#ifdef __cplusplus
}
#endif

#endif /* LIBRARY_AVL_DUP_TREE_H */
