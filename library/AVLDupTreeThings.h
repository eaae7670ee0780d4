// The library's own readers of things: which form a string thing has, its
// text, releasing its heap block, and the form in which a pair is stored.
// Inline, so that the descents and the copies inline them; the public thing
// functions are in AVLDupTreeThings.cpp.
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_THINGS_H
#define LIBRARY_AVL_DUP_TREE_THINGS_H

#include <cstddef>
#include <cstring>

#include "library/AVLDupTree.h"
#include "library/AVLDupTreeMemory.h"

#pragma GCC visibility push(hidden)

// The last byte of a thing decides the form of a string: nonzero is the heap
// form.  Read as a byte, whichever member was written last.
inline bool IsLongStringThing(AVLDupThingConstPointer ThingPntr) {
  return reinterpret_cast<const unsigned char *>(ThingPntr)[AVLDUP_THING_SIZE - 1] != 0;
}

// The text of a string thing: the heap block (possibly NULL) or the inline
// characters.
inline const char *TextOfStringThing(AVLDupThingConstPointer ThingPntr) {
  if (IsLongStringThing(ThingPntr)) return ThingPntr->longStringThing.stringPntr;
  return ThingPntr->shortStringThing;
}

// Releases the heap block of a long-form string thing (nothing otherwise);
// the thing itself is not cleared.
inline void ReleaseStringBlock(AVLDupThingPointer ThingPntr) {
  if (!IsLongStringThing(ThingPntr)) return;
  char *BlockPntr = ThingPntr->longStringThing.stringPntr;
  if (BlockPntr != NULL) AVLDupReleaseMemory(BlockPntr, strlen(BlockPntr) + 1);
}

// AVLDupFreeThingArray(), inlined where the library releases the things of
// its own nodes.
inline void FreeThingArray(AVLDupThingPointer ThingPntr, type_code ThingType, int NumberOfThings) {
  if (ThingPntr == NULL || NumberOfThings <= 0) return;
  if (ThingType == B_STRING_TYPE) {
    for (int i = 0; i < NumberOfThings; i++) ReleaseStringBlock(&ThingPntr[i]);
  }
  memset(ThingPntr, 0, sizeof(AVLDupThingUnion) * (size_t)NumberOfThings);
}

// A NULL string is stored as the empty string (that is what its copy is), so
// a pair to add or delete is compared in the form it is stored in: otherwise
// adding it twice would store two equal pairs, and the pair it added could
// not be deleted with the same arguments.
inline void UseStoredFormOfNullString(AVLDupThingPointer ThingPntr, type_code ThingType) {
  if (ThingType == B_STRING_TYPE && TextOfStringThing(ThingPntr) == NULL) {
    memset(ThingPntr, 0, sizeof(AVLDupThingUnion));
  }
}

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_THINGS_H
