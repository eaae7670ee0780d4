// PairsText: the text of one pair, as a line of a pairs file (PairsFile.h)
// or of a list pasted into the key field: the key's text, one tab, the
// value's text.
//
//  - B_INT32_TYPE, B_INT64_TYPE: decimal digits with an optional leading
//    '-' ("-2147483648"); no '+', no spaces.
//  - B_FLOAT_TYPE, B_DOUBLE_TYPE: the shortest decimal text that reads back
//    as exactly the same number ("0.1", "1e+100", "5e-324", "-0"), "inf",
//    "-inf", and "nan" or "-nan"; a NaN with other than the usual quiet
//    payload carries its payload bits in hexadecimal: "nan(0x1)".
//  - B_STRING_TYPE: the characters themselves, UTF-8, with the backslash
//    written "\\", tab "\t", line feed "\n", carriage return "\r", and
//    every other control byte, and every byte that is not part of valid
//    UTF-8, written "\xHH" (two hexadecimal digits).
// Reading accepts exactly what writing gives, and also upper-case hex
// digits and leading zeros; a whole field must be one thing.
#ifndef APPLICATION_PAIRS_TEXT_H
#define APPLICATION_PAIRS_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

#include "library/AVLDupTree.h"

namespace pairs_text {

// Why a text did not read: where in the text (a byte offset from the
// start of the text handed in) and what was wrong.
struct Fault {
  size_t offset = 0;
  std::string message;
};

// Appends the text of the thing. False for an unsupported type.
bool AppendThingText(AVLDupThingConstPointer ThingPntr, type_code Type, std::string *OutPntr);

// Reads one field into *ThingPntr, which must hold nothing (a string made
// here is owned by the caller, released with AVLDupFreeThingArray). False,
// with *ThingPntr empty and *FaultPntr filled, when the text is not one
// thing of the type.
bool ReadThingText(std::string_view Text, type_code Type, AVLDupThingPointer ThingPntr,
                   Fault *FaultPntr);

// Appends "key<TAB>value" and a line feed.
bool AppendPairLine(AVLDupThingConstPointer KeyPntr, AVLDupThingConstPointer ValuePntr,
                    type_code KeyType, type_code ValueType, std::string *OutPntr);

// Reads a line (without its line feed) into two empty things; on failure
// both stay empty and the fault's offset is within the line.
bool ReadPairLine(std::string_view Line, type_code KeyType, type_code ValueType,
                  AVLDupThingPointer KeyPntr, AVLDupThingPointer ValuePntr, Fault *FaultPntr);

// The 1-based column, in characters (UTF-8 sequences), of a byte offset
// within a line.
int ColumnOf(std::string_view Line, size_t Offset);

// The length of the well-formed UTF-8 sequence at the start of Text (1 to
// 4 bytes), or 0 when it does not start with one. NUL is not text: 0.
size_t Utf8SequenceLength(std::string_view Text);

}  // namespace pairs_text

#endif  // APPLICATION_PAIRS_TEXT_H
