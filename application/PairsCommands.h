// The main window's commands on lists and files of pairs and on the
// picture (MessageCodes.h: PairsCommandCodes): adding a pasted list, adding
// the clipboard's list, saving and opening pairs files and exporting the
// picture. They run on the window's thread with the window locked, and tell
// the user what they did or why they could not through DisplayErrorMessage.
#ifndef APPLICATION_PAIRS_COMMANDS_H
#define APPLICATION_PAIRS_COMMANDS_H

#include "platform/interface/InterfaceKit.h"

class AVLTestWindow;

#include <string>

struct PairsFault;

// Handles one of those commands; false for any other message.
bool HandlePairsCommand(AVLTestWindow *WindowPntr, BMessage *MessagePntr);

// Reads the pairs file and puts its tree in the window in place of
// g_TheTree: its key and value types become the current ones and the type
// menus show them. False, with *FaultPntr filled and nothing changed, when
// the file does not read. The caller holds the window's lock.
bool ReplaceTreeWithPairsFile(AVLTestWindow *WindowPntr, const std::string &Path,
                              PairsFault *FaultPntr);

// Main --export-picture: FILE's tree in the window, drawn at actual size
// into the picture file. False with *ErrorPntr (one line, naming the file
// at fault) when the pairs file does not read or the picture cannot be
// written. Takes the window's lock itself.
bool ExportPictureOfPairsFile(AVLTestWindow *WindowPntr, const std::string &PairsPath,
                              const std::string &PicturePath, std::string *ErrorPntr);

#endif  // APPLICATION_PAIRS_COMMANDS_H
