/*
 * Finds the pairs with a typed key, or key and value, and keeps what the view needs to mark them:
 * the matching nodes, the search path, the current match and a caption. Menu commands and keys
 * both end in the same message handler, which starts a search, steps through its matches or clears
 * it. The converted key and value are owned here, so the search can be repeated after the tree
 * changes. The node lists point into the live tree and have to be rebuilt by Refresh() before they
 * are used again.
 */
#include "application/TreeFind.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "application/AVLTestGlobals.h"
#include "application/AVLTestWindow.h"
#include "application/AVLTreeView.h"
#include "application/MessageCodes.h"
#include "application/TreeViewMarks.h"

const rgb_color TreeFind::kMatchColour = {255, 200, 120, 255};
const rgb_color TreeFind::kCurrentMatchColour = {255, 140, 40, 255};
const rgb_color TreeFind::kPathColour = {40, 90, 230, 255};

// The range walk hands its callback the stored node's own key, the node's
// first field: the node is found from it without another search.
static_assert(offsetof(AVLDupNodeStruct, key) == 0);

namespace {

const char *TypeName(type_code Type) {
  for (int i = 0; i < MAX_TYPE_NAMES; i++) {
    if (g_TypeCodes[i] == Type) return g_TypeNames[i];
  }
  return "unknown type";
}

// Text ends here, but for white space.
bool OnlySpaceFrom(const char *TextPntr) {
  while (*TextPntr != '\0' && std::isspace(static_cast<unsigned char>(*TextPntr))) TextPntr++;
  return *TextPntr == '\0';
}

// Takes floating point too, despite its name. The whole text has to be used up: for 12abc the
// parse stops at the a and the text is refused.
bool IsWholeNumber(const char *TextPntr, type_code Type) {
  const char *StartPntr = TextPntr;
  while (std::isspace(static_cast<unsigned char>(*StartPntr))) StartPntr++;
  if (*StartPntr == '\0') return false;
  char *EndPntr = NULL;
  // strtoll sets errno on overflow but never resets it, so an older error would refuse a good
  // number.
  errno = 0;
  switch (Type) {
    case B_INT32_TYPE: {
      // Parsed wider than the target so that the range can be tested: 3000000000 parses well but
      // is above INT32_MAX, 2147483647, and is refused.
      const long long Number = std::strtoll(StartPntr, &EndPntr, 10);
      return EndPntr != StartPntr && errno == 0 && Number >= INT32_MIN && Number <= INT32_MAX &&
             OnlySpaceFrom(EndPntr);
    }
    case B_INT64_TYPE:
      std::strtoll(StartPntr, &EndPntr, 10);
      return EndPntr != StartPntr && errno == 0 && OnlySpaceFrom(EndPntr);
    case B_FLOAT_TYPE:
    case B_DOUBLE_TYPE:
      // Tiny numbers that round to zero or a subnormal are numbers still.
      std::strtod(StartPntr, &EndPntr);
      return EndPntr != StartPntr && OnlySpaceFrom(EndPntr);
    default:
      return false;
  }
}

// The library's text of a thing for the caption, long strings cut short.
std::string CaptionText(AVLDupThingConstPointer ThingPntr, type_code Type) {
  char Buffer[48];
  if (!AVLDupConvertThingToString(ThingPntr, Type, Buffer, sizeof(Buffer))) return "?";
  return Buffer;
}

// The user's text for the caption, cut short.
std::string QuotedText(const char *TextPntr) {
  std::string Text(TextPntr);
  // 37 bytes and three dots make 40, so a shortened text is never longer than one left whole.
  if (Text.size() > 40) Text = Text.substr(0, 37) + "...";
  return "\"" + Text + "\"";
}

// The cast holds only for a key inside a tree node; a pointer to a copy of the key would yield a
// false node.
bool CollectMatch(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer, void *DataPntr) {
  auto *MatchesPntr = static_cast<std::vector<const AVLDupNodeStruct *> *>(DataPntr);
  MatchesPntr->push_back(reinterpret_cast<const AVLDupNodeStruct *>(KeyPntr));
  return true;
}

// Compares with the tree's own comparison functions, the caller's thing
// first, as every operation of the library does.
int Compare(const void *FunctionPntr, AVLDupThingConstPointer APntr,
            AVLDupThingConstPointer BPntr) {
  auto Function =
      reinterpret_cast<AVLDupComparisonFunctionPointer>(const_cast<void *>(FunctionPntr));
  return Function(APntr, BPntr);
}

// Searches the boxes laid out at the moment, level by level; NULL when none of them stands for the
// node.
LevelItemStruct *ItemOfNode(const AVLTreeView &View, const AVLDupNodeStruct *NodePntr) {
  for (int Level = 0; Level < View.m_NumberOfLevels; Level++) {
    for (LevelItemStruct *ItemPntr = View.m_LevelLists[Level].head; ItemPntr != NULL;
         ItemPntr = ItemPntr->next) {
      if (ItemPntr->nodePntr == NodePntr) return ItemPntr;
    }
  }
  return NULL;
}

// Redraws even when nothing matched, since the caption and the path marks have changed all the
// same.
void ShowCurrent(AVLTreeView &View) {
  ScrollItemIntoSight(&View, ItemOfNode(View, View.m_Find.Current()));
  View.Invalidate();
}

}  // namespace

// On success the caller owns the thing and has to free it with its type; on failure *ThingPntr is
// left untouched. String text skips the number check, so even an empty text goes on to the
// library.
bool ConvertExactText(const char *TextPntr, type_code Type, AVLDupThingUnion *ThingPntr) {
  if (TextPntr == NULL) return false;
  if (Type != B_STRING_TYPE && !IsWholeNumber(TextPntr, Type)) return false;
  AVLDupThingUnion Thing = {};
  if (!AVLDupConvertStringToThing(TextPntr, &Thing, Type)) return false;
  *ThingPntr = Thing;
  return true;
}

// The earlier search is dropped first, so bad text leaves only its error caption. False means text
// that could not be converted; a search without matches still returns true.
bool TreeFind::Find(AVLDupTreeStruct *Tree, const char *KeyText, const char *ValueText) {
  Clear();
  AVLDupThingUnion Key = {}, Value = {};
  if (!ConvertExactText(KeyText, g_TypeForKeys, &Key)) {
    m_Caption = QuotedText(KeyText != NULL ? KeyText : "") + " is not a valid " +
                TypeName(g_TypeForKeys) + " key";
    return false;
  }
  if (ValueText != NULL && !ConvertExactText(ValueText, g_TypeForValues, &Value)) {
    // The key may already own memory, and as m_HasThings is not yet set, Clear() would not free
    // it.
    AVLDupFreeThingArray(&Key, g_TypeForKeys, 1);
    m_Caption = QuotedText(ValueText) + " is not a valid " + TypeName(g_TypeForValues) + " value";
    return false;
  }
  m_HasThings = true;
  m_WithValue = ValueText != NULL;
  // The types are kept beside the things, because the globals can change later and freeing needs
  // the type each thing was made with.
  m_KeyType = g_TypeForKeys;
  m_ValueType = g_TypeForValues;
  m_Key = Key;
  m_Value = Value;
  Lookup(Tree);
  return true;
}

void TreeFind::Refresh(AVLDupTreeStruct *Tree) {
  if (!m_HasThings) return;
  if (m_KeyType != g_TypeForKeys || m_ValueType != g_TypeForValues) {
    Clear();  // the things were read as types the tree no longer has
    return;
  }
  // Lookup() resets the position, so it is saved and then limited to the new count: position 4
  // with three matches left becomes 2. It is kept as a number, so it may now mean another node.
  // The caption is written again because Lookup() wrote it for position 0.
  const size_t Current = m_Current;
  Lookup(Tree);
  m_Current = m_Matches.empty() ? 0 : std::min(Current, m_Matches.size() - 1);
  WriteCaption();
}

// The search path follows the library's order from the root to the first
// node holding the key (or the pair); the matches come from its range walk:
// [key, key] with keys alone, or [(key, value), (key, value)] inclusive.
void TreeFind::Lookup(AVLDupTreeStruct *Tree) {
  m_Matches.clear();
  m_Path.clear();
  m_Current = 0;
  // Without a tree or its comparison functions both lists stay empty and the caption reports no
  // pair.
  if (Tree != NULL && Tree->keyComparisonFunctionPntr != NULL &&
      Tree->valueComparisonFunctionPntr != NULL) {
    for (const AVLDupNodeStruct *NodePntr = Tree->rootPntr; NodePntr != NULL;) {
      m_Path.push_back(NodePntr);
      int Order = Compare(Tree->keyComparisonFunctionPntr, &m_Key, &NodePntr->key);
      // Values count only when the keys tie and a value was given. With a key alone the descent
      // stops at the first node holding it, which is why other pairs with that key must come from
      // the range walk.
      if (Order == 0 && m_WithValue) {
        Order = Compare(Tree->valueComparisonFunctionPntr, &m_Value, &NodePntr->value);
      }
      if (Order == 0) break;
      NodePntr = Order < 0 ? NodePntr->smallerChildPntr : NodePntr->largerChildPntr;
    }
    const AVLDupThingUnion *ValuePntr = m_WithValue ? &m_Value : NULL;
    AVLDupIterate(Tree, &m_Key, ValuePntr, true, &m_Key, ValuePntr, true, CollectMatch, &m_Matches);
  }
  WriteCaption();
}

// Needs the things to be held, as it converts them to text. With three matches the caption reads 3
// pairs at first and pair 2 of 3 after one step; wrapping round to the first match brings back the
// plain count.
void TreeFind::WriteCaption() {
  std::string What = "key " + CaptionText(&m_Key, m_KeyType);
  if (m_WithValue) What += " and value " + CaptionText(&m_Value, m_ValueType);
  const size_t Count = m_Matches.size();
  char Number[64];
  if (Count == 0) {
    m_Caption = "no pair with " + What;
  } else if (Count == 1) {
    m_Caption = "1 pair with " + What;
  } else if (m_Current == 0) {
    std::snprintf(Number, sizeof(Number), "%zu pairs with ", Count);
    m_Caption = Number + What;
  } else {
    std::snprintf(Number, sizeof(Number), "pair %zu of %zu with ", m_Current + 1, Count);
    m_Caption = Number + What;
  }
}

bool TreeFind::Step(int Steps) {
  if (m_Matches.empty()) return false;
  const long Count = static_cast<long>(m_Matches.size());
  // The remainder keeps the sign of the left side, so a step back from 0 among three gives -1, and
  // adding the count gives 2, the last match.
  long Next = (static_cast<long>(m_Current) + Steps) % Count;
  if (Next < 0) Next += Count;
  m_Current = static_cast<size_t>(Next);
  WriteCaption();
  return true;
}

// Frees with the stored types, so it must run before Find() sets new ones. Clearing the flag and
// blanking the things makes a second call harmless.
void TreeFind::ForgetThings() {
  if (m_HasThings) {
    AVLDupFreeThingArray(&m_Key, m_KeyType, 1);
    if (m_WithValue) AVLDupFreeThingArray(&m_Value, m_ValueType, 1);
  }
  m_HasThings = false;
  m_WithValue = false;
  m_Key = AVLDupThingUnion{};
  m_Value = AVLDupThingUnion{};
}

void TreeFind::Clear() {
  ForgetThings();
  m_Matches.clear();
  m_Path.clear();
  m_Current = 0;
  m_Caption.clear();
}

// The index needs no check beyond the empty case, because lookup, refresh and stepping each leave
// it below the count.
const AVLDupNodeStruct *TreeFind::Current() const {
  return m_Matches.empty() ? NULL : m_Matches[m_Current];
}

bool TreeFind::IsMatch(const AVLDupNodeStruct *NodePntr) const {
  return std::find(m_Matches.begin(), m_Matches.end(), NodePntr) != m_Matches.end();
}

bool TreeFind::OnPath(const AVLDupNodeStruct *NodePntr) const {
  return std::find(m_Path.begin(), m_Path.end(), NodePntr) != m_Path.end();
}

namespace tree_find {

// True means the command belongs here, even if nothing could be done, for example when the view is
// in no test window.
bool HandleMessage(AVLTreeView &View, BMessage *MessagePntr) {
  switch (MessagePntr->what) {
    case MSG_FIND:
    case MSG_FIND_PAIR: {
      auto *WindowPntr = dynamic_cast<AVLTestWindow *>(View.Window());
      if (WindowPntr == NULL || WindowPntr->m_KeyViewPntr == NULL) return true;
      // NULL asks for the key alone. An empty value field is not NULL: its text is converted like
      // any other.
      const char *ValueText = NULL;
      if (MessagePntr->what == MSG_FIND_PAIR) {
        if (WindowPntr->m_ValueViewPntr == NULL) return true;
        ValueText = WindowPntr->m_ValueViewPntr->Text();
      }
      View.m_Find.Find(g_TheTree, WindowPntr->m_KeyViewPntr->Text(), ValueText);
      ShowCurrent(View);
      return true;
    }
    case MSG_FIND_NEXT:
    case MSG_FIND_PREVIOUS:
      if (View.m_Find.Step(MessagePntr->what == MSG_FIND_NEXT ? 1 : -1)) ShowCurrent(View);
      return true;
    case MSG_FIND_CLEAR:
      if (View.m_Find.Active()) {
        View.m_Find.Clear();
        View.Invalidate();
      }
      return true;
    default:
      return false;
  }
}

bool HandleWindowKey(AVLTestWindow *WindowPntr, BMessage *MessagePntr) {
  if (MessagePntr->what != B_KEY_DOWN || WindowPntr->m_AVLTreeViewPntr == NULL) return false;
  const char *Bytes = NULL;
  if (MessagePntr->FindString("bytes", &Bytes) != B_OK || Bytes == NULL) return false;
  // Keys that send several bytes, such as accented letters in UTF-8, are passed on.
  if (std::strlen(Bytes) != 1) return false;
  // While a menu is open the keys are left to it, so Escape does not clear the search behind it.
  if (interface_private::OpenMenuTracker(WindowPntr) != NULL) return false;
  // Both start at zero, so a message without these fields counts as having no modifier and no
  // function key.
  int32 Modifiers = 0, FunctionKey = 0;
  MessagePntr->FindInt32("modifiers", &Modifiers);
  MessagePntr->FindInt32("be:function_key", &FunctionKey);
  AVLTreeView &View = *WindowPntr->m_AVLTreeViewPntr;
  if (Bytes[0] == B_FUNCTION_KEY && FunctionKey == 3 &&
      !(Modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY))) {
    BMessage Step((Modifiers & B_SHIFT_KEY) ? MSG_FIND_PREVIOUS : MSG_FIND_NEXT);
    return HandleMessage(View, &Step);
  }
  // Escape is taken only while a search is active; otherwise it goes on to whatever else handles
  // it.
  if (Bytes[0] == B_ESCAPE && View.m_Find.Active()) {
    BMessage ClearMessage(MSG_FIND_CLEAR);
    return HandleMessage(View, &ClearMessage);
  }
  return false;
}

}  // namespace tree_find
