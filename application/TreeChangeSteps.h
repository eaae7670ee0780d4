// The steps of one Add or Delete, as the library takes them: the search
// from the root, one node at a time with what decided the way; the new node
// linked in, or the removed node leaving (and the successor taking its
// place); every height that changes and every rotation on the way back,
// named with the node it turns about.
//
// How they are learnt: nodes keep their identity through every rotation and
// relinking (a node record is never copied), so the structure of the tree
// by node identity is taken before and after the change. The steps are then
// replayed on a copy of the structure before, with the tree's own
// comparisons for the search and the library's rebalancing rules for the
// way back, and the replay's end is checked against the structure after:
// `matchesTree` says whether what is shown is what the library did.
//
// Nothing here reads a node after the change except through the structure
// taken after it; a removed node is known by its identity alone.
#ifndef APPLICATION_TREE_CHANGE_STEPS_H
#define APPLICATION_TREE_CHANGE_STEPS_H

#include <string>
#include <vector>

#include "application/AVLDupTreeRecords.h"

// The structure of a tree by node identity: each node's two children (as
// indices, -1 for none) and height.
struct TreeShape {
  struct Links {
    int smaller = -1;
    int larger = -1;
    uint32 height = 0;
    bool operator==(const Links &) const = default;
  };
  std::vector<const AVLDupNodeStruct *> nodes;  // identities; never read through
  std::vector<Links> links;                     // by index, beside nodes
  int root = -1;

  // The structure of the tree under RootPntr, nodes in order.
  static TreeShape Of(const AVLDupNodeStruct *RootPntr);
  int IndexOf(const AVLDupNodeStruct *NodePntr) const;
  // The same nodes with the same children and heights.
  bool SameAs(const TreeShape &Other) const;
};

enum class RotationKind { kSingleLeft, kSingleRight, kDoubleLeftRight, kDoubleRightLeft };
const char *RotationName(RotationKind Kind);

struct ChangeStep {
  enum Kind {
    kCompare,        // `node` compared; `order` < 0 goes smaller, > 0 larger
    kAlreadyStored,  // `node` holds the pair: nothing changes
    kNotStored,      // the search fell out of the tree: nothing changes
    kLinkedIn,       // `node`, the new one, linked in
    kSuccessor,      // `other`, the first node of `node`'s larger side, will take its place
    kRemoved,        // `node` removed; `other` (or -1) in its place
    kHeight,         // `node`'s height became `height`
    kRotation,       // `rotation` about `node`; `other` rises into its place
  };
  Kind kind;
  int node = -1;
  int other = -1;
  int order = 0;
  bool byValue = false;  // kCompare: the keys were equal, the value decided
  uint32 height = 0;
  RotationKind rotation = RotationKind::kSingleLeft;
  // The tree after this step (a removed node is in no link).
  std::vector<TreeShape::Links> links;
  int root = -1;
};

struct ChangeSteps {
  // Every node of the structures before and after (the removed node too).
  std::vector<const AVLDupNodeStruct *> nodes;
  std::vector<TreeShape::Links> linksBefore;
  int rootBefore = -1;
  std::vector<ChangeStep> steps;
  bool matchesTree = false;  // the replay ended in the structure after
};

// One node of the search: its index in the structure before, and the
// order of the sought pair against it (0: it holds the pair).
struct SearchStep {
  int node;
  int order;
  bool byValue;  // the keys were equal, the value decided
};

// The search for the pair in the tree whose structure is Before, with the
// tree's comparison functions, the sought pair first as in the library.
// Reads the nodes' keys and values: call it while they are all alive,
// before the change.
std::vector<SearchStep> SearchPath(const TreeShape &Before, AVLDupThingConstPointer KeyPntr,
                                   AVLDupThingConstPointer ValuePntr,
                                   AVLDupComparisonFunctionPointer CompareKeys,
                                   AVLDupComparisonFunctionPointer CompareValues);

// The steps of adding (IsAdd) or deleting the pair whose search was Path,
// which took the tree from Before to After. Reads no node.
ChangeSteps DeriveChangeSteps(const TreeShape &Before, const std::vector<SearchStep> &Path,
                              const TreeShape &After, bool IsAdd);

#endif  // APPLICATION_TREE_CHANGE_STEPS_H
