// Balance: node heights and their cache, the two rotations, and the fix-up
// that insertion and deletion run at every level on their way back, each
// beside the picture of what it does.  All of it is compiled into the file
// of each descent: the fix-up is inlined into every level (it runs on every
// level, and most often only stores a height), and the rotations it calls on
// the rare levels that need one are that file's own.
//
// Functions declared here are hidden or static: never exported from the
// shared library.
#ifndef LIBRARY_AVL_DUP_TREE_BALANCE_H
#define LIBRARY_AVL_DUP_TREE_BALANCE_H

#include <cstddef>
#include <cstdint>

#include "library/AVLDupTreeRecords.h"

#pragma GCC visibility push(hidden)

// ---------------------------------------------------------------------------
// Heights and the child-height cache.
// ---------------------------------------------------------------------------

inline uint32 HeightOf(const AVLDupNodeStruct *NodePntr) {
  return NodePntr == NULL ? 0 : NodePntr->height;
}

// The heights of a node's children as balancing reads them: the node's own
// cached copies, or without the cache the children's height fields.
inline uint32 SmallerChildHeight(const AVLDupNodeStruct *NodePntr) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  return NodePntr->smallerChildHeight;
#else
  return HeightOf(NodePntr->smallerChildPntr);
#endif
}

inline uint32 LargerChildHeight(const AVLDupNodeStruct *NodePntr) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  return NodePntr->largerChildHeight;
#else
  return HeightOf(NodePntr->largerChildPntr);
#endif
}

// Record the height of a node's child in the node's cache, after the child's
// height or the link to it changed (nothing without the cache).  A height
// fits: a tree of at most 2^32 pairs is less than 48 levels high.
inline void NoteSmallerChildHeight(AVLDupNodeStruct *NodePntr, uint32 Height) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  NodePntr->smallerChildHeight = static_cast<uint16>(Height);
#else
  (void)NodePntr;
  (void)Height;
#endif
}

inline void NoteLargerChildHeight(AVLDupNodeStruct *NodePntr, uint32 Height) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  NodePntr->largerChildHeight = static_cast<uint16>(Height);
#else
  (void)NodePntr;
  (void)Height;
#endif
}

// Starts loading what balancing on the way back will read of a node that
// the descent does not enter (a child of a node on the path): without the
// cache its height on every level, with it its height, cache and child links
// when a rotation moves it.  Without the prefetch that read is a cache miss
// in a large tree.  A prefetch never faults, so a NULL node needs no test.
inline void PrefetchBalanceFieldsOf(const AVLDupNodeStruct *NodePntr) {
  const uintptr_t Address = reinterpret_cast<uintptr_t>(NodePntr);
  __builtin_prefetch(reinterpret_cast<const void *>(Address + offsetof(AVLDupNodeStruct, height)));
#if AVLDUP_CHILD_HEIGHT_CACHE
  __builtin_prefetch(
      reinterpret_cast<const void *>(Address + offsetof(AVLDupNodeStruct, smallerChildPntr)));
#endif
}

// Starts loading a node's own height and cache, which the fix-up reads when
// the descent comes back: the record is 56 bytes, so they often lie on
// another cache line than the key and links the descent reads on its way
// down (nothing without the cache, where the fix-up only stores the height).
inline void PrefetchOwnBalanceFieldsOf(const AVLDupNodeStruct *NodePntr) {
#if AVLDUP_CHILD_HEIGHT_CACHE
  __builtin_prefetch(&NodePntr->height);
#else
  (void)NodePntr;
#endif
}

// ---------------------------------------------------------------------------
// The rotations.
// ---------------------------------------------------------------------------

// A node's height: the greater of its children's heights (as balancing reads
// them, see SmallerChildHeight()) plus 1.
static inline void AVLDupRecalculateNodeHeight(AVLDupNodePointer CurrentNode) {
  uint32 SmallerHeight = SmallerChildHeight(CurrentNode);
  uint32 LargerHeight = LargerChildHeight(CurrentNode);
  CurrentNode->height = (SmallerHeight > LargerHeight ? SmallerHeight : LargerHeight) + 1;
}

/*
 * Raises the smaller child N1 of the node N2 held in the link (a right
 * rotation).  N1 sorts before N2; a, b, c are subtrees:
 *
 *            N2                 N1
 *           /  \               /  \
 *         N1    c     -->     a    N2
 *        /  \                     /  \
 *       a    b                   b    c
 *
 * Nothing happens when N2 or N1 is absent.  The two moved links get their
 * cached heights with them: N2's for b comes from N1's, N1's for N2 is N2's
 * new height.  The link's holder copies N1's new height itself.
 */
static inline void AVLDupRaiseLeftChild(AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer N2 = *ParentNodePntrPntr;
  if (N2 == NULL) return;
  AVLDupNodePointer N1 = N2->smallerChildPntr;
  if (N1 == NULL) return;
  *ParentNodePntrPntr = N1;
  N2->smallerChildPntr = N1->largerChildPntr;
  NoteSmallerChildHeight(N2, LargerChildHeight(N1));
  N1->largerChildPntr = N2;
  AVLDupRecalculateNodeHeight(N2);
  NoteLargerChildHeight(N1, N2->height);
  AVLDupRecalculateNodeHeight(N1);
}

/*
 * Raises the larger child N2 of the node N1 held in the link (a left
 * rotation), the mirror image:
 *
 *         N1                      N2
 *        /  \                    /  \
 *       a    N2       -->      N1    c
 *           /  \              /  \
 *          b    c            a    b
 *
 * Nothing happens when N1 or N2 is absent.  The cached heights move as in
 * the mirror image.
 */
static inline void AVLDupRaiseRightChild(AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer N1 = *ParentNodePntrPntr;
  if (N1 == NULL) return;
  AVLDupNodePointer N2 = N1->largerChildPntr;
  if (N2 == NULL) return;
  *ParentNodePntrPntr = N2;
  N1->largerChildPntr = N2->smallerChildPntr;
  NoteLargerChildHeight(N1, SmallerChildHeight(N2));
  N2->smallerChildPntr = N1;
  AVLDupRecalculateNodeHeight(N1);
  NoteSmallerChildHeight(N2, N1->height);
  AVLDupRecalculateNodeHeight(N2);
}

// ---------------------------------------------------------------------------
// The fix-up.
// ---------------------------------------------------------------------------

/*
 * Restores balance at the node N held in the link, given the heights of N's
 * two children.  Expects both children of N to be balanced and to carry
 * correct heights, and N's cached copies of them to be current; afterwards
 * the node in the link is balanced and every moved node has its correct
 * height and cache.  The new top's height is for the level above to copy
 * into its cache.
 *
 * Larger side two taller, C = N's larger child (the smaller side mirrors it):
 *
 *  C's larger side at least as tall: one rotation at N (after a deletion C's
 *  two sides may be equal; the single rotation is right then too).
 *
 *       N                        C
 *      / \                      / \
 *     a   C         -->        N   c
 *        / \                  / \
 *       b   c                a   b
 *
 *  C's smaller side taller (D = C's smaller child): raise D into C's place,
 *  then raise D again into N's place.
 *
 *       N                N                  D
 *      / \              / \               /   \
 *     a   C     -->    a   D      -->    N     C
 *        / \              / \           / \   / \
 *       D   d            b   C         a   b c   d
 *      / \                  / \
 *     b   c                c   d
 *
 * With the cache every height it tests is read from N or C, never from a
 * grandchild.
 */
// The two rotation cases of BalanceNodeInLink(), for a node whose children
// differ in height by 2.  Kept out of line: most levels of the way back only
// store a height, and the descents stay small enough for the compiler to
// inline a few of their levels into each other.  Static, so that each
// descent's file has its own copy, with the two raises inlined into it, and
// the compiler knows which registers a call to it leaves alone.
static inline __attribute__((noinline)) void AVLDupRotateIntoBalance(
    AVLDupNodePointer *ParentNodePntrPntr, AVLDupNodePointer NodePntr, bool LargerSideIsTaller) {
  if (LargerSideIsTaller) {
    AVLDupNodePointer ChildPntr = NodePntr->largerChildPntr;
    if (SmallerChildHeight(ChildPntr) > LargerChildHeight(ChildPntr)) {
      AVLDupRaiseLeftChild(&NodePntr->largerChildPntr);
    }
    AVLDupRaiseRightChild(ParentNodePntrPntr);
  } else {
    AVLDupNodePointer ChildPntr = NodePntr->smallerChildPntr;
    if (LargerChildHeight(ChildPntr) > SmallerChildHeight(ChildPntr)) {
      AVLDupRaiseRightChild(&NodePntr->smallerChildPntr);
    }
    AVLDupRaiseLeftChild(ParentNodePntrPntr);
  }
}

inline __attribute__((always_inline)) void BalanceNodeInLink(AVLDupNodePointer *ParentNodePntrPntr,
                                                             AVLDupNodePointer NodePntr,
                                                             uint32 SmallerHeight,
                                                             uint32 LargerHeight) {
  int64 Delta = (int64)SmallerHeight - (int64)LargerHeight;
  if (__builtin_expect(Delta >= -1 && Delta <= 1, 1)) {
    NodePntr->height = (SmallerHeight > LargerHeight ? SmallerHeight : LargerHeight) + 1;
  } else {
    AVLDupRotateIntoBalance(ParentNodePntrPntr, NodePntr, Delta < 0);
  }
}

// The fix-up at one link: balances the node in it (nothing for an empty
// link) by the heights its cache holds.  Inlined into every level of the
// descents: on the way back it runs on every level, and most often only
// stores a height.
inline __attribute__((always_inline)) void AVLDupFixupSubtrees(
    AVLDupNodePointer *ParentNodePntrPntr) {
  AVLDupNodePointer NodePntr = *ParentNodePntrPntr;
  if (NodePntr == NULL) return;
  BalanceNodeInLink(ParentNodePntrPntr, NodePntr, SmallerChildHeight(NodePntr),
                    LargerChildHeight(NodePntr));
}

// The fix-up at the link holding NodePntr when a descent comes back from
// the child behind ChildLinkPntr (one of NodePntr's two links), whose own
// fix-up has just set its height: that height is copied into the cache and
// handed to the balancing as it is, instead of being read back from the
// cache (a store and a dependent load more on every level of the way back).
// It is read at its full width: a 16-bit read of the height just stored
// cannot take it from the store and waits for the store to complete.
// The same fix-up as AVLDupFixupSubtrees() at that link.
inline __attribute__((always_inline)) void AVLDupFixupOnTheWayBack(
    AVLDupNodePointer *ParentNodePntrPntr, AVLDupNodePointer NodePntr,
    AVLDupNodePointer *ChildLinkPntr) {
  const uint32 PathHeight = HeightOf(*ChildLinkPntr);
  if (ChildLinkPntr == &NodePntr->smallerChildPntr) {
    NoteSmallerChildHeight(NodePntr, PathHeight);
    BalanceNodeInLink(ParentNodePntrPntr, NodePntr, PathHeight, LargerChildHeight(NodePntr));
  } else {
    NoteLargerChildHeight(NodePntr, PathHeight);
    BalanceNodeInLink(ParentNodePntrPntr, NodePntr, SmallerChildHeight(NodePntr), PathHeight);
  }
}

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_BALANCE_H
