// The one way the program tells the user anything: failures, the verdict
// of the functionality test and the timings of the speed test.
#ifndef APPLICATION_DISPLAY_ERROR_MESSAGE_H
#define APPLICATION_DISPLAY_ERROR_MESSAGE_H

// Shows a stop alert with the single button "Acknowledge" and returns when
// the user has pressed it; on a window's thread that window keeps
// redrawing meanwhile, so whoever changed the tree calls TreeHasChanged()
// first.
//
// MessageString: the text; NULL gives "No error, no message, why bother?"
// (ErrorNumber 0) or "Something went wrong" (otherwise).
// ErrorNumber: 0 for none; otherwise appended with its hexadecimal, decimal
// and strerror() forms ("..., error code $%X/%d (%s) has occured."), the
// composed text being cut at 1183 bytes.
// TitleString: NULL gives "Error Message".
// If the alert cannot be made or cannot be shown (its window or its thread
// refused, as under memory pressure), the call returns at once after
// writing "title: text" as one line on standard error, so that no message
// is lost.
void DisplayErrorMessage(const char *MessageString, int ErrorNumber, const char *TitleString);

#endif  // APPLICATION_DISPLAY_ERROR_MESSAGE_H
