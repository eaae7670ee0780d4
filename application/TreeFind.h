// Find in the tree picture: the key field's text, read strictly as the
// current key type (and, for Find Pair, the value field's text as the value
// type), looked up in g_TheTree. Every pair with that key (or the one exact
// pair) is found with the library's own range walk; the boxes on the search
// path from the root are outlined, the matching boxes tinted, the current
// match more strongly, and a caption says what was found ("3 pairs with key
// 42", "no pair with key 42") or why the text could not be looked up.
// F3 and Shift+F3 step through the matches, Escape clears everything.
//
// The lookup is kept (its own copies of the key and value) and run again
// after every change of the tree, so the marks always name live nodes;
// a change of the key or value type clears it.
//
// Ownership: the marks are nodes borrowed from the tree, replaced by
// Refresh() before the view's layout is rebuilt. Everything runs on the
// window's thread with the window locked.
#ifndef APPLICATION_TREE_FIND_H
#define APPLICATION_TREE_FIND_H

#include <string>
#include <vector>

#include "application/AVLDupTreeRecords.h"
#include "platform/interface/InterfaceKit.h"

class AVLTestWindow;
class AVLTreeView;

class TreeFind {
 public:
  // Tints: every match a light orange, the current one a deeper one; the
  // search path outlined in blue. None is the yellow, green or blue of the
  // plain picture.
  static const rgb_color kMatchColour;
  static const rgb_color kCurrentMatchColour;
  static const rgb_color kPathColour;

  TreeFind() = default;
  ~TreeFind() { Clear(); }
  TreeFind(const TreeFind &) = delete;
  TreeFind &operator=(const TreeFind &) = delete;

  // Looks up KeyText (and ValueText, when not NULL) in Tree with the global
  // types. False when a text is not valid for its type; the caption then
  // says so and nothing is marked.
  bool Find(AVLDupTreeStruct *Tree, const char *KeyText, const char *ValueText);
  // The lookup again on the tree as it is now; the current match keeps its
  // number where it can. Nothing when no lookup is kept.
  void Refresh(AVLDupTreeStruct *Tree);
  // Moves the current match on (Steps > 0) or back, wrapping around.
  // False when there is no match to move to.
  bool Step(int Steps);
  void Clear();

  bool Active() const { return !m_Caption.empty(); }
  const std::string &Caption() const { return m_Caption; }
  const std::vector<const AVLDupNodeStruct *> &Matches() const { return m_Matches; }
  const std::vector<const AVLDupNodeStruct *> &Path() const { return m_Path; }
  // The current match, NULL when there is none.
  const AVLDupNodeStruct *Current() const;
  bool IsMatch(const AVLDupNodeStruct *NodePntr) const;
  bool OnPath(const AVLDupNodeStruct *NodePntr) const;

 private:
  void Lookup(AVLDupTreeStruct *Tree);
  void WriteCaption();
  void ForgetThings();

  bool m_HasThings = false;  // m_Key (and m_Value when m_WithValue) are owned
  bool m_WithValue = false;
  type_code m_KeyType = 0;
  type_code m_ValueType = 0;
  AVLDupThingUnion m_Key = {};
  AVLDupThingUnion m_Value = {};
  std::vector<const AVLDupNodeStruct *> m_Matches;  // in the tree's order
  std::vector<const AVLDupNodeStruct *> m_Path;     // from the root down
  size_t m_Current = 0;
  std::string m_Caption;
};

// True when Text is, whole, a valid text of the type: an integer within the
// type's range or a floating-point number, with white space around it at
// most; any text for strings. Then *ThingPntr is what the library converts
// the text to (the caller releases it); else it is untouched.
bool ConvertExactText(const char *TextPntr, type_code Type, AVLDupThingUnion *ThingPntr);

namespace tree_find {

// The find commands to the tree view (MSG_FIND, MSG_FIND_PAIR,
// MSG_FIND_NEXT, MSG_FIND_PREVIOUS, MSG_FIND_CLEAR); false for any other.
bool HandleMessage(AVLTreeView &View, BMessage *MessagePntr);
// A key typed anywhere in the window: F3 and Shift+F3 step, Escape clears
// while a find is shown and no menu is open. True when it was taken.
bool HandleWindowKey(AVLTestWindow *WindowPntr, BMessage *MessagePntr);

}  // namespace tree_find

#endif  // APPLICATION_TREE_FIND_H
