#include "platform/app/MessageField.h"

#include "platform/app/Message.h"

MessageField::MessageField(const char *name, type_code type) : fName(name), fType(type) {}

int32 MessageField::Count() const {
  return (int32)(fType == B_MESSAGE_TYPE ? fMessages.size() : fBytes.size());
}

void MessageField::AddBytes(const void *data, size_t numBytes) {
  if (numBytes == 0)
    fBytes.emplace_back();
  else
    fBytes.emplace_back(static_cast<const char *>(data), numBytes);
}

void MessageField::ReplaceBytes(int32 index, const void *data, size_t numBytes) {
  if (numBytes == 0)
    fBytes[index].clear();
  else
    fBytes[index].assign(static_cast<const char *>(data), numBytes);
}

void MessageField::AddMessage(const BMessage &message) {
  fMessages.push_back(std::make_shared<const BMessage>(message));
}

void MessageField::ReplaceMessage(int32 index, const BMessage &message) {
  fMessages[index] = std::make_shared<const BMessage>(message);
}

void MessageField::RemoveAt(int32 index) {
  if (fType == B_MESSAGE_TYPE)
    fMessages.erase(fMessages.begin() + index);
  else
    fBytes.erase(fBytes.begin() + index);
}
