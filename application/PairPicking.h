// Picking a pair from the picture: a Control+click on a box, or "Use This
// Pair" in its context menu, puts that pair's key and value into the
// window's two fields, in texts that convert back to exactly that pair
// (every digit a float or double needs, the whole string), so that Delete
// then deletes it. A plain click never changes the fields.
#ifndef APPLICATION_PAIR_PICKING_H
#define APPLICATION_PAIR_PICKING_H

#include "application/AVLDupTreeRecords.h"
#include "platform/interface/InterfaceKit.h"

class AVLTestWindow;
class AVLTreeView;
struct LevelItemStruct;

// The item whose box holds Where (the view's own coordinates, edges
// included); where boxes overlap, the one drawn last, which is on top.
// NULL outside every box.
const LevelItemStruct *ItemAtPoint(const AVLTreeView &View, BPoint Where);

// Writes the node's key and value into the window's key and value fields.
// False, with both fields untouched, when a field is missing or a text
// cannot be made.
bool PutPairIntoFields(AVLTestWindow *WindowPntr, const AVLDupNodeStruct *NodePntr);

#endif  // APPLICATION_PAIR_PICKING_H
