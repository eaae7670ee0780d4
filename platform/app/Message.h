/*
 * BMessage: a command code (`what`) plus any number of named fields, each
 * holding one or more values of a single type.
 *
 * Fields keep the order in which their names were first added. Names are
 * copied. A field's values all have the field's type: adding a value of
 * another type under an existing name fails with B_BAD_TYPE.
 *
 * Results of every call taking a name:
 *   B_OK               done;
 *   B_BAD_VALUE        a NULL name, NULL output pointer or NULL input data;
 *   B_NAME_NOT_FOUND   no field of that name;
 *   B_BAD_TYPE         the field exists with another type;
 *   B_BAD_INDEX        the field has no value at that index;
 *   B_NO_MEMORY        (adding and replacing) the value could not be stored;
 *                      the message is unchanged.
 * A lookup that fails leaves its output exactly as it was.
 *
 * Copies are deep: a copy shares nothing that either side can change.
 * Nested messages are copied in when added and copied out when found.
 *
 * Pointers handed out (FindString, FindData, GetInfo names) point into the
 * message and stay valid until a value of that field is replaced or
 * removed, or the message is emptied, assigned to or destroyed.
 *
 * A BMessage is not thread-safe: one thread uses it at a time. Once posted
 * to a looper, the looper owns its copy.
 */
#ifndef PLATFORM_APP_MESSAGE_H
#define PLATFORM_APP_MESSAGE_H

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/Errors.h"
#include "platform/kernel/TypeConstants.h"
#include "platform/support/Point.h"
#include "platform/support/Rect.h"

class MessageField;

class BMessage {
 public:
  // The command code.
  uint32 what;

  BMessage();
  BMessage(uint32 command);
  BMessage(const BMessage &other);
  BMessage &operator=(const BMessage &other);
  virtual ~BMessage();

  // Raw data of any type except B_MESSAGE_TYPE (use AddMessage), numBytes
  // bytes copied from data. For the fixed-size types (integers, float,
  // double, bool, pointer, point, rect) numBytes must be that type's size,
  // else B_BAD_VALUE. Lookups with B_ANY_TYPE match a field of any type.
  status_t AddData(const char *name, type_code type, const void *data, ssize_t numBytes);
  status_t FindData(const char *name, type_code type, const void **data, ssize_t *numBytes) const;
  status_t FindData(const char *name, type_code type, int32 index, const void **data,
                    ssize_t *numBytes) const;
  status_t ReplaceData(const char *name, type_code type, const void *data, ssize_t numBytes);
  status_t ReplaceData(const char *name, type_code type, int32 index, const void *data,
                       ssize_t numBytes);
  // True when the field exists with that type (or any type for B_ANY_TYPE)
  // and has a value at index.
  bool HasData(const char *name, type_code type, int32 index = 0) const;

  status_t AddInt8(const char *name, int8 value);
  status_t AddInt16(const char *name, int16 value);
  status_t AddInt32(const char *name, int32 value);
  status_t AddInt64(const char *name, int64 value);
  status_t AddFloat(const char *name, float value);
  status_t AddDouble(const char *name, double value);
  status_t AddBool(const char *name, bool value);
  status_t AddPointer(const char *name, const void *value);
  status_t AddPoint(const char *name, BPoint value);
  status_t AddRect(const char *name, BRect value);
  // Copies the text up to its terminating zero; NULL is B_BAD_VALUE.
  status_t AddString(const char *name, const char *value);
  status_t AddString(const char *name, const std::string &value);
  // Copies the message; NULL is B_BAD_VALUE.
  status_t AddMessage(const char *name, const BMessage *value);

  // The forms without an index read the first value.
  status_t FindInt8(const char *name, int8 *value) const;
  status_t FindInt8(const char *name, int32 index, int8 *value) const;
  status_t FindInt16(const char *name, int16 *value) const;
  status_t FindInt16(const char *name, int32 index, int16 *value) const;
  status_t FindInt32(const char *name, int32 *value) const;
  status_t FindInt32(const char *name, int32 index, int32 *value) const;
  status_t FindInt64(const char *name, int64 *value) const;
  status_t FindInt64(const char *name, int32 index, int64 *value) const;
  status_t FindFloat(const char *name, float *value) const;
  status_t FindFloat(const char *name, int32 index, float *value) const;
  status_t FindDouble(const char *name, double *value) const;
  status_t FindDouble(const char *name, int32 index, double *value) const;
  status_t FindBool(const char *name, bool *value) const;
  status_t FindBool(const char *name, int32 index, bool *value) const;
  status_t FindPointer(const char *name, void **value) const;
  status_t FindPointer(const char *name, int32 index, void **value) const;
  status_t FindPoint(const char *name, BPoint *value) const;
  status_t FindPoint(const char *name, int32 index, BPoint *value) const;
  status_t FindRect(const char *name, BRect *value) const;
  status_t FindRect(const char *name, int32 index, BRect *value) const;
  // The pointer stays valid as described at the top of this header.
  status_t FindString(const char *name, const char **value) const;
  status_t FindString(const char *name, int32 index, const char **value) const;
  status_t FindString(const char *name, std::string *value) const;
  status_t FindString(const char *name, int32 index, std::string *value) const;
  // Copies the nested message into *value.
  status_t FindMessage(const char *name, BMessage *value) const;
  status_t FindMessage(const char *name, int32 index, BMessage *value) const;

  // Replace the value at index (the first without an index) of an existing
  // field of the same type.
  status_t ReplaceInt8(const char *name, int8 value);
  status_t ReplaceInt8(const char *name, int32 index, int8 value);
  status_t ReplaceInt16(const char *name, int16 value);
  status_t ReplaceInt16(const char *name, int32 index, int16 value);
  status_t ReplaceInt32(const char *name, int32 value);
  status_t ReplaceInt32(const char *name, int32 index, int32 value);
  status_t ReplaceInt64(const char *name, int64 value);
  status_t ReplaceInt64(const char *name, int32 index, int64 value);
  status_t ReplaceFloat(const char *name, float value);
  status_t ReplaceFloat(const char *name, int32 index, float value);
  status_t ReplaceDouble(const char *name, double value);
  status_t ReplaceDouble(const char *name, int32 index, double value);
  status_t ReplaceBool(const char *name, bool value);
  status_t ReplaceBool(const char *name, int32 index, bool value);
  status_t ReplacePointer(const char *name, const void *value);
  status_t ReplacePointer(const char *name, int32 index, const void *value);
  status_t ReplacePoint(const char *name, BPoint value);
  status_t ReplacePoint(const char *name, int32 index, BPoint value);
  status_t ReplaceRect(const char *name, BRect value);
  status_t ReplaceRect(const char *name, int32 index, BRect value);
  status_t ReplaceString(const char *name, const char *value);
  status_t ReplaceString(const char *name, int32 index, const char *value);
  status_t ReplaceMessage(const char *name, const BMessage *value);
  status_t ReplaceMessage(const char *name, int32 index, const BMessage *value);

  bool HasInt8(const char *name, int32 index = 0) const;
  bool HasInt16(const char *name, int32 index = 0) const;
  bool HasInt32(const char *name, int32 index = 0) const;
  bool HasInt64(const char *name, int32 index = 0) const;
  bool HasFloat(const char *name, int32 index = 0) const;
  bool HasDouble(const char *name, int32 index = 0) const;
  bool HasBool(const char *name, int32 index = 0) const;
  bool HasPointer(const char *name, int32 index = 0) const;
  bool HasPoint(const char *name, int32 index = 0) const;
  bool HasRect(const char *name, int32 index = 0) const;
  bool HasString(const char *name, int32 index = 0) const;
  bool HasMessage(const char *name, int32 index = 0) const;

  // Removes the whole field.
  status_t RemoveName(const char *name);
  // Removes one value; a field left with no value is removed.
  status_t RemoveData(const char *name, int32 index = 0);
  // Removes every field; `what` stays.
  status_t MakeEmpty();
  bool IsEmpty() const;

  // Number of fields of the type (every field for B_ANY_TYPE).
  int32 CountNames(type_code type = B_ANY_TYPE) const;
  // type and number of values of a field. Either output may be NULL.
  status_t GetInfo(const char *name, type_code *typeFound, int32 *countFound = NULL) const;
  // The index-th field (from 0) among those of type type (any for
  // B_ANY_TYPE): its name, type and number of values. nameFound must not be
  // NULL; the other outputs may be. B_BAD_INDEX past the last such field.
  status_t GetInfo(type_code type, int32 index, const char **nameFound, type_code *typeFound,
                   int32 *countFound = NULL) const;

  // Writes the code and every field to standard output, for debugging.
  void PrintToStream() const;

 private:
  template <typename T>
  status_t AddValue(const char *name, type_code type, const T &value);
  template <typename T>
  status_t FindValue(const char *name, type_code type, int32 index, T *value) const;
  template <typename T>
  status_t ReplaceValue(const char *name, type_code type, int32 index, const T &value);

  // Finds the field or tells why not (B_NAME_NOT_FOUND, B_BAD_TYPE).
  status_t LookUp(const char *name, type_code type, const MessageField **field) const;
  MessageField *FieldNamed(const char *name);
  const MessageField *FieldNamed(const char *name) const;
  void PrintIndented(int depth) const;

  // Owned fields in the order their names were first added. Each lives on
  // its own heap block so that adding a field never moves another one.
  std::vector<std::unique_ptr<MessageField>> fFields;
};

#endif /* PLATFORM_APP_MESSAGE_H */
