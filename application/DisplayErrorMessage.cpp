#include "application/DisplayErrorMessage.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/interface/InterfaceKit.h"

namespace {

// The message for a user who cannot be shown it: "title: text" on standard
// error, line ends and other control characters turned into blanks, so that
// it stays one line. Nothing is allocated: memory may be what ran out.
void WriteAsOneLine(const char *TitleString, const char *MessageString) {
  flockfile(stderr);  // one line, even while other threads write
  for (const char *Part : {TitleString, ": ", MessageString}) {
    for (const char *Character = Part; *Character != '\0'; ++Character) {
      const unsigned char Byte = static_cast<unsigned char>(*Character);
      putc_unlocked(Byte < 0x20 || Byte == 0x7F ? ' ' : Byte, stderr);
    }
  }
  putc_unlocked('\n', stderr);
  funlockfile(stderr);
}

}  // namespace

void DisplayErrorMessage(const char *MessageString, int ErrorNumber, const char *TitleString) {
  char ErrorBuffer[1184];

  if (TitleString == NULL) TitleString = "Error Message";
  if (MessageString == NULL) {
    MessageString = ErrorNumber == 0 ? "No error, no message, why bother?" : "Something went wrong";
  }
  if (ErrorNumber != 0) {
    // Bounded: a message too long for the buffer is cut at its end.
    std::snprintf(ErrorBuffer, sizeof(ErrorBuffer), "%s, error code $%X/%d (%s) has occured.",
                  MessageString, static_cast<unsigned int>(ErrorNumber), ErrorNumber,
                  std::strerror(ErrorNumber));
    MessageString = ErrorBuffer;
  }

  BAlert *AlertPntr = new (std::nothrow)
      BAlert(TitleString, MessageString, "Acknowledge", NULL, NULL, B_WIDTH_AS_USUAL, B_STOP_ALERT);
  // The alert deletes itself. Go() gives the button's index, -1 for an
  // alert the user saw that was quit unanswered, and lower values for one
  // that could not be shown at all.
  if (AlertPntr == NULL || AlertPntr->Go() < -1) WriteAsOneLine(TitleString, MessageString);
}
