// Splits a resource definition into words, 'type' codes and "strings".
#ifndef PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H
#define PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H

#include <string>
#include <vector>

namespace resources {

struct Token {
  enum class Kind { kWord, kTypeCode, kString, kEnd };
  Kind kind = Kind::kEnd;
  std::string text;  // the word, the code's characters or the string's bytes
  int line = 0;
};

// Words are runs of characters other than white space, quotes and '#';
// '#' starts a comment to the end of the line. Strings take the escapes
// \\ \" \n \t \0 and \xHH. Lines end in LF, CR or CR LF alike, and a
// UTF-8 byte-order mark at the start is skipped. The last token is always
// kEnd. On a malformed string or code returns false with "line N: reason"
// in *error.
bool Tokenize(const std::string &text, std::vector<Token> *tokens, std::string *error);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H
