/*
 * Keeps a field's values in one of two deques, picked by its type code: shared immutable messages
 * for B_MESSAGE_TYPE, byte strings for the rest.
 */
#include "platform/app/MessageField.h"

#include "platform/app/Message.h"

MessageField::MessageField(const char *name, type_code type) : name_(name), type_(type) {}

int32 MessageField::Count() const {
  return (int32)(type_ == B_MESSAGE_TYPE ? messages_.size() : bytes_.size());
}

void MessageField::AddBytes(const void *data, size_t numBytes) {
  // With numBytes 0 the data pointer is not used, so it may be null; the empty value still takes
  // an index.
  if (numBytes == 0)
    bytes_.emplace_back();
  else
    bytes_.emplace_back(static_cast<const char *>(data), numBytes);
}

void MessageField::ReplaceBytes(int32 index, const void *data, size_t numBytes) {
  if (numBytes == 0)
    bytes_[index].clear();
  else
    bytes_[index].assign(static_cast<const char *>(data), numBytes);
}

void MessageField::AddMessage(const BMessage &message) {
  messages_.push_back(std::make_shared<const BMessage>(message));
}

void MessageField::ReplaceMessage(int32 index, const BMessage &message) {
  // Swaps the pointer only: copies of this field keep the old message.
  messages_[index] = std::make_shared<const BMessage>(message);
}

void MessageField::RemoveAt(int32 index) {
  if (type_ == B_MESSAGE_TYPE)
    messages_.erase(messages_.begin() + index);
  else
    bytes_.erase(bytes_.begin() + index);
}
