/*
 * Diverts a pasted pair list to the window as a message, and reports it taken only if posting
 * succeeded.
 */
#include "application/KeyTextControl.h"

#include "application/MessageCodes.h"
#include "application/PairList.h"

bool KeyTextControl::TakePastedText(const char *TextPntr) {
  if (TextPntr == NULL || Window() == NULL || !IsPairList(TextPntr)) return false;
  BMessage Message(MSG_ADD_PAIRS_FROM_TEXT);
  Message.AddString("text", TextPntr);
  return Window()->PostMessage(&Message) == B_OK;
}
