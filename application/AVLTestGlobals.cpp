/*
 * Defines the program's shared state with the values it holds before ReadyToRun() allocates the
 * tree and measures the controls.
 */
#include "application/AVLTestGlobals.h"

#include "application/MessageCodes.h"

AVLDupTreePointer g_TheTree = NULL;
type_code g_TypeForKeys = B_DOUBLE_TYPE;
type_code g_TypeForValues = B_DOUBLE_TYPE;

AVLDupThingRecord g_KeyThing = {};
AVLDupThingRecord g_ValueThing = {};

// Entry i labels entry i of g_TypeCodes, and MarkTypeInMenu() finds a menu item by this label, so
// reorder both tables together.
const char *const g_TypeNames[MAX_TYPE_NAMES] = {"B_INT32_TYPE", "B_INT64_TYPE", "B_FLOAT_TYPE",
                                                 "B_DOUBLE_TYPE", "B_STRING_TYPE"};
const type_code g_TypeCodes[MAX_TYPE_NAMES] = {B_INT32_TYPE, B_INT64_TYPE, B_FLOAT_TYPE,
                                               B_DOUBLE_TYPE, B_STRING_TYPE};

float g_MarginBetweenControls = 0;
float g_LineOfTextHeight = 0;
float g_ButtonHeight = 0;
float g_CheckBoxHeight = 0;
float g_RadioButtonHeight = 0;
float g_PopUpMenuHeight = 0;
float g_TextBoxHeight = 0;

// AddTypeItems() stores the type under this field name and GetThingTypeFromMessage() reads it
// back.
const char *const TypeCodeMsgIDString = "TypeCode";
