// The program's shared state: the tree shown in the main window, the key and
// value types it was made with, the pair last read from the user, the table
// of the five types the menus offer, and the font and control metrics the
// window layout is computed from.
//
// Locking: once the main window is shown, its lock guards g_TheTree,
// g_TypeForKeys, g_TypeForValues, g_KeyThing and g_ValueThing. Whoever
// changes, frees or replaces g_TheTree calls AVLTestWindow::TreeHasChanged()
// before the window can draw again, because the tree view reads the nodes
// through its layout without the tree's own lock.
//
// The metrics are written once by AVLTestApp::ReadyToRun() before the window
// contents are built, and only read afterwards.
#ifndef APPLICATION_AVL_TEST_GLOBALS_H
#define APPLICATION_AVL_TEST_GLOBALS_H

#include "library/AVLDupTree.h"
#include "platform/kernel/KernelKit.h"

// The tree in the window; NULL when allocating it failed. Owned here: freed
// and replaced by the type switch and the self tests, freed by main().
extern AVLDupTreePointer g_TheTree;
extern type_code g_TypeForKeys;    // B_DOUBLE_TYPE at start
extern type_code g_TypeForValues;  // B_DOUBLE_TYPE at start

// Filled from the text fields during one Add or Delete and emptied (all
// bytes zero, owning no string) again before the command returns.
extern AVLDupThingRecord g_KeyThing;
extern AVLDupThingRecord g_ValueThing;

constexpr int MAX_TYPE_NAMES = 5;
// Menu labels and the type code of each, in menu order.
extern const char *const g_TypeNames[MAX_TYPE_NAMES];
extern const type_code g_TypeCodes[MAX_TYPE_NAMES];

// Font and control metrics in pixels; 0 until measured.
extern float g_MarginBetweenControls;  // ceil(width of "M")
extern float g_LineOfTextHeight;       // ascent + descent + leading
extern float g_ButtonHeight;
extern float g_CheckBoxHeight;
extern float g_RadioButtonHeight;
extern float g_PopUpMenuHeight;  // a menu bar holding a pop-up menu
extern float g_TextBoxHeight;

#endif  // APPLICATION_AVL_TEST_GLOBALS_H
