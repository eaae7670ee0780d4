/*
 * Finds the level item under a point by testing the boxes the view shows, and puts a node's key
 * and value into the window's fields as text. ItemAtPoint hands back a pointer into the view's own
 * level lists, not a copy.
 */
#include "application/PairPicking.h"

#include <new>
#include <string>

#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"
#include "application/ExactThingText.h"

const LevelItemStruct *ItemAtPoint(const AVLTreeView &View, BPoint Where) {
  const LevelItemStruct *HitPntr = NULL;
  // Drawn from the root down, each level left to right: the last hit is on top.
  for (int Level = 0; Level < View.m_NumberOfLevels; Level++) {
    for (const LevelItemStruct *ItemPntr = View.m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      if (View.ShownBox(*ItemPntr).Contains(Where)) HitPntr = ItemPntr;
    }
  }
  return HitPntr;
}

bool PutPairIntoFields(AVLTestWindow *WindowPntr, const AVLDupNodeStruct *NodePntr) {
  if (WindowPntr == NULL || NodePntr == NULL) return false;
  if (WindowPntr->m_KeyViewPntr == NULL || WindowPntr->m_ValueViewPntr == NULL) return false;
  try {
    // Both texts are made before either SetText, so a failure on the value cannot leave a new key
    // beside an old value.
    std::string KeyText, ValueText;
    if (!ExactTextOfThing(&NodePntr->key, g_TypeForKeys, &KeyText) ||
        !ExactTextOfThing(&NodePntr->value, g_TypeForValues, &ValueText)) {
      return false;
    }
    WindowPntr->m_KeyViewPntr->SetText(KeyText.c_str());
    WindowPntr->m_ValueViewPntr->SetText(ValueText.c_str());
    return true;
  } catch (const std::bad_alloc &) {
    return false;  // a long string's text found no memory: nothing written
  }
}
