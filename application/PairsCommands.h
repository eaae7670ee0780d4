// The main window's commands on lists and files of pairs and on the
// picture (MessageCodes.h: PairsCommandCodes): adding a pasted list, adding
// the clipboard's list, saving and opening pairs files and exporting the
// picture. They run on the window's thread with the window locked, and tell
// the user what they did or why they could not through DisplayErrorMessage.
#ifndef APPLICATION_PAIRS_COMMANDS_H
#define APPLICATION_PAIRS_COMMANDS_H

#include "platform/interface/InterfaceKit.h"

class AVLTestWindow;

// Handles one of those commands; false for any other message.
bool HandlePairsCommand(AVLTestWindow *WindowPntr, BMessage *MessagePntr);

#endif  // APPLICATION_PAIRS_COMMANDS_H
