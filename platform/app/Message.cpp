#include "platform/app/Message.h"

#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include <exception>

#include "platform/app/MessageField.h"

namespace {

// The size every value of a fixed-size type must have, or -1 for types
// whose values may have any size.
ssize_t FixedSizeOf(type_code type) {
  switch (type) {
    case B_INT8_TYPE:
    case B_UINT8_TYPE:
    case B_CHAR_TYPE:
      return 1;
    case B_BOOL_TYPE:
      return sizeof(bool);
    case B_INT16_TYPE:
    case B_UINT16_TYPE:
      return 2;
    case B_INT32_TYPE:
    case B_UINT32_TYPE:
    case B_FLOAT_TYPE:
    case B_RGB_COLOR_TYPE:
      return 4;
    case B_INT64_TYPE:
    case B_UINT64_TYPE:
    case B_DOUBLE_TYPE:
      return 8;
    // Depends on the platform: 4 bytes in a 32-bit process, 8 in a 64-bit one.
    case B_POINTER_TYPE:
      return sizeof(void *);
    case B_POINT_TYPE:
      return sizeof(BPoint);
    case B_RECT_TYPE:
      return sizeof(BRect);
    // Strings end up here, as does any type code not listed above, so CheckData accepts whatever
    // length the caller gives for them.
    default:
      return -1;
  }
}

// The wildcard works only on the wanted side; CheckData keeps B_ANY_TYPE from being stored as a
// field's own type.
bool TypeMatches(type_code wanted, type_code actual) {
  return wanted == B_ANY_TYPE || wanted == actual;
}

// Checks the arguments of AddData and ReplaceData.
status_t CheckData(const char *name, type_code type, const void *data, ssize_t numBytes) {
  // NULL data is accepted only with a length of 0, which stores an empty value for types of any
  // size. A fixed-size type still fails below: B_INT32_TYPE with 0 bytes gives 0 != 4 and
  // B_BAD_VALUE.
  if (name == NULL || numBytes < 0 || (data == NULL && numBytes > 0)) return B_BAD_VALUE;
  // Nested messages must go through AddMessage, and B_ANY_TYPE is a lookup wildcard that says
  // nothing about how to read the bytes back.
  if (type == B_MESSAGE_TYPE || type == B_ANY_TYPE) return B_BAD_TYPE;
  ssize_t fixedSize = FixedSizeOf(type);
  // This check is what lets FindValue and PrintValue copy a fixed number of bytes out later
  // without looking at the stored length.
  if (fixedSize >= 0 && numBytes != fixedSize) return B_BAD_VALUE;
  return B_OK;
}

// Turns a code into four characters, highest byte first, with a dot for each byte outside
// printable ASCII. For example 0x41420043 gives "AB.C": 0x41 is 'A', 0x42 is 'B', 0x00 becomes
// '.', and 0x43 is 'C'.
std::string FourChars(uint32 code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = (char)((code >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '.';
  }
  return text;
}

}  // namespace

BMessage::BMessage() : what(0) {}

BMessage::BMessage(uint32 command) : what(command) {}

BMessage::BMessage(const BMessage &other) : what(other.what) {
  fFields.reserve(other.fFields.size());
  for (const auto &field : other.fFields) fFields.push_back(std::make_unique<MessageField>(*field));
}

BMessage &BMessage::operator=(const BMessage &other) {
  if (this != &other) {
    BMessage copy(other);
    what = copy.what;
    fFields.swap(copy.fFields);
  }
  return *this;
}

// Defined here rather than in the header because deleting the fields needs the complete
// MessageField type, which the header only declares.
BMessage::~BMessage() = default;

// ---- field lookup

MessageField *BMessage::FieldNamed(const char *name) {
  for (auto &field : fFields)
    if (field->Name() == name) return field.get();
  return NULL;
}

const MessageField *BMessage::FieldNamed(const char *name) const {
  for (const auto &field : fFields)
    if (field->Name() == name) return field.get();
  return NULL;
}

// The checks run in a fixed order, so a missing name is reported before a wrong type. The output
// is written only on success, and callers must not use it after any other result.
status_t BMessage::LookUp(const char *name, type_code type, const MessageField **field) const {
  if (name == NULL) return B_BAD_VALUE;
  const MessageField *found = FieldNamed(name);
  if (found == NULL) return B_NAME_NOT_FOUND;
  if (!TypeMatches(type, found->Type())) return B_BAD_TYPE;
  *field = found;
  return B_OK;
}

// ---- raw data

status_t BMessage::AddData(const char *name, type_code type, const void *data, ssize_t numBytes) {
  status_t status = CheckData(name, type, data, numBytes);
  if (status != B_OK) return status;
  MessageField *field = FieldNamed(name);
  if (field != NULL && field->Type() != type) return B_BAD_TYPE;
  const bool newField = field == NULL;
  try {
    if (newField) {
      fFields.push_back(std::make_unique<MessageField>(name, type));
      field = fFields.back().get();
    }
    field->AddBytes(data, (size_t)numBytes);
  } catch (const std::exception &) {  // out of memory, or more than a value can hold
    if (newField && !fFields.empty() && fFields.back().get() == field) fFields.pop_back();
    return B_NO_MEMORY;
  }
  return B_OK;
}

status_t BMessage::FindData(const char *name, type_code type, const void **data,
                            ssize_t *numBytes) const {
  return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindData(const char *name, type_code type, int32 index, const void **data,
                            ssize_t *numBytes) const {
  if (data == NULL || numBytes == NULL) return B_BAD_VALUE;
  const MessageField *field = NULL;
  status_t status = LookUp(name, type, &field);
  if (status != B_OK) return status;
  // LookUp lets a nested message field through when the caller asks for B_ANY_TYPE or for
  // B_MESSAGE_TYPE itself, so it has to be turned away here before its values are read as bytes.
  if (field->Type() == B_MESSAGE_TYPE) return B_BAD_TYPE;  // read with FindMessage
  if (!field->HasIndex(index)) return B_BAD_INDEX;
  const std::string &bytes = field->BytesAt(index);
  *data = bytes.data();
  *numBytes = (ssize_t)bytes.size();
  return B_OK;
}

status_t BMessage::ReplaceData(const char *name, type_code type, const void *data,
                               ssize_t numBytes) {
  return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char *name, type_code type, int32 index, const void *data,
                               ssize_t numBytes) {
  // B_ANY_TYPE is refused here too, so unlike a lookup, a replacement has to name the field's
  // exact type.
  status_t status = CheckData(name, type, data, numBytes);
  if (status != B_OK) return status;
  MessageField *field = FieldNamed(name);
  if (field == NULL) return B_NAME_NOT_FOUND;
  if (field->Type() != type) return B_BAD_TYPE;
  if (!field->HasIndex(index)) return B_BAD_INDEX;
  try {
    field->ReplaceBytes(index, data, (size_t)numBytes);  // the old value stays if this throws
  } catch (const std::exception &) {
    return B_NO_MEMORY;
  }
  return B_OK;
}

bool BMessage::HasData(const char *name, type_code type, int32 index) const {
  const MessageField *field = NULL;
  // The index test runs only after a successful lookup; otherwise field is still NULL.
  return LookUp(name, type, &field) == B_OK && field->HasIndex(index);
}

// ---- typed values

template <typename T>
status_t BMessage::AddValue(const char *name, type_code type, const T &value) {
  // sizeof(T) must equal the size CheckData expects for the type code. A pair that didn't match,
  // such as an int16 with B_INT32_TYPE, would be refused with B_BAD_VALUE (2 != 4).
  return AddData(name, type, &value, sizeof(T));
}

template <typename T>
status_t BMessage::FindValue(const char *name, type_code type, int32 index, T *value) const {
  if (value == NULL) return B_BAD_VALUE;
  const void *data = NULL;
  ssize_t numBytes = 0;
  status_t status = FindData(name, type, index, &data, &numBytes);
  if (status != B_OK) return status;
  // Copied rather than read through a cast pointer, because the stored bytes need not be aligned
  // for T. On every failure above, *value has not been touched.
  memcpy(value, data, sizeof(T));  // size checked when the value was stored
  return B_OK;
}

template <typename T>
status_t BMessage::ReplaceValue(const char *name, type_code type, int32 index, const T &value) {
  return ReplaceData(name, type, index, &value, sizeof(T));
}

// Generates six methods for one type: Add, Find and Replace with and without an index, and Has.
// The forms without an index pass 0. A new type also needs its declarations in the header, and its
// code in FixedSizeOf if its size is to be checked.
#define PLATFORM_MESSAGE_TYPED_ACCESS(Suffix, CType, TypeCode)                         \
  status_t BMessage::Add##Suffix(const char *name, CType value) {                      \
    return AddValue(name, TypeCode, value);                                            \
  }                                                                                    \
  status_t BMessage::Find##Suffix(const char *name, CType *value) const {              \
    return FindValue(name, TypeCode, 0, value);                                        \
  }                                                                                    \
  status_t BMessage::Find##Suffix(const char *name, int32 index, CType *value) const { \
    return FindValue(name, TypeCode, index, value);                                    \
  }                                                                                    \
  status_t BMessage::Replace##Suffix(const char *name, CType value) {                  \
    return ReplaceValue(name, TypeCode, 0, value);                                     \
  }                                                                                    \
  status_t BMessage::Replace##Suffix(const char *name, int32 index, CType value) {     \
    return ReplaceValue(name, TypeCode, index, value);                                 \
  }                                                                                    \
  bool BMessage::Has##Suffix(const char *name, int32 index) const {                    \
    return HasData(name, TypeCode, index);                                             \
  }

PLATFORM_MESSAGE_TYPED_ACCESS(Int8, int8, B_INT8_TYPE)
PLATFORM_MESSAGE_TYPED_ACCESS(Int16, int16, B_INT16_TYPE)
PLATFORM_MESSAGE_TYPED_ACCESS(Int32, int32, B_INT32_TYPE)
PLATFORM_MESSAGE_TYPED_ACCESS(Int64, int64, B_INT64_TYPE)
PLATFORM_MESSAGE_TYPED_ACCESS(Float, float, B_FLOAT_TYPE)
PLATFORM_MESSAGE_TYPED_ACCESS(Double, double, B_DOUBLE_TYPE)
PLATFORM_MESSAGE_TYPED_ACCESS(Point, BPoint, B_POINT_TYPE)
PLATFORM_MESSAGE_TYPED_ACCESS(Rect, BRect, B_RECT_TYPE)

#undef PLATFORM_MESSAGE_TYPED_ACCESS

// Booleans are stored as one byte 0 or 1, whatever raw byte AddData was given.
status_t BMessage::AddBool(const char *name, bool value) {
  return AddValue(name, B_BOOL_TYPE, value);
}
status_t BMessage::FindBool(const char *name, bool *value) const {
  return FindBool(name, 0, value);
}
status_t BMessage::FindBool(const char *name, int32 index, bool *value) const {
  // Read as an integer first, because AddData may have stored a byte such as 2, and copying that
  // straight into a bool would be undefined. Here 2 is reported as true.
  uint8 byte = 0;
  if (value == NULL) return B_BAD_VALUE;
  status_t status = FindValue(name, B_BOOL_TYPE, index, &byte);
  if (status == B_OK) *value = byte != 0;
  return status;
}
status_t BMessage::ReplaceBool(const char *name, bool value) {
  return ReplaceValue(name, B_BOOL_TYPE, 0, value);
}
status_t BMessage::ReplaceBool(const char *name, int32 index, bool value) {
  return ReplaceValue(name, B_BOOL_TYPE, index, value);
}
bool BMessage::HasBool(const char *name, int32 index) const {
  return HasData(name, B_BOOL_TYPE, index);
}

// Pointers are stored by value; the message never follows them.
status_t BMessage::AddPointer(const char *name, const void *value) {
  // T is the pointer type itself, so the address held in value is stored, not what it points to.
  // Whoever reads it must make sure the object still exists.
  return AddValue(name, B_POINTER_TYPE, value);
}
status_t BMessage::FindPointer(const char *name, void **value) const {
  return FindValue(name, B_POINTER_TYPE, 0, value);
}
status_t BMessage::FindPointer(const char *name, int32 index, void **value) const {
  return FindValue(name, B_POINTER_TYPE, index, value);
}
status_t BMessage::ReplacePointer(const char *name, const void *value) {
  return ReplaceValue(name, B_POINTER_TYPE, 0, value);
}
status_t BMessage::ReplacePointer(const char *name, int32 index, const void *value) {
  return ReplaceValue(name, B_POINTER_TYPE, index, value);
}
bool BMessage::HasPointer(const char *name, int32 index) const {
  return HasData(name, B_POINTER_TYPE, index);
}

// ---- strings: stored with their terminating zero

status_t BMessage::AddString(const char *name, const char *value) {
  if (value == NULL) return B_BAD_VALUE;
  // The extra byte is the terminator, so "abc" is stored as 4 bytes and an empty text as 1.
  return AddData(name, B_STRING_TYPE, value, (ssize_t)strlen(value) + 1);
}
status_t BMessage::AddString(const char *name, const std::string &value) {
  // Going through c_str() cuts the text at its first zero byte: a std::string holding "ab", a zero
  // and "cd" is stored as "ab" plus its terminator, 3 bytes.
  return AddString(name, value.c_str());
}
status_t BMessage::FindString(const char *name, const char **value) const {
  return FindString(name, 0, value);
}
status_t BMessage::FindString(const char *name, int32 index, const char **value) const {
  if (value == NULL) return B_BAD_VALUE;
  const void *data = NULL;
  ssize_t numBytes = 0;
  status_t status = FindData(name, B_STRING_TYPE, index, &data, &numBytes);
  // The bytes are always followed by a zero, even when AddData stored a
  // text without its terminator.
  if (status == B_OK) *value = static_cast<const char *>(data);
  return status;
}
status_t BMessage::FindString(const char *name, std::string *value) const {
  return FindString(name, 0, value);
}
status_t BMessage::FindString(const char *name, int32 index, std::string *value) const {
  if (value == NULL) return B_BAD_VALUE;
  const char *text = NULL;
  status_t status = FindString(name, index, &text);
  // Copies the text, so unlike the pointer form the result stays usable after the message changes
  // or is destroyed. It stops at the first zero byte.
  if (status == B_OK) *value = text;
  return status;
}
status_t BMessage::ReplaceString(const char *name, const char *value) {
  return ReplaceString(name, 0, value);
}
status_t BMessage::ReplaceString(const char *name, int32 index, const char *value) {
  if (value == NULL) return B_BAD_VALUE;
  // The new text may be longer or shorter than the old one, since strings have no fixed size.
  return ReplaceData(name, B_STRING_TYPE, index, value, (ssize_t)strlen(value) + 1);
}
bool BMessage::HasString(const char *name, int32 index) const {
  return HasData(name, B_STRING_TYPE, index);
}

// ---- nested messages

status_t BMessage::AddMessage(const char *name, const BMessage *value) {
  if (name == NULL || value == NULL) return B_BAD_VALUE;
  if (value == this) {
    // Stored as it is now, without the field about to be made for it.
    const BMessage before(*this);
    return AddMessage(name, &before);
  }
  MessageField *field = FieldNamed(name);
  if (field == NULL) {
    fFields.push_back(std::make_unique<MessageField>(name, B_MESSAGE_TYPE));
    field = fFields.back().get();
  } else if (field->Type() != B_MESSAGE_TYPE) {
    return B_BAD_TYPE;
  }
  field->AddMessage(*value);
  return B_OK;
}
status_t BMessage::FindMessage(const char *name, BMessage *value) const {
  return FindMessage(name, 0, value);
}
status_t BMessage::FindMessage(const char *name, int32 index, BMessage *value) const {
  if (value == NULL) return B_BAD_VALUE;
  const MessageField *field = NULL;
  status_t status = LookUp(name, B_MESSAGE_TYPE, &field);
  if (status != B_OK) return status;
  if (!field->HasIndex(index)) return B_BAD_INDEX;
  *value = field->MessageAt(index);
  return B_OK;
}
status_t BMessage::ReplaceMessage(const char *name, const BMessage *value) {
  return ReplaceMessage(name, 0, value);
}
status_t BMessage::ReplaceMessage(const char *name, int32 index, const BMessage *value) {
  if (name == NULL || value == NULL) return B_BAD_VALUE;
  MessageField *field = FieldNamed(name);
  if (field == NULL) return B_NAME_NOT_FOUND;
  if (field->Type() != B_MESSAGE_TYPE) return B_BAD_TYPE;
  if (!field->HasIndex(index)) return B_BAD_INDEX;
  field->ReplaceMessage(index, *value);
  return B_OK;
}
bool BMessage::HasMessage(const char *name, int32 index) const {
  return HasData(name, B_MESSAGE_TYPE, index);
}

// ---- removal and inspection

status_t BMessage::RemoveName(const char *name) {
  if (name == NULL) return B_BAD_VALUE;
  for (auto it = fFields.begin(); it != fFields.end(); ++it) {
    if ((*it)->Name() == name) {
      fFields.erase(it);
      return B_OK;
    }
  }
  return B_NAME_NOT_FOUND;
}

status_t BMessage::RemoveData(const char *name, int32 index) {
  if (name == NULL) return B_BAD_VALUE;
  MessageField *field = FieldNamed(name);
  if (field == NULL) return B_NAME_NOT_FOUND;
  if (!field->HasIndex(index)) return B_BAD_INDEX;
  field->RemoveAt(index);
  // Dropping the emptied field keeps IsEmpty and CountNames from counting a name without values,
  // and frees the name for reuse with another type.
  if (field->Count() == 0) return RemoveName(name);
  return B_OK;
}

status_t BMessage::MakeEmpty() {
  fFields.clear();
  return B_OK;
}

bool BMessage::IsEmpty() const {
  return fFields.empty();
}

int32 BMessage::CountNames(type_code type) const {
  int32 count = 0;
  for (const auto &field : fFields)
    if (TypeMatches(type, field->Type())) ++count;
  return count;
}

status_t BMessage::GetInfo(const char *name, type_code *typeFound, int32 *countFound) const {
  const MessageField *field = NULL;
  status_t status = LookUp(name, B_ANY_TYPE, &field);
  if (status != B_OK) return status;
  if (typeFound != NULL) *typeFound = field->Type();
  if (countFound != NULL) *countFound = field->Count();
  return B_OK;
}

status_t BMessage::GetInfo(type_code type, int32 index, const char **nameFound,
                           type_code *typeFound, int32 *countFound) const {
  if (nameFound == NULL) return B_BAD_VALUE;
  if (index < 0) return B_BAD_INDEX;
  for (const auto &field : fFields) {
    if (!TypeMatches(type, field->Type()) || index-- > 0) continue;
    *nameFound = field->Name().c_str();
    if (typeFound != NULL) *typeFound = field->Type();
    if (countFound != NULL) *countFound = field->Count();
    return B_OK;
  }
  return B_BAD_INDEX;
}

// ---- debugging output

namespace {

// The fixed-size cases rely on the length check made when the value was stored, and copy into a
// local because the bytes may not be aligned for the type.
void PrintValue(type_code type, const std::string &bytes) {
  const char *data = bytes.data();
  switch (type) {
    case B_INT32_TYPE: {
      int32 v;
      memcpy(&v, data, sizeof v);
      printf("int32(%" PRId32 ")", v);
      break;
    }
    case B_INT64_TYPE: {
      int64 v;
      memcpy(&v, data, sizeof v);
      printf("int64(%" PRId64 ")", v);
      break;
    }
    case B_FLOAT_TYPE: {
      float v;
      memcpy(&v, data, sizeof v);
      printf("float(%g)", v);
      break;
    }
    case B_DOUBLE_TYPE: {
      double v;
      memcpy(&v, data, sizeof v);
      printf("double(%g)", v);
      break;
    }
    case B_BOOL_TYPE:
      printf("bool(%s)", data[0] != 0 ? "true" : "false");
      break;
    case B_STRING_TYPE:
      // Prints up to the first zero byte, relying on the zero that follows the stored bytes.
      printf("string(\"%s\")", data);
      break;
    case B_POINTER_TYPE: {
      void *v;
      memcpy(&v, data, sizeof v);
      printf("pointer(%p)", v);
      break;
    }
    case B_POINT_TYPE: {
      BPoint v;
      memcpy(&v, data, sizeof v);
      printf("BPoint(%.2f, %.2f)", v.x, v.y);
      break;
    }
    case B_RECT_TYPE: {
      BRect v;
      memcpy(&v, data, sizeof v);
      printf("BRect(%.2f, %.2f, %.2f, %.2f)", v.left, v.top, v.right, v.bottom);
      break;
    }
    default:
      // Types without a case of their own, such as the 8- and 16-bit integers, show only their
      // type code and length.
      printf("'%s', %zu bytes", FourChars(type).c_str(), bytes.size());
  }
}

}  // namespace

void BMessage::PrintToStream() const {
  PrintIndented(0);
}

void BMessage::PrintIndented(int depth) const {
  printf("BMessage('%s') {\n", FourChars(what).c_str());
  for (const auto &field : fFields) {
    for (int32 i = 0; i < field->Count(); ++i) {
      printf("%*s%s[%" PRId32 "] = ", (depth + 1) * 4, "", field->Name().c_str(), i);
      if (field->Type() == B_MESSAGE_TYPE) {
        field->MessageAt(i).PrintIndented(depth + 1);
      } else {
        PrintValue(field->Type(), field->BytesAt(i));
        printf("\n");
      }
    }
  }
  printf("%*s}\n", depth * 4, "");
}
