// TidyLayout: the tree picture's other arrangement, switched on by the user
// (the level layout stays the default). Every parent stands exactly midway
// over its two children, a lone child half a step to its own side (so that
// the smaller and the larger child can be told apart), and the subtrees of
// two siblings stand side by side, as close as their contours allow,
// without overlapping; so no two link lines cross.
//
// It fills the view's level lists exactly as the level layout does (items
// left to right in the tree's order, the same rows, the same attach points
// on a parent's bottom edge at one and two thirds of its width), so that
// drawing, zoom, picking and marks serve both. Built in time linear in the
// number of nodes (each node merges its children's contours over the
// shorter one's height only), leaving out levels from MAX_LEVELS down as
// the level layout does.
#ifndef APPLICATION_TIDY_LAYOUT_H
#define APPLICATION_TIDY_LAYOUT_H

#include "application/AVLDupTreeRecords.h"

class AVLTreeView;

namespace tidy_layout {

// Places the nodes of the tree under `root` into the view's level lists,
// which the caller has emptied and counted (count and m_NumberOfLevels set,
// so the picture's height is known); sets the picture's width. False when
// memory ran out: the items appended so far stay, as with the level layout.
bool PlaceItems(AVLTreeView &view, AVLDupNodeStruct *root);

}  // namespace tidy_layout

#endif  // APPLICATION_TIDY_LAYOUT_H
