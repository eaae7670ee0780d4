// AVLTreeView: the picture of g_TheTree, one row of boxes per tree level,
// inside the main window's scroll view.
//
// Drawing never walks the tree: TreeHasChanged() builds a layout first, one
// list of items per level, each item holding a node, the top-left corner of
// its box and the point on the parent's box where its link line ends; Draw()
// walks only those lists. Every level is spread evenly over the picture's
// full width, independently of the others; the most crowded level sets the
// width.
//
// Ownership: the view owns its level items; the nodes they point to are
// borrowed from the tree and valid only until the tree next changes, so
// whoever changes, frees or replaces g_TheTree calls TreeHasChanged() before
// the window can draw again. The scroll view is borrowed too.
//
// Locking: every member runs with the window locked. The view never takes
// the tree's own lock and never writes to the tree.
#ifndef APPLICATION_AVL_TREE_VIEW_H
#define APPLICATION_AVL_TREE_VIEW_H

#include "application/AVLDupTreeRecords.h"
#include "application/TreeChangePlayer.h"
#include "application/TreeFind.h"
#include "application/TreeViewGestures.h"
#include "application/TreeViewMarks.h"
#include "application/TreeViewOverview.h"
#include "application/TreeViewZoom.h"
#include "platform/interface/InterfaceKit.h"

// One node of one level.
typedef struct LevelItemStruct {
  AVLDupNodeStruct *nodePntr;    // borrowed from the tree
  BPoint location;               // top-left corner of the node's box
  BPoint parentAttachPoint;      // far end of the link line
  struct LevelItemStruct *next;  // next item of the level, NULL for the last
} LevelItemRecord, *LevelItemPointer;

// The items of one level, left to right.
typedef struct LevelListStruct {
  LevelItemStruct *head;           // NULL when empty
  LevelItemStruct *tail;           // NULL when empty; new items go here
  int32 count;                     // nodes on this level (counting pass)
  float gapBetweenBoxesPixelSize;  // space between neighbouring boxes
  int32 currentIndex;              // placement pass: index of the next node
} LevelListRecord, *LevelListPointer;

class AVLTreeView : public BView {
 public:
  float m_BoxPixelHeight;           // H: g_LineOfTextHeight * 3 + 4
  float m_BoxPixelWidth;            // W: width of "MMValue: 123456789MM"
  float m_BoxVerticalGapPixelSize;  // G: 15
  BScrollView *m_ScrollViewPntr;    // borrowed; NULL until targeted
  float m_TreePixelHeight;          // TH: 400 until a tree is laid out
  float m_TreePixelWidth;           // TW: 600 until a tree is laid out

  static const int MAX_LEVELS = 50;  // levels 0 (the root) to 49 are drawn
  LevelListStruct m_LevelLists[MAX_LEVELS];
  int32 m_NumberOfLevels;  // levels in use, 0 .. MAX_LEVELS

  explicit AVLTreeView(BRect NewBounds);
  ~AVLTreeView() override;

  void Draw(BRect UpdateRect) override;
  void FrameResized(float Width, float Height) override;
  void TargetedByScrollView(BScrollView *ScrollViewPntr) override;
  // The context menu (TreeViewContextMenu.h): the Menu key or Shift+F10
  // with the focus.
  void KeyDown(const char *Bytes, int32 NumBytes) override;

  // Sets both scroll bars from the picture size and the visible size.
  void ResizeScrollBars();

  // The one entry after any change or replacement of the tree: rebuilds
  // the layout, sets the scroll bars and invalidates the view.
  void TreeHasChanged();
  void BuildLevelLists();
  // Lays out the tree under RootPntr (NULL: an empty tree) into the level
  // lists and sets the picture's size; false when an item could not be
  // made (the items placed stay). BuildLevelLists() lays out g_TheTree.
  bool LayOut(AVLDupNodeStruct *RootPntr);
  void DeallocateLevelLists();
  void RecursivelyCountNodesForLevelList(AVLDupNodeStruct *CurrentNodePntr, int CurrentLevel);
  // False when allocating an item failed; nothing further is placed then.
  bool RecursivelyPositionLevelListItems(AVLDupNodeStruct *CurrentNodePntr, int CurrentLevel,
                                         BPoint ParentAttachmentPoint);

  // Follow Changes (TreeViewMarks.h), off at start; MSG_FOLLOW_CHANGES
  // toggles it.
  TreeViewMarks m_Marks;
  bool FollowChanges() const { return m_Marks.FollowChanges(); }
  void SetFollowChanges(bool On);
  // After a pair was added and TreeHasChanged() laid the tree out again:
  // with Follow Changes on, marks the pair's box and scrolls it into sight.
  void PairWasAdded(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr);
  // Find (TreeFind.h): its marks and caption, refreshed after every change.
  TreeFind m_Find;
  // Show Balance (TreeViewOverlays.h), off at start; MSG_SHOW_BALANCE
  // toggles it.
  bool m_ShowBalance = false;
  // Show Steps (TreeChangePlayer.h), off at start; MSG_SHOW_STEPS toggles it.
  TreeChangePlayer m_Player{this};
  // MSG_FOLLOW_CHANGES; Find's and Show Balance's commands; the zoom commands and Control+wheel
  // (TreeViewZoom.h); the rest goes to the base.
  void MessageReceived(BMessage *MessagePntr) override;
  // A click gives the view the focus; with the secondary button it opens
  // the context menu (TreeViewContextMenu.h); with the primary button it
  // starts a drag that pans, a double click zooms, and only Control+click
  // on a box puts the box's pair into the window's fields
  // (TreeViewGestures.h, PairPicking.h).
  void MouseDown(BPoint Where) override;

  // Tidy Layout (TidyLayout.h), off at start; MSG_TIDY_LAYOUT toggles it,
  // keeping the marked pair (or else the box nearest the middle) where it
  // is shown.
  bool fTidyLayout = false;
  void SetTidyLayout(bool On);

  // How many times taller than its layout the picture is shown: 1 but
  // where a fit of plain boxes fills the view's height (TreeViewZoom.h).
  // Rows, boxes and lines stretch; the layout itself never changes.
  float fVerticalStretch = 1;
  float ShownPictureHeight() const { return m_TreePixelHeight * fVerticalStretch; }
  // An item's box as shown, in the view's own coordinates.
  BRect ShownBox(const LevelItemStruct &Item) const;

  tree_view_zoom::ZoomState fZoom;
  tree_view_gestures::GestureState fGestures;
  tree_view_overview::OverviewState fOverview;
  // The pointer's drag and release, and the moment the zoom is shown for.
  void MouseMoved(BPoint Where, uint32 Transit, const BMessage *DragMessagePntr) override;
  void MouseUp(BPoint Where) override;
  void Pulse() override;
  // Counts layouts built, so that a command made for one layout is not
  // applied to the next.
  int32 fLayoutGeneration = 0;
  // The overview and the zoom, over the picture, at the end of Draw().
  void DrawOverPicture();
};

#endif  // APPLICATION_AVL_TREE_VIEW_H
