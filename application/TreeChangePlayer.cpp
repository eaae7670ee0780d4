/*
 * Plays a single change to the tree as a series of frames in the view. Before the change, its
 * shape and search path are recorded and its nodes copied; afterwards the steps are derived from
 * the old and new shapes, and each frame relinks the copies and has the view lay them out like a
 * tree. A ticker thread only posts messages, so the frames advance where the view handles them.
 * Finish() returns the view to the real tree but keeps the steps for a replay, while Release()
 * drops them. A growth step takes no copies and has no frames: it tints and names the real nodes.
 */
#include "application/TreeChangePlayer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "application/AVLTestGlobals.h"
#include "application/AVLTreeView.h"
#include "application/MessageCodes.h"

// The colour tells what the current step does to a box: this one marks a comparison on the way
// down, the next one any other step but a rotation, and the last one the two nodes of a rotation.
const rgb_color TreeChangePlayer::kVisitColour = {140, 220, 255, 255};
const rgb_color TreeChangePlayer::kChangeColour = {150, 235, 150, 255};
const rgb_color TreeChangePlayer::kRotateColour = {230, 170, 255, 255};

// Posts a tick to the view about every 16 ms while it runs, never more than
// one waiting in the window's queue. Its thread touches nothing else.
class TreeChangePlayer::Ticker {
 public:
  Ticker(BLooper *LooperPntr, BHandler *TargetPntr)
      : m_LooperPntr(LooperPntr), m_TargetPntr(TargetPntr), m_Thread([this] { Run(); }) {}
  ~Ticker() {
    {
      // The flag changes under the mutex so that the thread cannot miss the wake-up between
      // testing m_Quit and starting to wait. The lock is let go before join(), since the thread
      // needs it to leave its loop.
      std::lock_guard<std::mutex> Lock(m_Mutex);
      m_Quit = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
  }
  void SetRunning(bool Running) {
    {
      std::lock_guard<std::mutex> Lock(m_Mutex);
      m_Running = Running;
    }
    m_Wake.notify_all();
  }
  // The tick was handled: the next may be posted.
  void Handled() { m_Posted = false; }

 private:
  // Holds the mutex except while waiting. When paused it sleeps without a time limit, so an idle
  // player costs no wake-ups; SetRunning() and the destructor wake it.
  void Run() {
    std::unique_lock<std::mutex> Lock(m_Mutex);
    while (!m_Quit) {
      if (!m_Running) {
        m_Wake.wait(Lock);
        continue;
      }
      m_Wake.wait_for(Lock, std::chrono::milliseconds(16));
      // The state is tested again because it may have changed during the wait. exchange(true)
      // claims the one place in the queue: if it was already true, a tick is still unhandled and
      // this one is skipped, so a slow view gets fewer ticks, not a backlog.
      if (m_Quit || !m_Running || m_Posted.exchange(true)) continue;
      BMessage TickMessage(MSG_STEPS_TICK);
      // A tick that was not posted will never be handled, so the claim is taken back here;
      // otherwise no further tick would ever be posted.
      if (m_LooperPntr->PostMessage(&TickMessage, m_TargetPntr) != B_OK) m_Posted = false;
    }
  }

  BLooper *m_LooperPntr;
  BHandler *m_TargetPntr;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  bool m_Running = false;
  bool m_Quit = false;
  std::atomic<bool> m_Posted{false};
  std::thread m_Thread;  // last: starts once the rest is made
};

TreeChangePlayer::TreeChangePlayer(AVLTreeView *ViewPntr) : m_ViewPntr(ViewPntr) {}

TreeChangePlayer::~TreeChangePlayer() {
  // The thread is joined first, so that no tick is posted while the rest is taken down; Release()
  // then finds no ticker to stop.
  m_Ticker.reset();
  Release();
}

void TreeChangePlayer::SetOn(bool On) {
  if (!On && (m_Showing || m_Pending || !m_Steps.steps.empty())) {
    // Finish() comes first because the view's level lists may still point at the copies: it
    // rebuilds them from the real tree before Release() frees the copies.
    Finish();
    Release();
  }
  m_On = On;
  m_ViewPntr->Invalidate();
}

// Returns to the state with nothing recorded. The keys and values of the copies are freed by
// m_KeyType and m_ValueType, so these must still be the types the copies were made with;
// TakeBefore() therefore calls this before it sets them anew.
void TreeChangePlayer::Release() {
  m_Playing = false;
  m_Showing = false;
  m_Pending = false;
  m_Growth = false;
  if (m_Ticker != nullptr) m_Ticker->SetRunning(false);
  for (AVLDupNodeStruct &Copy : m_Copies) {
    AVLDupFreeThingArray(&Copy.key, m_KeyType, 1);
    AVLDupFreeThingArray(&Copy.value, m_ValueType, 1);
  }
  m_Copies.clear();
  m_Steps = ChangeSteps();
  m_Before = TreeShape();
  m_Path.clear();
}

// Appends one copy per node, in the order given, so that an index into the shape's nodes is also
// an index into m_Copies. On false, the copy in hand has been freed, but earlier ones stay in
// m_Copies until the caller's Release().
bool TreeChangePlayer::MakeCopies(AVLDupTreeStruct *Tree,
                                  const std::vector<const AVLDupNodeStruct *> &Nodes) {
  m_KeyType = Tree->keyType;
  m_ValueType = Tree->valueType;
  for (const AVLDupNodeStruct *NodePntr : Nodes) {
    AVLDupNodeStruct Copy = {};
    if (!AVLDupCopyThingArray(&Copy.key, &NodePntr->key, m_KeyType, 1)) return false;
    if (!AVLDupCopyThingArray(&Copy.value, &NodePntr->value, m_ValueType, 1)) {
      AVLDupFreeThingArray(&Copy.key, m_KeyType, 1);
      return false;
    }
    try {
      // From here m_Copies owns the key and value; when push_back throws, they still belong to the
      // local Copy and are freed below.
      m_Copies.push_back(Copy);
    } catch (const std::bad_alloc &) {
      AVLDupFreeThingArray(&Copy.key, m_KeyType, 1);
      AVLDupFreeThingArray(&Copy.value, m_ValueType, 1);
      return false;
    }
  }
  return true;
}

// The part common to a single change and a growth step. False means that nothing is recorded: the
// player is off, there is no tree or no key comparison, or memory ran out. The tree itself is not
// changed by any of these.
bool TreeChangePlayer::TakeBefore(AVLDupTreeStruct *Tree, AVLDupThingConstPointer KeyPntr,
                                  AVLDupThingConstPointer ValuePntr) {
  if (!m_On || Tree == NULL || Tree->keyComparisonFunctionPntr == NULL) return false;
  if (m_Showing) Finish();  // the tree as it is, before the next change
  Release();
  try {
    m_Before = TreeShape::Of(Tree->rootPntr);
    m_Path = SearchPath(
        m_Before, KeyPntr, ValuePntr,
        reinterpret_cast<AVLDupComparisonFunctionPointer>(Tree->keyComparisonFunctionPntr),
        reinterpret_cast<AVLDupComparisonFunctionPointer>(Tree->valueComparisonFunctionPntr));
  } catch (const std::bad_alloc &) {
    Release();
    return false;  // no steps: the change shows at once
  }
  m_KeyType = Tree->keyType;
  m_ValueType = Tree->valueType;
  return true;
}

// Must run before the tree changes, since the copies have to hold the keys and values as they
// were. m_Pending is set only when all of it succeeded, and After() does nothing without it.
void TreeChangePlayer::Before(AVLDupTreeStruct *Tree, AVLDupThingConstPointer KeyPntr,
                              AVLDupThingConstPointer ValuePntr, bool IsAdd) {
  if (!TakeBefore(Tree, KeyPntr, ValuePntr)) return;
  if (!MakeCopies(Tree, m_Before.nodes)) {
    Release();
    return;
  }
  m_IsAdd = IsAdd;
  m_Pending = true;
}

void TreeChangePlayer::After(AVLDupTreeStruct *Tree) {
  if (!m_Pending) return;
  m_Pending = false;
  try {
    const TreeShape After = TreeShape::Of(Tree != NULL ? Tree->rootPntr : NULL);
    m_Steps = DeriveChangeSteps(m_Before, m_Path, After, m_IsAdd);
    // An added node was not in the tree when the copies were made. It stands last in
    // m_Steps.nodes, so its copy, appended now, gets the matching index. This can move m_Copies in
    // memory, which is harmless to the links because LinkCopies() sets them for every frame.
    if (m_Steps.nodes.size() > m_Copies.size()) {
      if (!MakeCopies(Tree, {m_Steps.nodes.back()})) throw std::bad_alloc();
    }
    // The ticker is made at the first change to be played and kept for later ones. Its constructor
    // starts a thread, which can throw std::system_error; the handler below catches that as well
    // as want of memory.
    if (m_Ticker == nullptr && m_ViewPntr->Window() != NULL) {
      m_Ticker = std::make_unique<Ticker>(m_ViewPntr->Window(), m_ViewPntr);
    }
  } catch (const std::exception &) {  // no memory or no thread: the change shows at once
    Release();
    return;
  }
  // Steps that are not what the library did are not shown.
  if (!m_Steps.matchesTree || m_Steps.steps.empty()) {
    Release();
    return;
  }
  m_Step = 0;
  m_Progress = 0;
  // The clock starts now, so that the first tick counts only the time since this frame.
  m_LastTick = system_time();
  m_Showing = true;
  m_Playing = true;
  m_Ticker->SetRunning(true);
  if (!ShowFrame(m_Step, m_Progress)) Finish();
}

// Records the shape and path but makes no copies, as a growth step is not replayed: the marks go
// on the real nodes.
void TreeChangePlayer::BeforeGrowth(AVLDupTreeStruct *Tree, AVLDupThingConstPointer KeyPntr,
                                    AVLDupThingConstPointer ValuePntr) {
  if (!TakeBefore(Tree, KeyPntr, ValuePntr)) return;
  m_IsAdd = true;
  m_Pending = true;
}

void TreeChangePlayer::AfterGrowth(AVLDupTreeStruct *Tree) {
  if (!m_Pending) return;
  m_Pending = false;
  try {
    m_Steps = DeriveChangeSteps(m_Before, m_Path, TreeShape::Of(Tree->rootPntr), true);
  } catch (const std::bad_alloc &) {
    Release();
    return;
  }
  if (!m_Steps.matchesTree) {
    Release();
    return;
  }
  m_Growth = true;
  m_ViewPntr->Invalidate();
}

// A finished change would no longer fit the tree, and a growth step's steps point at real nodes
// that may be gone, so both are dropped. Between a Before and its After the change is the recorded
// one itself, and the record must stay.
void TreeChangePlayer::TreeChanged() {
  if (m_Pending) return;
  if (!m_Steps.steps.empty() || m_Showing) Release();
}

const AVLDupNodeStruct *TreeChangePlayer::CopyOf(int Index) const {
  return Index >= 0 && Index < static_cast<int>(m_Copies.size()) ? &m_Copies[Index] : NULL;
}

// Gives the copies the shape of one step by overwriting their child pointers and heights; a
// negative index stands for no child. Copies past the end of Links keep what they had, which shows
// only if something links to them.
void TreeChangePlayer::LinkCopies(const std::vector<TreeShape::Links> &Links) {
  auto CopyAt = [&](int Index) { return Index < 0 ? NULL : &m_Copies[Index]; };
  for (size_t i = 0; i < m_Copies.size() && i < Links.size(); i++) {
    m_Copies[i].smallerChildPntr = CopyAt(Links[i].smaller);
    m_Copies[i].largerChildPntr = CopyAt(Links[i].larger);
    m_Copies[i].height = Links[i].height;
  }
}

// Collects where the latest layout put each copy, by index. The subtraction that gives the index
// holds only while the lists contain copies, so this must follow a LayOut() of copies. A copy that
// was not placed keeps the far-off None.
void TreeChangePlayer::Harvest(std::vector<BPoint> *PlacesPntr, std::vector<BPoint> *AttachesPntr) {
  const BPoint None(-1e30f, -1e30f);
  PlacesPntr->assign(m_Copies.size(), None);
  AttachesPntr->assign(m_Copies.size(), None);
  for (int Level = 0; Level < m_ViewPntr->m_NumberOfLevels; Level++) {
    for (LevelItemStruct *ItemPntr = m_ViewPntr->m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      const size_t Index = static_cast<size_t>(ItemPntr->nodePntr - m_Copies.data());
      (*PlacesPntr)[Index] = ItemPntr->location;
      (*AttachesPntr)[Index] = ItemPntr->parentAttachPoint;
    }
  }
}

namespace {

BPoint Between(BPoint From, BPoint To, float T) {
  return BPoint(From.x + (To.x - From.x) * T, From.y + (To.y - From.y) * T);
}

}  // namespace

// Lays out the shape before the step, notes the places, lays out the shape after it, then moves
// each box back to a point between the two. From Progress 1 on only the final shape is needed, so
// the first layout is left out. False means that a layout failed and the caller should Finish().
bool TreeChangePlayer::ShowFrame(int Step, float Progress) {
  const ChangeStep &Shown = m_Steps.steps[Step];
  std::vector<BPoint> FromPlaces, FromAttaches;
  if (Progress < 1) {
    const bool First = Step == 0;
    LinkCopies(First ? m_Steps.linksBefore : m_Steps.steps[Step - 1].links);
    const int Root = First ? m_Steps.rootBefore : m_Steps.steps[Step - 1].root;
    if (!m_ViewPntr->LayOut(Root < 0 ? NULL : &m_Copies[Root])) return false;
    Harvest(&FromPlaces, &FromAttaches);
  }
  LinkCopies(Shown.links);
  if (!m_ViewPntr->LayOut(Shown.root < 0 ? NULL : &m_Copies[Shown.root])) return false;
  if (Progress < 1) {
    // Ease in and out: the boxes start and end their glide slowly.
    const float T = Progress * Progress * (3 - 2 * Progress);
    for (int Level = 0; Level < m_ViewPntr->m_NumberOfLevels; Level++) {
      for (LevelItemStruct *ItemPntr = m_ViewPntr->m_LevelLists[Level].head; ItemPntr != NULL;
           ItemPntr = ItemPntr->next) {
        const size_t Index = static_cast<size_t>(ItemPntr->nodePntr - m_Copies.data());
        // Tests against a limit less extreme than None's -1e30, so that no exact comparison of
        // floats is needed.
        if (FromPlaces[Index].x < -1e29f) continue;  // new here: shown in its place
        ItemPntr->location = Between(FromPlaces[Index], ItemPntr->location, T);
        ItemPntr->parentAttachPoint = Between(FromAttaches[Index], ItemPntr->parentAttachPoint, T);
      }
    }
  }
  m_ViewPntr->ResizeScrollBars();
  m_ViewPntr->Invalidate();
  return true;
}

void TreeChangePlayer::Tick() {
  // Comes before the test of m_Playing: a tick posted just before a pause still arrives, and
  // unless it is acknowledged none could follow after resuming.
  if (m_Ticker != nullptr) m_Ticker->Handled();
  if (!m_Playing) return;
  const bigtime_t Now = system_time();
  const float StepTime = kStepTime / Speed();
  // Progress reaches 1 after 60% of the step's time and 1 / 0.6, about 1.67, after all of it. With
  // a step of 1000 ms, the boxes glide for 600 ms and rest for 400 ms.
  m_Progress += (Now - m_LastTick) / (StepTime * 0.6f);  // glide, then a pause
  m_LastTick = Now;
  if (m_Progress >= 1 / 0.6f) {
    if (m_Step + 1 >= StepCount()) {
      Finish();
      return;
    }
    m_Step++;
    // Time left over is dropped and a tick advances one step at most, so a long delay does not
    // skip steps.
    m_Progress = 0;
  }
  if (!ShowFrame(m_Step, std::min(m_Progress, 1.0f))) Finish();
}

// Ends the show but keeps copies and steps, so that it can be replayed. When nothing is showing,
// it only stops the ticker and leaves the view's picture alone.
void TreeChangePlayer::Finish() {
  m_Playing = false;
  if (m_Ticker != nullptr) m_Ticker->SetRunning(false);
  if (!m_Showing) return;
  m_Showing = false;
  m_Step = StepCount() - 1;
  // The view's own picture of the tree as it is: the last frame.
  m_ViewPntr->BuildLevelLists();
  m_ViewPntr->ResizeScrollBars();
  m_ViewPntr->Invalidate();
}

void TreeChangePlayer::PlayOrPause() {
  if (!Replayable()) return;
  if (m_Playing) {
    m_Playing = false;
    if (m_Ticker != nullptr) m_Ticker->SetRunning(false);
    // Pausing during the rest after a glide cuts the progress back to 1, so that rest starts over
    // on resuming.
    m_Progress = std::min(m_Progress, 1.0f);
    ShowFrame(m_Step, m_Progress);
    return;
  }
  if (!m_Showing) {  // at the end: from the start again
    m_Step = 0;
    m_Progress = 0;
    m_Showing = true;
  }
  m_Playing = true;
  // Without this, the whole length of the pause would count as progress at the next tick.
  m_LastTick = system_time();
  if (m_Ticker != nullptr) m_Ticker->SetRunning(true);
  if (!ShowFrame(m_Step, std::min(m_Progress, 1.0f))) Finish();
}

void TreeChangePlayer::StepBy(int Steps) {
  if (!Replayable()) return;
  m_Playing = false;
  if (m_Ticker != nullptr) m_Ticker->SetRunning(false);
  // Past the last step is the end: the tree as it is.
  const int From = m_Showing ? m_Step : StepCount();
  const int To = std::clamp(From + Steps, 0, StepCount());
  if (To == StepCount()) {
    m_Showing = true;  // so that Finish() lays out the tree itself
    Finish();
    return;
  }
  m_Step = To;
  // A step reached by hand is shown completed, without a glide; playing on from here rests first
  // and then goes to the next step.
  m_Progress = 1;
  m_Showing = true;
  if (!ShowFrame(m_Step, 1)) Finish();
}

void TreeChangePlayer::Faster(int Steps) {
  m_SpeedIndex = std::clamp(m_SpeedIndex + Steps, 0, static_cast<int>(std::size(kSpeeds)) - 1);
  m_ViewPntr->Invalidate();
}

// In a growth step NodePntr is a real node and the first step that names it decides its colour.
// Otherwise only pointers into m_Copies can be tinted, and only by the step now showing.
bool TreeChangePlayer::Tint(const AVLDupNodeStruct *NodePntr, rgb_color *TintPntr) const {
  if (m_Growth) {
    for (const ChangeStep &Step : m_Steps.steps) {
      const bool Rotation = Step.kind == ChangeStep::kRotation;
      if (Step.kind != ChangeStep::kLinkedIn && !Rotation) continue;
      if (NodeAt(Step.node) == NodePntr || (Rotation && NodeAt(Step.other) == NodePntr)) {
        *TintPntr = Rotation ? kRotateColour : kChangeColour;
        return true;
      }
    }
    return false;
  }
  if (!m_Showing || m_Copies.empty() || NodePntr < m_Copies.data() ||
      NodePntr >= m_Copies.data() + m_Copies.size()) {
    return false;
  }
  const int Index = static_cast<int>(NodePntr - m_Copies.data());
  const ChangeStep &Step = m_Steps.steps[m_Step];
  if (Step.kind == ChangeStep::kRotation) {
    if (Index != Step.node && Index != Step.other) return false;
    *TintPntr = kRotateColour;
    return true;
  }
  // The second node is marked only where it takes over a place. When a box is linked in, its
  // parent, also held in Step.other, stays untinted.
  if (Index != Step.node && !(Step.kind == ChangeStep::kSuccessor && Index == Step.other) &&
      !(Step.kind == ChangeStep::kRemoved && Index == Step.other)) {
    return false;
  }
  *TintPntr = Step.kind == ChangeStep::kCompare ? kVisitColour : kChangeColour;
  return true;
}

// Steps name nodes by index: in a growth step these lead to the real nodes, otherwise to the
// copies, which outlive a removed node.
const AVLDupNodeStruct *TreeChangePlayer::NodeAt(int Index) const {
  if (Index < 0) return NULL;
  if (m_Growth) {
    return Index < static_cast<int>(m_Steps.nodes.size()) ? m_Steps.nodes[Index] : NULL;
  }
  return Index < static_cast<int>(m_Copies.size()) ? &m_Copies[Index] : NULL;
}

std::string TreeChangePlayer::NameOf(int Index) const {
  const AVLDupNodeStruct *NodePntr = NodeAt(Index);
  if (NodePntr == NULL) return "?";
  char Key[40], Value[40];
  // A key or value that cannot be converted is left blank, so a failed key with the value 7 reads
  // " / 7".
  if (!AVLDupConvertThingToString(&NodePntr->key, m_KeyType, Key, sizeof(Key))) Key[0] = 0;
  if (!AVLDupConvertThingToString(&NodePntr->value, m_ValueType, Value, sizeof(Value))) {
    Value[0] = 0;
  }
  return std::string(Key) + " / " + Value;
}

std::string TreeChangePlayer::Describe(const ChangeStep &Step) const {
  char Text[64];
  switch (Step.kind) {
    case ChangeStep::kCompare: {
      if (Step.order == 0) return "Compare with " + NameOf(Step.node) + ": the same pair";
      // With order -1 and byValue set, the text ends "equal keys, the value is smaller, go to its
      // smaller side".
      const char *Side = Step.order < 0 ? "smaller" : "larger";
      const std::string Why = Step.byValue ? std::string("equal keys, the value is ") + Side
                                           : std::string("the key is ") + Side;
      return "Compare with " + NameOf(Step.node) + ": " + Why + ", go to its " + Side + " side";
    }
    case ChangeStep::kAlreadyStored:
      return NameOf(Step.node) + " is already stored: nothing changes";
    case ChangeStep::kNotStored:
      return m_IsAdd ? "Nothing was added: nothing changes"
                     : "The pair is not in the tree: nothing changes";
    case ChangeStep::kLinkedIn:
      return "The new box " + NameOf(Step.node) +
             (Step.other < 0 ? " becomes the root" : " is linked in below " + NameOf(Step.other));
    case ChangeStep::kSuccessor:
      return NameOf(Step.node) + " has two children: its successor " + NameOf(Step.other) +
             " will take its place";
    case ChangeStep::kRemoved:
      return NameOf(Step.node) + " leaves" +
             (Step.other < 0 ? std::string() : "; " + NameOf(Step.other) + " takes its place");
    case ChangeStep::kHeight:
      std::snprintf(Text, sizeof(Text), "%u", static_cast<unsigned>(Step.height));
      return "On the way back: the height of " + NameOf(Step.node) + " becomes " + Text;
    case ChangeStep::kRotation:
      return std::string("On the way back: ") + RotationName(Step.rotation) + " about " +
             NameOf(Step.node) + "; " + NameOf(Step.other) + " rises";
  }
  return "";
}

std::string TreeChangePlayer::Caption() const {
  if (m_Growth) {  // what the growth step did, in one line each
    std::string Text;
    for (const ChangeStep &Step : m_Steps.steps) {
      if (Step.kind != ChangeStep::kLinkedIn && Step.kind != ChangeStep::kRotation) continue;
      Text += (Text.empty() ? "Add Lots: " : "\n") + Describe(Step);
    }
    return Text;
  }
  if (!m_Showing) return "";
  char Line[96];
  // Steps count from 1 for the reader: m_Step 2 of 7 at double speed, paused, adds "Step 3 of 7 at
  // 2x, paused" on a line of its own.
  std::snprintf(Line, sizeof(Line), "\nStep %d of %d at %gx%s", m_Step + 1, StepCount(), Speed(),
                m_Playing ? "" : ", paused");
  return Describe(m_Steps.steps[m_Step]) + Line;
}

namespace tree_change_player {

// True means that the message was the player's, even if there was nothing to play; false leaves it
// to the caller.
bool HandleMessage(AVLTreeView &View, BMessage *MessagePntr) {
  TreeChangePlayer &Player = View.m_Player;
  switch (MessagePntr->what) {
    case MSG_SHOW_STEPS:
      Player.SetOn(!Player.On());
      return true;
    case MSG_STEPS_TICK:
      Player.Tick();
      return true;
    case MSG_STEPS_PLAY:
      Player.PlayOrPause();
      return true;
    case MSG_STEPS_FORWARD:
    case MSG_STEPS_BACK:
      Player.StepBy(MessagePntr->what == MSG_STEPS_FORWARD ? 1 : -1);
      return true;
    case MSG_STEPS_FASTER:
    case MSG_STEPS_SLOWER:
      Player.Faster(MessagePntr->what == MSG_STEPS_FASTER ? 1 : -1);
      return true;
    default:
      return false;
  }
}

// Keys are turned into the same messages and handled at once, so both ways behave alike. While the
// player is off, no key is taken.
bool HandleKeyDown(AVLTreeView &View, const char *Bytes, int32 NumBytes) {
  if (NumBytes != 1 || !View.m_Player.On()) return false;
  uint32 Command = 0;
  switch (Bytes[0]) {
    case B_SPACE:
      Command = MSG_STEPS_PLAY;
      break;
    case '.':
      Command = MSG_STEPS_FORWARD;
      break;
    case ',':
      Command = MSG_STEPS_BACK;
      break;
    case ']':
      Command = MSG_STEPS_FASTER;
      break;
    case '[':
      Command = MSG_STEPS_SLOWER;
      break;
    default:
      return false;
  }
  BMessage Message(Command);
  return HandleMessage(View, &Message);
}

}  // namespace tree_change_player
