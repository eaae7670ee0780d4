/*
 * Explains one change of an AVL tree as a list of recorded steps, by repeating it on arrays of
 * child indices instead of on the nodes. The caller takes a shape and a search path before the
 * change and a second shape after it, and the derivation joins the three. An index is a node's
 * in-order position before the change; an added node goes on the end, so the older indices keep
 * their meaning throughout. Rebalancing works on links, from the lowest upwards, and each recorded
 * step carries its own copy of the whole structure.
 */
#include "application/TreeChangeSteps.h"

#include <algorithm>
#include <unordered_map>

TreeShape TreeShape::Of(const AVLDupNodeStruct *RootPntr) {
  TreeShape Shape;
  // In order, without recursion: a chain as long as the tree is high.
  std::vector<const AVLDupNodeStruct *> Pending;
  std::unordered_map<const AVLDupNodeStruct *, int> Index;
  // Runs while there is a subtree to go down into or an ancestor waiting on the stack. For a root
  // 2 with children 1 and 3 it pushes 2 and 1, then numbers 1 as 0, 2 as 1 and 3 as 2. An empty
  // tree never enters the loop and ends with root -1.
  for (const AVLDupNodeStruct *NodePntr = RootPntr; NodePntr != NULL || !Pending.empty();) {
    while (NodePntr != NULL) {
      Pending.push_back(NodePntr);
      NodePntr = NodePntr->smallerChildPntr;
    }
    NodePntr = Pending.back();
    Pending.pop_back();
    Index[NodePntr] = static_cast<int>(Shape.nodes.size());
    Shape.nodes.push_back(NodePntr);
    NodePntr = NodePntr->largerChildPntr;
  }
  // The links need a second pass, because a node's larger child has no index yet when the node
  // itself is numbered.
  Shape.links.resize(Shape.nodes.size());
  auto IndexOrNone = [&](const AVLDupNodeStruct *NodePntr) {
    return NodePntr == NULL ? -1 : Index[NodePntr];
  };
  for (size_t i = 0; i < Shape.nodes.size(); i++) {
    Shape.links[i].smaller = IndexOrNone(Shape.nodes[i]->smallerChildPntr);
    Shape.links[i].larger = IndexOrNone(Shape.nodes[i]->largerChildPntr);
    Shape.links[i].height = Shape.nodes[i]->height;
  }
  Shape.root = IndexOrNone(RootPntr);
  return Shape;
}

// Compares addresses only, so it can be asked about a node that is gone. The scan is linear.
int TreeShape::IndexOf(const AVLDupNodeStruct *NodePntr) const {
  const auto Found = std::find(nodes.begin(), nodes.end(), NodePntr);
  return Found == nodes.end() ? -1 : static_cast<int>(Found - nodes.begin());
}

bool TreeShape::SameAs(const TreeShape &Other) const {
  return nodes == Other.nodes && links == Other.links && root == Other.root;
}

const char *RotationName(RotationKind Kind) {
  switch (Kind) {
    case RotationKind::kSingleLeft:
      return "single left rotation";
    case RotationKind::kSingleRight:
      return "single right rotation";
    case RotationKind::kDoubleLeftRight:
      return "double left-right rotation";
    case RotationKind::kDoubleRightLeft:
      return "double right-left rotation";
  }
  return "rotation";
}

std::vector<SearchStep> SearchPath(const TreeShape &Before, AVLDupThingConstPointer KeyPntr,
                                   AVLDupThingConstPointer ValuePntr,
                                   AVLDupComparisonFunctionPointer CompareKeys,
                                   AVLDupComparisonFunctionPointer CompareValues) {
  std::vector<SearchStep> Path;
  // The path ends with order 0 at the node holding the pair, or with a nonzero order where the
  // next child is missing. An empty tree gives an empty path, so check for that before reading the
  // last step.
  for (int Node = Before.root; Node >= 0;) {
    const AVLDupNodeStruct *NodePntr = Before.nodes[Node];
    SearchStep Step = {Node, CompareKeys(KeyPntr, &NodePntr->key), false};
    if (Step.order == 0) {
      Step.order = CompareValues(ValuePntr, &NodePntr->value);
      Step.byValue = true;
    }
    Path.push_back(Step);
    if (Step.order == 0) break;
    Node = Step.order < 0 ? Before.links[Node].smaller : Before.links[Node].larger;
  }
  return Path;
}

namespace {

// The replay: the library's insertion and deletion on a copy of the
// structure, one recorded step for each thing they do. A link is where a
// node hangs: under a parent on one side, or at the root.
class Replay {
 public:
  // Names a place, not the node in it, so it still holds after a rotation puts another node there;
  // At() must then be asked again.
  struct Link {
    int parent;  // -1: the root
    bool larger;
  };

  Replay(ChangeSteps *StepsPntr, std::vector<TreeShape::Links> Links, int Root)
      : m_StepsPntr(StepsPntr), m_Links(std::move(Links)), m_Root(Root) {}

  // Takes the structure as it is at the call, so a change must be made before its step is
  // recorded.
  void Record(ChangeStep Step) {
    Step.links = m_Links;
    Step.root = m_Root;
    m_StepsPntr->steps.push_back(std::move(Step));
  }

  int At(Link L) const {
    if (L.parent < 0) return m_Root;
    return L.larger ? m_Links[L.parent].larger : m_Links[L.parent].smaller;
  }
  void Set(Link L, int Node) {
    if (L.parent < 0) {
      m_Root = Node;
    } else if (L.larger) {
      m_Links[L.parent].larger = Node;
    } else {
      m_Links[L.parent].smaller = Node;
    }
  }
  uint32 Height(int Node) const { return Node < 0 ? 0 : m_Links[Node].height; }
  void Recalculate(int Node) {
    m_Links[Node].height =
        1 + std::max(Height(m_Links[Node].smaller), Height(m_Links[Node].larger));
  }
  TreeShape::Links &Of(int Node) { return m_Links[Node]; }
  std::vector<TreeShape::Links> &Links() { return m_Links; }
  int Root() const { return m_Root; }
  void Grow(size_t Count) { m_Links.resize(Count); }

  // The node in the link gives way to its smaller child.
  void RaiseSmaller(Link L) {
    // Both indices are read before the link is overwritten. The subtree that changes sides holds
    // what sorts between the two nodes, so order is kept. The lowered node's height is
    // recalculated first, since the raised node's height depends on it.
    const int N2 = At(L), N1 = N2 < 0 ? -1 : m_Links[N2].smaller;
    if (N1 < 0) return;
    Set(L, N1);
    m_Links[N2].smaller = m_Links[N1].larger;
    m_Links[N1].larger = N2;
    Recalculate(N2);
    Recalculate(N1);
  }
  void RaiseLarger(Link L) {
    const int N1 = At(L), N2 = N1 < 0 ? -1 : m_Links[N1].larger;
    if (N2 < 0) return;
    Set(L, N2);
    m_Links[N1].larger = m_Links[N2].smaller;
    m_Links[N2].smaller = N1;
    Recalculate(N1);
    Recalculate(N2);
  }

  // The fix-up at one link, recorded as a rotation or a changed height.
  void Fixup(Link L) {
    const int Node = At(L);
    if (Node < 0) return;
    const int Smaller = m_Links[Node].smaller, Larger = m_Links[Node].larger;
    // Heights are unsigned, so they are made signed before the subtraction; 0 minus 2 would
    // otherwise wrap to a huge number.
    const long Delta = static_cast<long>(Height(Smaller)) - static_cast<long>(Height(Larger));
    ChangeStep Step = {ChangeStep::kRotation};
    Step.node = Node;
    if (Delta <= -2) {
      // A tie between the grandchildren takes the single rotation. Larger is a real index here, as
      // a difference of -2 needs a height of at least 2 on that side.
      const bool Double = Height(m_Links[Larger].smaller) > Height(m_Links[Larger].larger);
      // For a chain 10, larger child 30, its smaller child 20, this first turn puts 20 above 30,
      // and the next puts 20 above 10. Both are recorded as one step.
      if (Double) RaiseSmaller(Link{Node, true});
      RaiseLarger(L);
      Step.rotation = Double ? RotationKind::kDoubleRightLeft : RotationKind::kSingleLeft;
    } else if (Delta >= 2) {
      const bool Double = Height(m_Links[Smaller].larger) > Height(m_Links[Smaller].smaller);
      if (Double) RaiseLarger(Link{Node, false});
      RaiseSmaller(L);
      Step.rotation = Double ? RotationKind::kDoubleLeftRight : RotationKind::kSingleRight;
    } else {
      const uint32 Old = m_Links[Node].height;
      Recalculate(Node);
      if (m_Links[Node].height == Old) return;  // nothing to show
      Step.kind = ChangeStep::kHeight;
      Step.height = m_Links[Node].height;
      Record(Step);
      return;
    }
    // Read after the turn, so it is the node that rose, while Step.node is the one that sank.
    Step.other = At(L);
    Record(Step);
  }

 private:
  ChangeSteps *m_StepsPntr;
  std::vector<TreeShape::Links> m_Links;
  int m_Root;
};

// The links of the search path's nodes, from the root down.
std::vector<Replay::Link> PathLinks(const std::vector<SearchStep> &Path) {
  std::vector<Replay::Link> Links;
  Replay::Link L = {-1, false};
  for (const SearchStep &Step : Path) {
    Links.push_back(L);
    L = Replay::Link{Step.node, Step.order > 0};
  }
  Links.push_back(L);  // below the last node: where the search ended
  return Links;
}

void ReplayAdd(Replay &R, const std::vector<SearchStep> &Path, int NewNode) {
  const std::vector<Replay::Link> Links = PathLinks(Path);
  R.Of(NewNode) = TreeShape::Links{-1, -1, 1};
  R.Set(Links.back(), NewNode);
  ChangeStep Linked = {ChangeStep::kLinkedIn};
  Linked.node = NewNode;
  Linked.other = Links.back().parent;
  R.Record(Linked);
  // Goes from the lowest link to the root. A rotation changes only what hangs below its link, so
  // the links still to come stay valid.
  for (size_t i = Path.size(); i-- > 0;) R.Fixup(Links[i]);
}

void ReplayDelete(Replay &R, const std::vector<SearchStep> &Path) {
  const std::vector<Replay::Link> Links = PathLinks(Path);
  // Needs a path that ends at the stored pair; an empty one would make this index wrap.
  const size_t Found = Path.size() - 1;
  const Replay::Link Place = Links[Found];
  const int Node = Path[Found].node;
  const int Smaller = R.Of(Node).smaller, Larger = R.Of(Node).larger;
  int Replacement;
  if (Larger < 0) {
    Replacement = Smaller;
  } else if (Smaller < 0) {
    Replacement = Larger;
  } else {
    // The first node of the larger side, taken out with a fix-up at every
    // link from its parent up to the node's larger child.
    std::vector<Replay::Link> Down = {Replay::Link{Node, true}};
    while (R.Of(R.At(Down.back())).smaller >= 0)
      Down.push_back(Replay::Link{R.At(Down.back()), false});
    Replacement = R.At(Down.back());
    ChangeStep Successor = {ChangeStep::kSuccessor};
    Successor.node = Node;
    Successor.other = Replacement;
    R.Record(Successor);
    // The successor has no smaller child, so its larger subtree can take its place whole.
    R.Set(Down.back(), R.Of(Replacement).larger);
    R.Of(Replacement).larger = -1;
    // Starts one link above the successor's old place. If the successor was the node's own larger
    // child, there is just one link and nothing is fixed here.
    for (size_t i = Down.size() - 1; i-- > 0;) R.Fixup(Down[i]);
    // The node's children are read again, because the unlinking and the fix-ups may have changed
    // its larger side. The earlier Larger could even be the successor itself, which would then
    // become its own child.
    R.Of(Replacement).smaller = R.Of(Node).smaller;
    R.Of(Replacement).larger = R.Of(Node).larger;
  }
  R.Set(Place, Replacement);
  // Blank links equal the default entry that the final comparison expects for a node missing from
  // the tree after.
  R.Of(Node) = TreeShape::Links{};
  ChangeStep Removed = {ChangeStep::kRemoved};
  Removed.node = Node;
  Removed.other = Replacement;
  R.Record(Removed);
  // Begins at the removed node's own place, since the replacement still carries the height from
  // its old position.
  for (size_t i = Found + 1; i-- > 0;) R.Fixup(Links[i]);
}

}  // namespace

ChangeSteps DeriveChangeSteps(const TreeShape &Before, const std::vector<SearchStep> &Path,
                              const TreeShape &After, bool IsAdd) {
  ChangeSteps Steps;
  Steps.nodes = Before.nodes;
  Steps.linksBefore = Before.links;
  Steps.rootBefore = Before.root;
  Replay R(&Steps, Before.links, Before.root);
  for (const SearchStep &Search : Path) {
    ChangeStep Step = {ChangeStep::kCompare};
    Step.node = Search.node;
    Step.order = Search.order;
    Step.byValue = Search.byValue;
    R.Record(Step);
  }
  const bool Stored = !Path.empty() && Path.back().order == 0;
  if (IsAdd && Stored) {
    ChangeStep Step = {ChangeStep::kAlreadyStored};
    Step.node = Path.back().node;
    R.Record(Step);
  } else if (!IsAdd && !Stored) {
    R.Record(ChangeStep{ChangeStep::kNotStored});
  } else if (IsAdd) {
    // The new node: the one node after that was not there before.
    int NewIndex = -1;
    for (size_t i = 0; i < After.nodes.size() && NewIndex < 0; i++) {
      if (Before.IndexOf(After.nodes[i]) < 0) NewIndex = static_cast<int>(i);
    }
    if (NewIndex < 0) {
      R.Record(ChangeStep{ChangeStep::kNotStored});  // refused: nothing changed
    } else {
      Steps.nodes.push_back(After.nodes[NewIndex]);
      // Steps recorded before this, and linksBefore, have no entry for the new node, so its index
      // must not be used on them.
      R.Grow(Steps.nodes.size());
      ReplayAdd(R, Path, static_cast<int>(Steps.nodes.size()) - 1);
    }
  } else {
    ReplayDelete(R, Path);
  }

  // The replay's end against the tree after, node by node.
  std::vector<TreeShape::Links> Expected(Steps.nodes.size());
  int ExpectedRoot = -1;
  bool Known = true;
  // Turns an index of the tree after into one of the replay, by node address. A node the replay
  // does not know clears Known, which makes the match fail.
  auto Translate = [&](int AfterIndex) {
    if (AfterIndex < 0) return -1;
    const auto Found = std::find(Steps.nodes.begin(), Steps.nodes.end(), After.nodes[AfterIndex]);
    if (Found == Steps.nodes.end()) {
      Known = false;
      return -1;
    }
    return static_cast<int>(Found - Steps.nodes.begin());
  };
  for (size_t i = 0; i < After.nodes.size(); i++) {
    const int Index = Translate(static_cast<int>(i));
    if (Index < 0) break;
    Expected[Index] = TreeShape::Links{Translate(After.links[i].smaller),
                                       Translate(After.links[i].larger), After.links[i].height};
  }
  ExpectedRoot = Translate(After.root);
  Steps.matchesTree = Known && Expected == R.Links() && ExpectedRoot == R.Root();
  return Steps;
}
