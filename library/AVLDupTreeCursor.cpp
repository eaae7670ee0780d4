// Cursors: a position among a tree's pairs that its owner moves at its own
// pace, holding one reader unit of the tree's lock from opening to closing.
//
// The nodes carry no parent pointers, so the cursor keeps its own path: the
// nodes from the root down to the pair it is on, root first, in the
// record's private pointers.  A step down pushes, a step up pops; the node
// above on the path tells from which side the step up came.  An empty path
// is the one place between the last pair and the first.
//
// The record's private fields:
//   privatePointers[0 .. depth - 1]         the path
//   privatePointers[kTreeSlot]              the tree
//   privateNumbers[kSemaphoreSlot, kUnitsSlot]  the reader's TreeLockRecord
//   privateNumbers[kDepthSlot]              how many nodes the path holds
//   privateNumbers[kStateSlot]              kOpen while open, else anything
// keyPntr and valuePntr show the last node's pair (NULL, NULL without one).

#include <cstring>

#include "library/AVLDupTreeArguments.h"
#include "library/AVLDupTreeLock.h"
#include "library/AVLDupTreePairOrder.h"
#include "library/AVLDupTreeRange.h"
#include "library/AVLDupTreeRecords.h"

namespace {

constexpr int kTreeSlot = AVLDUP_CURSOR_PATH_LENGTH;
constexpr int kSemaphoreSlot = 0, kUnitsSlot = 1, kDepthSlot = 2, kStateSlot = 3;
constexpr int32 kOpen = 0x4F50454E;  // "OPEN"

// The greatest height of an AVL tree of at most Pairs nodes: the fewest
// nodes of a tree of height h are those of its two subtrees of heights h - 1
// and h - 2, and the top.
constexpr uint32 TallestTreeHolding(uint64 Pairs) {
  uint64 FewestBelow = 0, Fewest = 1;  // heights h - 1 and h, from h = 1
  uint32 Height = 0;
  while (Fewest <= Pairs) {
    Height++;
    const uint64 Next = Fewest + FewestBelow + 1;
    FewestBelow = Fewest;
    Fewest = Next;
  }
  return Height;
}
static_assert(TallestTreeHolding(1) == 1 && TallestTreeHolding(2) == 2 &&
              TallestTreeHolding(4) == 3 && TallestTreeHolding(7) == 4);
// count is a uint32: a path never needs more entries than the record has.
static_assert(TallestTreeHolding(UINT32_MAX) == 45);
static_assert(TallestTreeHolding(UINT32_MAX) <= AVLDUP_CURSOR_PATH_LENGTH);

inline bool IsOpen(const AVLDupCursorStruct *CursorPntr) {
  return CursorPntr != NULL && CursorPntr->privateNumbers[kStateSlot] == kOpen;
}

inline AVLDupTreePointer TreeOf(const AVLDupCursorStruct *CursorPntr) {
  return static_cast<AVLDupTreePointer>(CursorPntr->privatePointers[kTreeSlot]);
}

inline AVLDupNodePointer PathNode(const AVLDupCursorStruct *CursorPntr, uint32 Index) {
  return static_cast<AVLDupNodePointer>(CursorPntr->privatePointers[Index]);
}

// The node whose pair the cursor shows (key is its first field), read from
// keyPntr rather than from the path: its address need not wait for the
// depth.
inline const AVLDupNodeStruct *NodeShown(const AVLDupCursorStruct *CursorPntr) {
  static_assert(offsetof(AVLDupNodeStruct, key) == 0);
  return reinterpret_cast<const AVLDupNodeStruct *>(CursorPntr->keyPntr);
}

// Sets the path's length to Depth and shows the pair of its last node;
// true when there is one.
inline bool EndPathAt(AVLDupCursorPointer CursorPntr, uint32 Depth) {
  CursorPntr->privateNumbers[kDepthSlot] = static_cast<int32>(Depth);
  if (Depth == 0) {
    CursorPntr->keyPntr = CursorPntr->valuePntr = NULL;
    return false;
  }
  const AVLDupNodeStruct *NodePntr = PathNode(CursorPntr, Depth - 1);
  CursorPntr->keyPntr = &NodePntr->key;
  CursorPntr->valuePntr = &NodePntr->value;
  return true;
}

// Pushes NodePntr and its descendants on its smaller side (on its larger
// side when Larger) onto the path, which holds Depth nodes; the new depth.
template <bool Larger>
inline uint32 PushEdgeOf(AVLDupCursorPointer CursorPntr, AVLDupNodePointer NodePntr, uint32 Depth) {
  while (NodePntr != NULL) {
    CursorPntr->privatePointers[Depth++] = NodePntr;
    NodePntr = Larger ? NodePntr->largerChildPntr : NodePntr->smallerChildPntr;
  }
  return Depth;
}

// One step to the next pair (Forward) or the previous one: down the far
// side of the current node's forward subtree when it has one, else up until
// the step comes from a node's backward side.  From no pair, to the first
// (last) pair.
template <bool Forward>
inline bool Step(AVLDupCursorPointer CursorPntr) {
  if (!IsOpen(CursorPntr)) return false;
  uint32 Depth = static_cast<uint32>(CursorPntr->privateNumbers[kDepthSlot]);
  if (Depth == 0) {
    return EndPathAt(CursorPntr, PushEdgeOf<!Forward>(CursorPntr, TreeOf(CursorPntr)->rootPntr, 0));
  }
  const AVLDupNodeStruct *NodePntr = NodeShown(CursorPntr);
  AVLDupNodePointer ChildPntr = Forward ? NodePntr->largerChildPntr : NodePntr->smallerChildPntr;
  if (ChildPntr != NULL) {
    return EndPathAt(CursorPntr, PushEdgeOf<!Forward>(CursorPntr, ChildPntr, Depth));
  }
  do {
    ChildPntr = PathNode(CursorPntr, --Depth);
    if (Depth == 0) break;
    NodePntr = PathNode(CursorPntr, Depth - 1);
  } while ((Forward ? NodePntr->largerChildPntr : NodePntr->smallerChildPntr) == ChildPntr);
  return EndPathAt(CursorPntr, Depth);
}

// Starts loading what a descent reads of a node: its key and value, and its
// child links, which often lie on the next cache line.  A prefetch never
// faults, so a NULL node needs no test.
inline void PrefetchDescentFieldsOf(const AVLDupNodeStruct *NodePntr) {
  const uintptr_t Address = reinterpret_cast<uintptr_t>(NodePntr);
  __builtin_prefetch(reinterpret_cast<const void *>(Address));
  __builtin_prefetch(
      reinterpret_cast<const void *>(Address + offsetof(AVLDupNodeStruct, largerChildPntr)));
}

// Descends from the root toward the bound in the block (the start's fields
// for a bound that lies before the pairs of its key alone, the end's for one
// that lies after them), pushing every node met; returns the depth of the
// last node the placement accepts, 0 for none.  Forward placements accept
// a node at or after the bound and look for an earlier one on its smaller
// side; backward ones the mirror image.
template <typename PairOrder>
uint32 DescendTowardBound(AVLDupCursorPointer CursorPntr,
                          const NonRecursiveArgumentsStruct *ArgsPntr,
                          AVLDupCursorPlacementEnum Placement) {
  const bool Forward = Placement == AVLDUP_AT_OR_AFTER || Placement == AVLDUP_AFTER;
  const bool Inclusive = Placement == AVLDUP_AT_OR_AFTER || Placement == AVLDUP_AT_OR_BEFORE;
  const bool BoundIsStart = Placement == AVLDUP_AT_OR_AFTER || Placement == AVLDUP_BEFORE;
  AVLDupNodePointer NodePntr = TreeOf(CursorPntr)->rootPntr;
  uint32 Depth = 0, Accepted = 0;
  while (NodePntr != NULL) {
    CursorPntr->privatePointers[Depth++] = NodePntr;
    PrefetchDescentFieldsOf(NodePntr->smallerChildPntr);
    PrefetchDescentFieldsOf(NodePntr->largerChildPntr);
    const int Order = BoundIsStart ? CompareStartWithNode<PairOrder>(ArgsPntr, NodePntr)
                                   : CompareEndWithNode<PairOrder>(ArgsPntr, NodePntr);
    const bool Accepts = (Forward ? Order < 0 : Order > 0) || (Order == 0 && Inclusive);
    if (Accepts) Accepted = Depth;
    NodePntr = Accepts == Forward ? NodePntr->smallerChildPntr : NodePntr->largerChildPntr;
  }
  return Accepted;
}

}  // namespace

extern "C" bool AVLDupOpenCursor(AVLDupTreePointer TreePntr, AVLDupCursorPointer CursorPntr) {
  if (TreePntr == NULL || CursorPntr == NULL) return false;
  // Closed and on no pair before waiting: a failed opening leaves it so.
  CursorPntr->privateNumbers[kStateSlot] = 0;
  CursorPntr->privatePointers[kTreeSlot] = NULL;
  EndPathAt(CursorPntr, 0);
  TreeLockRecord Lock;
  if (!AcquireTreeLock(TreePntr, false, &Lock)) return false;
  CursorPntr->privatePointers[kTreeSlot] = TreePntr;
  CursorPntr->privateNumbers[kSemaphoreSlot] = Lock.semaphoreID;
  CursorPntr->privateNumbers[kUnitsSlot] = Lock.units;
  CursorPntr->privateNumbers[kStateSlot] = kOpen;
  return true;
}

extern "C" void AVLDupCloseCursor(AVLDupCursorPointer CursorPntr) {
  if (!IsOpen(CursorPntr)) return;
  const TreeLockRecord Lock = {CursorPntr->privateNumbers[kSemaphoreSlot],
                               CursorPntr->privateNumbers[kUnitsSlot]};
  CursorPntr->privateNumbers[kStateSlot] = 0;
  CursorPntr->privatePointers[kTreeSlot] = NULL;
  EndPathAt(CursorPntr, 0);
  ReleaseTreeLock(&Lock);
}

extern "C" bool AVLDupMoveCursorToFirst(AVLDupCursorPointer CursorPntr) {
  if (!IsOpen(CursorPntr)) return false;
  return EndPathAt(CursorPntr, PushEdgeOf<false>(CursorPntr, TreeOf(CursorPntr)->rootPntr, 0));
}

extern "C" bool AVLDupMoveCursorToLast(AVLDupCursorPointer CursorPntr) {
  if (!IsOpen(CursorPntr)) return false;
  return EndPathAt(CursorPntr, PushEdgeOf<true>(CursorPntr, TreeOf(CursorPntr)->rootPntr, 0));
}

extern "C" bool AVLDupMoveCursorToBound(AVLDupCursorPointer CursorPntr,
                                        AVLDupThingConstPointer KeyPntr,
                                        AVLDupThingConstPointer ValuePntr,
                                        AVLDupCursorPlacementEnum GivenPlacement) {
  if (!IsOpen(CursorPntr) || KeyPntr == NULL) return false;
  // A C caller may pass any int: read it as one, since in C++ a value that
  // is none of the four may not be read as the enum.
  static_assert(sizeof(AVLDupCursorPlacementEnum) == sizeof(int));
  int Code;
  memcpy(&Code, &GivenPlacement, sizeof(Code));
  if (Code < AVLDUP_AT_OR_AFTER || Code > AVLDUP_BEFORE) return false;
  const AVLDupCursorPlacementEnum Placement = static_cast<AVLDupCursorPlacementEnum>(Code);
  const bool BoundIsStart = Placement == AVLDUP_AT_OR_AFTER || Placement == AVLDUP_BEFORE;
  const bool BoundIsEnd = !BoundIsStart;
  NonRecursiveArgumentsStruct Arguments;
  FillRangeArguments(&Arguments, TreeOf(CursorPntr), BoundIsStart ? KeyPntr : NULL, ValuePntr,
                     false, BoundIsEnd ? KeyPntr : NULL, ValuePntr, false);
  const uint32 Depth = DispatchOnPairOrder(&Arguments, [&]<typename PairOrder>() {
    return DescendTowardBound<PairOrder>(CursorPntr, &Arguments, Placement);
  });
  return EndPathAt(CursorPntr, Depth);
}

extern "C" bool AVLDupMoveCursorToNext(AVLDupCursorPointer CursorPntr) {
  return Step<true>(CursorPntr);
}

extern "C" bool AVLDupMoveCursorToPrevious(AVLDupCursorPointer CursorPntr) {
  return Step<false>(CursorPntr);
}
