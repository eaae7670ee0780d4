// PairList: a list of pairs added at once, one pair a line in the text of a
// pairs file's lines (PairsText.h) and the tree's current types: what a
// paste of several lines into the key field, or "Add Pairs From
// Clipboard", adds.
#ifndef APPLICATION_PAIR_LIST_H
#define APPLICATION_PAIR_LIST_H

#include <string>
#include <string_view>

#include "library/AVLDupTree.h"

// What adding a list did. Empty lines are no pairs and are not counted.
struct PairListResult {
  int added = 0;         // new pairs now in the tree
  int alreadyThere = 0;  // pairs the tree held before
  int unreadable = 0;    // lines that are not a pair of the tree's types
  int refused = 0;       // pairs the library refused (out of memory)
  // The first unreadable line: "line 3, column 7: <why>"; empty for none.
  std::string firstFault;
};

// True when a pasted text is a list: more than one line once a line break
// at its very end is left aside. A single line pastes as any text does.
bool IsPairList(std::string_view Text);

// Adds every line of Text to the tree (NULL: every line is refused), in
// order. The caller holds the window's lock and calls TreeHasChanged()
// after it.
PairListResult AddPairList(AVLDupTreePointer TreePntr, std::string_view Text);

// The sentence that tells the user, such as "Added 3 pairs; 1 was already
// there; 2 lines could not be read (line 4, column 2: expected a double)."
std::string PairListReport(const PairListResult &Result);

#endif  // APPLICATION_PAIR_LIST_H
