// What the resource tools may print of text that came from outside, checked
// independently of their own escaping: valid UTF-8 without control
// characters (FieldTextCheck.h's table), and none of the characters that
// reorder a line or hide in it (the bidirectional controls, the line and
// paragraph separators, the byte-order mark), found by their encodings.
#ifndef TESTS_FUZZ_PRINTED_TEXT_CHECK_H
#define TESTS_FUZZ_PRINTED_TEXT_CHECK_H

#include <string>

#include "tests/fuzz/FieldTextCheck.h"

namespace printed_text {

inline bool IsSafeToPrint(const std::string &Line) {
  static const char *const Hidden[] = {
      "\xd8\x9c",     "\xe2\x80\x8e", "\xe2\x80\x8f", "\xe2\x80\xa8", "\xe2\x80\xa9",
      "\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad", "\xe2\x80\xae",
      "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9", "\xef\xbb\xbf"};
  if (!field_text::IsFieldText(Line)) return false;
  for (const char *Encoding : Hidden) {
    if (Line.find(Encoding) != std::string::npos) return false;
  }
  return true;
}

}  // namespace printed_text

#endif  // TESTS_FUZZ_PRINTED_TEXT_CHECK_H
