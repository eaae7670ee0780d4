#include "application/DisplayErrorMessage.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/interface/InterfaceKit.h"

void DisplayErrorMessage(const char *MessageString, int ErrorNumber, const char *TitleString) {
  char ErrorBuffer[1184];

  if (TitleString == NULL) TitleString = "Error Message";
  if (MessageString == NULL) {
    MessageString =
        ErrorNumber == 0 ? "No error, no message, why bother?" : "Something went wrong";
  }
  if (ErrorNumber != 0) {
    // Bounded: a message too long for the buffer is cut at its end.
    std::snprintf(ErrorBuffer, sizeof(ErrorBuffer), "%s, error code $%X/%d (%s) has occured.",
                  MessageString, static_cast<unsigned int>(ErrorNumber), ErrorNumber,
                  std::strerror(ErrorNumber));
    MessageString = ErrorBuffer;
  }

  BAlert *AlertPntr = new (std::nothrow) BAlert(TitleString, MessageString, "Acknowledge", NULL,
                                                NULL, B_WIDTH_AS_USUAL, B_STOP_ALERT);
  if (AlertPntr != NULL) AlertPntr->Go();  // the alert deletes itself
}
