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
 *   semaphore of N units.  AVLDupIterate() is a reader and takes one unit;
 *   AVLDupAdd() and AVLDupDelete() are writers and take all N units, so at
 *   any moment up to N iterations or exactly one change run.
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
 *   being changed).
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
 * RESULTS
 *
 *   Nothing prints, logs or throws.  Every failure is a false or NULL
 *   result, and a failed operation leaves the tree exactly as it was.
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

#ifdef __cplusplus
}
#endif

#endif /* LIBRARY_AVL_DUP_TREE_H */
