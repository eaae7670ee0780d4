/*
 * MessageField: one named field of a BMessage, holding the values of one
 * type in order. Private to the application kit.
 *
 * Values are kept in deques so that adding a value never moves the others:
 * pointers handed out to a value's bytes stay valid until that value is
 * replaced or any value of the field is removed (a removal may move the
 * values behind or before it). Nested messages are stored immutable and shared
 * between copies of a field, which makes copying a field deep in effect.
 */
#ifndef PLATFORM_APP_MESSAGE_FIELD_H
#define PLATFORM_APP_MESSAGE_FIELD_H

#include <deque>
#include <memory>
#include <string>

#include "platform/kernel/SupportDefs.h"

class BMessage;

class MessageField {
 public:
  MessageField(const char *name, type_code type);

  const std::string &Name() const { return fName; }
  type_code Type() const { return fType; }
  int32 Count() const;
  bool HasIndex(int32 index) const { return index >= 0 && index < Count(); }

  // Byte values (every type but B_MESSAGE_TYPE).
  void AddBytes(const void *data, size_t numBytes);
  void ReplaceBytes(int32 index, const void *data, size_t numBytes);
  const std::string &BytesAt(int32 index) const { return fBytes[index]; }

  // Nested messages (B_MESSAGE_TYPE).
  void AddMessage(const BMessage &message);
  void ReplaceMessage(int32 index, const BMessage &message);
  const BMessage &MessageAt(int32 index) const { return *fMessages[index]; }

  // Removes the value at a valid index.
  void RemoveAt(int32 index);

 private:
  std::string fName;
  type_code fType;
  std::deque<std::string> fBytes;
  std::deque<std::shared_ptr<const BMessage>> fMessages;
};

#endif /* PLATFORM_APP_MESSAGE_FIELD_H */
