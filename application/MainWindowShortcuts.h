// The main window's keyboard shortcuts, the habits of desktop programs:
// Ctrl+Q quits the application as its quit does, Ctrl+W closes the window
// as its close box does, Ctrl+F finds the key field's key in the tree view
// and Ctrl+Shift+F the key and value fields' pair, Ctrl+L toggles Follow
// Changes, Ctrl+B Show Balance and Ctrl+J Show Steps; Ctrl+plus (or
// Ctrl+=), Ctrl+minus and Ctrl+0 zoom the tree view in, out and back to
// actual size; Ctrl+T and Ctrl+M switch its Tidy Layout and its overview;
// and Ctrl+S, Ctrl+Shift+S, Ctrl+O and Ctrl+E save the pairs, save them
// under another name, open a pairs file and export the picture.
#ifndef APPLICATION_MAIN_WINDOW_SHORTCUTS_H
#define APPLICATION_MAIN_WINDOW_SHORTCUTS_H

class AVLTestWindow;

// Registers them; the caller holds the window's lock and has made the tree
// view. A shortcut whose target is missing is left out. False when a
// message cannot be made (the shortcuts registered before it stay).
bool AddMainWindowShortcuts(AVLTestWindow *WindowPntr);

#endif  // APPLICATION_MAIN_WINDOW_SHORTCUTS_H
