// The library's memory: every heap block it allocates comes from
// AVLDupAllocateMemory() and goes back through AVLDupReleaseMemory(), which
// clears the block to zero bytes just before it is released.  In
// fault-injection builds (AVLDupTreeTesting.h) the allocation can be made to
// fail on purpose, and one add can be made to lose its pair; those hooks are
// the library's one piece of global state, and exist in test builds only.
//
// Functions declared here are hidden: shared between the library's own
// files, never exported from the shared library.
#ifndef LIBRARY_AVL_DUP_TREE_MEMORY_H
#define LIBRARY_AVL_DUP_TREE_MEMORY_H

#include <cstddef>
#include <cstdlib>
#include <cstring>

#pragma GCC visibility push(hidden)

// A heap block of Size bytes, or NULL (out of memory, or the allocation the
// fault-injection hook picked).
void *AVLDupAllocateMemory(size_t Size);

// Clears the block to zero bytes, then releases it.  NULL does nothing.
inline void AVLDupReleaseMemory(void *BlockPntr, size_t Size) {
  if (BlockPntr == NULL) return;
  memset(BlockPntr, 0, Size);
  free(BlockPntr);
}

#ifdef AVL_FAULT_INJECTION
// True when this add is the one the hook makes lose its pair.
bool AVLDupAddShouldBeLost();
#endif

#pragma GCC visibility pop

#endif  // LIBRARY_AVL_DUP_TREE_MEMORY_H
