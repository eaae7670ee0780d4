// Show Steps: each Add and Delete from the window's buttons played as steps
// inside the tree picture (TreeChangeSteps.h): the search one box at a
// time, the new box appearing or the removed one leaving, the successor
// taking its place, each height that changes and each rotation, the boxes
// gliding from their old places to their new ones, and a caption that says
// each step in words. Play and pause (Space), step forward and back (period
// and comma) and the speed, a quarter to four times (brackets).
//
// A play draws through the view's own code: each frame lays out the tree as
// the step has it with the view's level layout, into the view's own level
// lists, then moves each box part of the way from where the step before had
// it. The boxes stand for copies of the nodes the player keeps (their keys
// and values copied before the change), so nothing of the real tree is read
// while it plays; the last frame is the view's plain layout of the real
// tree. Any change of the tree ends a play at once.
//
// Off at start. Everything runs on the window's thread with the window
// locked, except the ticker's thread, which only posts tick messages.
#ifndef APPLICATION_TREE_CHANGE_PLAYER_H
#define APPLICATION_TREE_CHANGE_PLAYER_H

#include <memory>
#include <string>
#include <vector>

#include "application/AVLDupTreeRecords.h"
#include "application/TreeChangeSteps.h"
#include "platform/interface/InterfaceKit.h"

class AVLTreeView;

class TreeChangePlayer {
 public:
  // Tints of the step's own boxes.
  static const rgb_color kVisitColour;            // the box being compared
  static const rgb_color kChangeColour;           // linked in, removed, successor, height
  static const rgb_color kRotateColour;           // turned about
  static constexpr bigtime_t kStepTime = 900000;  // at 1x
  static constexpr float kSpeeds[] = {0.25f, 0.5f, 1, 2, 4};

  explicit TreeChangePlayer(AVLTreeView *ViewPntr);
  ~TreeChangePlayer();
  TreeChangePlayer(const TreeChangePlayer &) = delete;
  TreeChangePlayer &operator=(const TreeChangePlayer &) = delete;

  bool On() const { return m_On; }
  void SetOn(bool On);
  float Speed() const { return kSpeeds[m_SpeedIndex]; }

  // Around one Add or Delete of the pair: Before() while the tree is as it
  // was, After() once it changed and the view laid it out again. Nothing
  // when Show Steps is off.
  void Before(AVLDupTreeStruct *Tree, AVLDupThingConstPointer KeyPntr,
              AVLDupThingConstPointer ValuePntr, bool IsAdd);
  void After(AVLDupTreeStruct *Tree);
  // Around one growth step of "Add Lots", which is never slowed: nothing is
  // played and no node copied; the new tree shows at once with the new
  // pair's box and the boxes of any rotation tinted, and a caption naming
  // them, until the tree next changes.
  void BeforeGrowth(AVLDupTreeStruct *Tree, AVLDupThingConstPointer KeyPntr,
                    AVLDupThingConstPointer ValuePntr);
  void AfterGrowth(AVLDupTreeStruct *Tree);
  // The tree changed: a play shown ends (its copies go); one between
  // Before() and After() stays.
  void TreeChanged();

  // True while the picture shows a step rather than the tree as it is.
  bool Showing() const { return m_Showing; }
  bool Playing() const { return m_Playing; }
  int StepIndex() const { return m_Step; }
  int StepCount() const { return static_cast<int>(m_Steps.steps.size()); }
  const ChangeSteps &Steps() const { return m_Steps; }
  // The node copy that stands for the node of index i on the picture.
  const AVLDupNodeStruct *CopyOf(int Index) const;

  void PlayOrPause();
  void StepBy(int Steps);  // forward (> 0) or back, pausing the play
  void Faster(int Steps);  // a speed step up (> 0) or down
  // Ends a play at its last picture, the tree as it is.
  void Finish();
  // The ticker's message: the play moves on by the time gone by.
  void Tick();

  // What the view draws for the step shown.
  bool Tint(const AVLDupNodeStruct *NodePntr, rgb_color *TintPntr) const;
  std::string Caption() const;

 private:
  class Ticker;

  void Release();
  // The structure before a change and the search for its pair; false (and
  // nothing kept) when Show Steps is off or memory ran out.
  bool TakeBefore(AVLDupTreeStruct *Tree, AVLDupThingConstPointer KeyPntr,
                  AVLDupThingConstPointer ValuePntr);
  bool MakeCopies(AVLDupTreeStruct *Tree, const std::vector<const AVLDupNodeStruct *> &Nodes);
  // Lays the view out as step Step has the tree (-1: before the change),
  // each box Progress (0 to 1) of the way from where step Step - 1 had it.
  bool ShowFrame(int Step, float Progress);
  void LinkCopies(const std::vector<TreeShape::Links> &Links);
  void Harvest(std::vector<BPoint> *PlacesPntr, std::vector<BPoint> *AttachesPntr);
  // The node that stands for index i: its copy, or for a growth step the
  // tree's own node (all alive until the tree next changes).
  const AVLDupNodeStruct *NodeAt(int Index) const;
  std::string NameOf(int Index) const;
  bool Replayable() const { return !m_Steps.steps.empty() && !m_Growth; }
  std::string Describe(const ChangeStep &Step) const;

  AVLTreeView *m_ViewPntr;  // owns this player
  bool m_On = false;
  int m_SpeedIndex = 2;

  // Between Before() and After().
  bool m_Pending = false;
  bool m_IsAdd = true;
  bool m_Growth = false;  // the steps are a growth step's: marks, no play
  TreeShape m_Before;
  std::vector<SearchStep> m_Path;
  std::vector<AVLDupNodeStruct> m_Copies;  // owned deep copies, by index
  type_code m_KeyType = 0, m_ValueType = 0;

  // The steps shown.
  ChangeSteps m_Steps;
  bool m_Showing = false;
  bool m_Playing = false;
  int m_Step = 0;        // the step shown, 0 .. StepCount() - 1
  float m_Progress = 1;  // of the glide into it
  bigtime_t m_LastTick = 0;
  std::unique_ptr<Ticker> m_Ticker;
};

namespace tree_change_player {

// The Show Steps commands to the tree view; false for any other.
bool HandleMessage(AVLTreeView &View, BMessage *MessagePntr);
// Space, period, comma and the brackets with the picture focused, while
// Show Steps is on; true when the key was taken.
bool HandleKeyDown(AVLTreeView &View, const char *Bytes, int32 NumBytes);

}  // namespace tree_change_player

#endif  // APPLICATION_TREE_CHANGE_PLAYER_H
