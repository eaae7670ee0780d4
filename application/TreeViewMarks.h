// Follow Changes, for the tree view: when it is on, the box of the pair
// just added (by Add or by a growth step) is marked in a colour of its own
// and scrolled into sight; any other change of the tree (a Delete, a type
// switch, a self test) takes the mark away. Off at start; while it is off
// nothing is marked and the picture is the plain one.
//
// A pair picked from the picture (Control+click, "Use This Pair") is
// marked the same way, Follow Changes on or off, until the next change.
//
// Ownership: the mark is a node borrowed from the tree through the view's
// layout, valid only until the layout is next rebuilt, so the view calls
// Forget() before every rebuild.
#ifndef APPLICATION_TREE_VIEW_MARKS_H
#define APPLICATION_TREE_VIEW_MARKS_H

#include "application/AVLDupTreeRecords.h"
#include "platform/interface/InterfaceKit.h"

class AVLTreeView;
struct LevelItemStruct;

class TreeViewMarks {
 public:
  // The fill of a marked box: green, which stands out from the yellow
  // boxes and from the view's pale blue.
  static const rgb_color kMarkedBoxColour;

  bool FollowChanges() const { return m_FollowChanges; }
  // Turning it off takes the mark away.
  void SetFollowChanges(bool On);

  bool IsMarked(const AVLDupNodeStruct *NodePntr) const {
    return NodePntr != NULL && (NodePntr == m_MarkedNodePntr || NodePntr == fPickedNodePntr);
  }
  void Forget() { m_MarkedNodePntr = fPickedNodePntr = NULL; }
  void MarkPicked(const AVLDupNodeStruct *NodePntr) { fPickedNodePntr = NodePntr; }
  // The picked pair's node, else the followed one's; NULL when none.
  const AVLDupNodeStruct *MarkedNode() const {
    return fPickedNodePntr != NULL ? fPickedNodePntr : m_MarkedNodePntr;
  }
  // Marks the item's node when Follow Changes is on; false when it is off.
  bool Mark(const LevelItemStruct *ItemPntr);

 private:
  bool m_FollowChanges = false;
  const AVLDupNodeStruct *m_MarkedNodePntr = NULL;  // borrowed, see above
  const AVLDupNodeStruct *fPickedNodePntr = NULL;   // borrowed likewise
};

// The laid-out item of the pair whose key and value are the very things
// given (SameThing, with the global types); NULL when it is not laid out.
LevelItemStruct *FindLaidOutPair(const AVLTreeView &View, AVLDupThingConstPointer KeyPntr,
                                 AVLDupThingConstPointer ValuePntr);

// Scrolls the view, in its own units, the least whole amount that brings
// the item's box into sight (centred along an axis where it was not in
// sight), within the picture.
void ScrollItemIntoSight(AVLTreeView *ViewPntr, const LevelItemStruct *ItemPntr);

#endif  // APPLICATION_TREE_VIEW_MARKS_H
