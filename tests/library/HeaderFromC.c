/*
 * A C program built against the library's header: the header must compile
 * as C, and the library must be usable from C.  Exits 0 when every check
 * passes, 1 at the first failure (printing which).
 */
#include <stdio.h>
#include <string.h>

#include <AVLDupTree.h>

/* ExtraData must point to an int that the caller has set to its starting count. Returning true on
   every call keeps the walk going, so the final count covers the whole range. */
static bool CountPairs(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                       void *ExtraData) {
  (void)KeyPntr;
  (void)ValuePntr;
  ++*(int *)ExtraData;
  return true;
}

/* A failed check returns 1 from the enclosing function, so this fits only functions that return
   int. The do/while makes it one statement, needing its own semicolon. */
#define CHECK(Condition)                                                      \
  do {                                                                        \
    if (!(Condition)) {                                                       \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #Condition); \
      return 1;                                                               \
    }                                                                         \
  } while (0)

int main(void) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_STRING_TYPE, B_INT64_TYPE, "from C", 1);
  CHECK(Tree != NULL);
  CHECK(strcmp(AVLDupGetTreeName(Tree), "from C") == 0);

  AVLDupThingRecord Key;
  AVLDupThingRecord Value;
  memset(&Value, 0, sizeof(Value));
  CHECK(
      AVLDupConvertStringToThing("a key long enough to be kept on the heap", &Key, B_STRING_TYPE));
  Value.int64Thing = -5;
  CHECK(AVLDupAdd(Tree, &Key, &Value));
  Value.int64Thing = 7;
  CHECK(AVLDupAdd(Tree, &Key, &Value));
  CHECK(AVLDupGetTreeCount(Tree) == 2);

  int Count = 0;
  /* With NULL values both ends name the key alone, which takes in all of its values even though
     both include flags are false. */
  CHECK(AVLDupIterate(Tree, &Key, NULL, false, &Key, NULL, false, CountPairs, &Count));
  CHECK(Count == 2);

  char Text[12];
  /* Twelve bytes hold eleven characters and the terminator: eight of the text, then three dots. */
  CHECK(AVLDupConvertThingToString(&Key, B_STRING_TYPE, Text, (int)sizeof(Text)));
  CHECK(strcmp(Text, "a key lo...") == 0);

  /* Value still holds 7 from the second add, so the pair with -5 stays. */
  CHECK(AVLDupDelete(Tree, &Key, &Value));
  CHECK(AVLDupGetTreeCount(Tree) == 1);
  AVLDupFreeThingArray(&Key, B_STRING_TYPE, 1);
  AVLDupFreeTree(Tree);
  puts("The tree library works from C.");
  return 0;
}
