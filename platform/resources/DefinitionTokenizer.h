// Splits a resource definition into words, 'type' codes and "strings".
#ifndef PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H
#define PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H

#include <cstddef>
#include <string>

namespace resources {

struct Token {
  enum class Kind { kWord, kTypeCode, kString, kEnd };
  Kind kind = Kind::kEnd;
  std::string text;  // the word, the code's characters or the string's bytes
  int line = 0;
};

// Reads a definition's tokens one at a time, so that they never all exist
// at once: a definition costs little more memory than its own text.
//
// Words are runs of characters other than white space, quotes and '#';
// '#' starts a comment to the end of the line. Strings take the escapes
// \\ \" \n \t \0 and \xHH. Lines end in LF, CR or CR LF alike, and a
// UTF-8 byte-order mark at the start is skipped.
class Tokenizer {
 public:
  explicit Tokenizer(const std::string &text);  // `text` outlives the tokenizer

  // Reads the next token into *token; after the last one, kEnd ever after.
  // On a malformed string or code returns false with "line N: reason" in
  // *error; the tokenizer is not used again then.
  bool Next(Token *token, std::string *error);

 private:
  void CountLineEnd(size_t at);
  bool SkipSpaceAndComments();  // false at the end of the text
  bool Fail(const std::string &reason);
  bool ReadWord();
  bool ReadTypeCode();
  bool ReadString();
  bool ReadEscape(char *c);

  const std::string &text_;
  size_t at_ = 0;
  int line_ = 1;
  Token *out_ = nullptr;          // the token being read, during Next()
  std::string *error_ = nullptr;  // where Next() reports its failure
};

}  // namespace resources

#endif  // PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H
