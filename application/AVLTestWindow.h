// AVLTestWindow: the main window. A strip of three rows of controls (type
// menus and count, the five command buttons, the key and value fields) over
// a colour-cycling background, and under it the tree picture in a scroll
// view. Its commands run on the window's thread, one at a time.
//
// Ownership: the six pointer fields are plain references into the window's
// own view tree, which the toolkit deletes with the window; the class
// deletes none of them. Each is NULL until InitializeContents() sets it, and
// every operation tests the ones it uses.
//
// Locking: the window's lock guards the views, g_TheTree, the two type
// globals, g_KeyThing and g_ValueThing (AVLTestGlobals.h).
#ifndef APPLICATION_AVL_TEST_WINDOW_H
#define APPLICATION_AVL_TEST_WINDOW_H

#include <string>

#include "library/AVLDupTree.h"
#include "platform/interface/InterfaceKit.h"

class AVLTreeView;

class AVLTestWindow : public BWindow {
 public:
  AVLTreeView *m_AVLTreeViewPntr;
  BTextControl *m_CountViewPntr;
  BPopUpMenu *m_KeyPopupMenuPntr;
  BTextControl *m_KeyViewPntr;
  BPopUpMenu *m_ValuePopupMenuPntr;
  BTextControl *m_ValueViewPntr;
  // The pairs file last opened or saved, where Save Pairs writes; empty
  // for none (PairsCommands.h).
  std::string m_PairsFilePath;

  // Frame (30, 30, 600, 300), not shown yet.
  AVLTestWindow();
  ~AVLTestWindow() override;

  void MessageReceived(BMessage *MessagePntr) override;
  // F3, Shift+F3 and Escape for Find (TreeFind.h) wherever the focus is;
  // everything else as the toolkit dispatches it.
  void DispatchMessage(BMessage *MessagePntr, BHandler *TargetPntr) override;
  // Asks the application to quit and lets the window close.
  bool QuitRequested() override;

  // Builds every view from the measured metrics. The caller holds no lock;
  // this takes the window's lock itself. False after showing why.
  bool InitializeContents();

  // Brings the picture and the count field up to date with g_TheTree.
  // The caller holds the window's lock.
  void TreeHasChanged();
  // After an add and its TreeHasChanged(): the tree view's Follow Changes
  // marks the pair's box (AVLTreeView::PairWasAdded).
  void PairWasAdded(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr);
  // Marks, in both type menus, the items of the current global types.
  void CopyGlobalTypesToPopupMenus();

  void AddNewKeyAndValue();
  void DeleteKeyAndValue();
  // Fills g_KeyThing and g_ValueThing from the text fields (left empty when
  // a field is missing or does not convert) and writes their canonical text
  // back into the fields where it converts back to the same thing.
  void GetKeyAndValueFromUser();
  // Empties g_KeyThing and g_ValueThing.
  void FreeKeyAndValue();

  // The self tests; each replaces the window's tree with one of its own.
  void TestFunctionality();
  void TestSpeed();

 private:
  struct LayoutRows;  // the rows' heights and the current row's place

  // The steps of InitializeContents(), run with the window locked; each
  // false when an object cannot be made.
  bool BuildContents();
  bool BuildTypeAndCountRow(LayoutRows *RowsPntr);
  bool BuildButtonRow(LayoutRows *RowsPntr);
  bool BuildKeyAndValueRow(LayoutRows *RowsPntr);
  bool BuildTreeArea(const LayoutRows &Rows);
  // The focus, the keyboard shortcuts and the smallest size, once every
  // view is made; false when a shortcut's message cannot be made.
  bool AddDesktopHabits();
  BView *AddLabel(LayoutRows *RowsPntr, const char *NamePntr, const char *TextPntr, float Left);
  BView *AddTypeMenu(LayoutRows *RowsPntr, bool ForKeys, float Left);
  bool AddTypeItems(BPopUpMenu *PopUpMenuPntr, bool ForKeys);

  // The pick of a type menu (MSG_KEY_TYPE or MSG_VALUE_TYPE).
  void SwitchTreeType(BMessage *MessagePntr);
  void MarkTypeInMenu(BPopUpMenu *MenuPntr, type_code Type);
};

// The "TypeCode" field of a type menu's message; 0 when it is missing.
type_code GetThingTypeFromMessage(BMessage *MessagePntr);

#endif  // APPLICATION_AVL_TEST_WINDOW_H
