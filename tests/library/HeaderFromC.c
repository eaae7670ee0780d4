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

/* The calls added under the version node AVLDUPTREE_1.1: adds that tell,
 * cursors, backward walks, range counts and range deletes. */
static int UseTheCallsOfVersion11(void) {
  AVLDupTreePointer Tree = AVLDupAllocTree(B_INT32_TYPE, B_INT32_TYPE, NULL, 2);
  CHECK(Tree != NULL);
  AVLDupThingRecord Key, Value;
  memset(&Key, 0, sizeof(Key));
  memset(&Value, 0, sizeof(Value));
  for (int32 K = 1; K <= 10; K++) {
    Key.int32Thing = K;
    for (int32 V = 1; V <= 3; V++) {
      Value.int32Thing = V;
      CHECK(AVLDupAddWithResult(Tree, &Key, &Value) == AVLDUP_ADDED_A_PAIR);
    }
  }
  CHECK(AVLDupAddWithResult(Tree, &Key, &Value) == AVLDUP_ALREADY_IN_TREE);

  /* Every pair of key 4 from its largest value down, at the cursor's pace. */
  AVLDupCursorRecord Cursor;
  CHECK(AVLDupOpenCursor(Tree, &Cursor));
  Key.int32Thing = 4;
  int Seen = 0;
  for (bool On = AVLDupMoveCursorToBound(&Cursor, &Key, NULL, AVLDUP_AT_OR_BEFORE);
       On && Cursor.keyPntr->int32Thing == 4; On = AVLDupMoveCursorToPrevious(&Cursor)) {
    CHECK(Cursor.valuePntr->int32Thing == 3 - Seen);
    Seen++;
  }
  CHECK(Seen == 3);
  CHECK(AVLDupMoveCursorToLast(&Cursor) && Cursor.keyPntr->int32Thing == 10);
  /* A placement that is none of the four leaves the cursor where it was. */
  CHECK(!AVLDupMoveCursorToBound(&Cursor, &Key, NULL, (AVLDupCursorPlacementEnum)4));
  CHECK(!AVLDupMoveCursorToBound(&Cursor, &Key, NULL, (AVLDupCursorPlacementEnum)-1));
  CHECK(Cursor.keyPntr->int32Thing == 10);
  CHECK(!AVLDupMoveCursorToNext(&Cursor) && Cursor.keyPntr == NULL);
  AVLDupCloseCursor(&Cursor);

  int Count = 0;
  CHECK(AVLDupIterateBackward(Tree, &Key, NULL, false, &Key, NULL, false, CountPairs, &Count));
  CHECK(Count == 3);
  AVLDupThingRecord EndKey = Key;
  EndKey.int32Thing = 6;
  uint32 InRange = 0, Removed = 0;
  CHECK(AVLDupCountRange(Tree, &Key, NULL, false, &EndKey, NULL, false, &InRange));
  CHECK(InRange == 9);
  CHECK(AVLDupDeleteRange(Tree, &Key, NULL, false, &EndKey, NULL, false, &Removed));
  CHECK(Removed == 9 && AVLDupGetTreeCount(Tree) == 21);
  AVLDupFreeTree(Tree);
  return 0;
}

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
  CHECK(AVLDupIterate(Tree, &Key, NULL, false, &Key, NULL, false, CountPairs, &Count));
  CHECK(Count == 2);

  char Text[12];
  CHECK(AVLDupConvertThingToString(&Key, B_STRING_TYPE, Text, (int)sizeof(Text)));
  CHECK(strcmp(Text, "a key lo...") == 0);

  CHECK(AVLDupDelete(Tree, &Key, &Value));
  CHECK(AVLDupGetTreeCount(Tree) == 1);
  AVLDupFreeThingArray(&Key, B_STRING_TYPE, 1);
  AVLDupFreeTree(Tree);
  CHECK(UseTheCallsOfVersion11() == 0);
  puts("The tree library works from C.");
  return 0;
}
