// Splits a resource definition into words, 'type' codes and "strings".
#ifndef PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H
#define PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H

#include <cstddef>
#include <string>
#include <string_view>

namespace resources {

// Where something starts in a definition: its line and its column, both
// counted from 1; the column counts bytes from the line's start.
struct TextPosition {
  size_t line = 1;
  size_t column = 1;
};

struct Token {
  enum class Kind { kWord, kTypeCode, kString, kEnd };
  Kind kind = Kind::kEnd;
  std::string_view word;  // a word's or a code's characters, inside the definition's text
  std::string bytes;      // a string's bytes, its escapes undone
  TextPosition at;        // where the token starts (for kEnd, where the text ends)
};

// What is wrong in a definition, and where.
struct DefinitionProblem {
  TextPosition at;
  std::string reason;
};

// The value of a hexadecimal digit, or -1 for any other character.
int HexDigitValue(char c);

// Reads a definition's tokens one at a time, so that they never all exist
// at once, and words are not copied: a definition costs little more memory
// than its own text and its largest string.
//
// Words are runs of characters other than white space, quotes and '#';
// '#' starts a comment to the end of the line. Strings take the escapes
// \\ \" \n \t \0 and \xHH. Lines end in LF, CR or CR LF alike, and a
// UTF-8 byte-order mark at the start is skipped (columns count from after
// it).
class Tokenizer {
 public:
  explicit Tokenizer(const std::string &text);  // `text` outlives the tokenizer and its tokens

  // Reads the next token into *token; after the last one, kEnd ever after.
  // On a malformed string or code returns false with *problem set; the
  // tokenizer is not used again then.
  bool Next(Token *token, DefinitionProblem *problem);

 private:
  TextPosition PositionOf(size_t at) const;  // `at` on the current line
  void CountLineEnd(size_t at);
  bool SkipSpaceAndComments();  // false at the end of the text
  bool Fail(TextPosition at, const std::string &reason);
  bool ReadWord();
  bool ReadTypeCode();
  bool ReadString();
  bool ReadEscape(char *c);

  const std::string &fText;
  size_t fAt = 0;
  size_t fLine = 1;
  size_t fLineStart = 0;                  // the offset of the current line's first byte
  Token *fOut = nullptr;                  // the token being read, during Next()
  DefinitionProblem *fProblem = nullptr;  // where Next() reports its failure
};

}  // namespace resources

#endif  // PLATFORM_RESOURCES_DEFINITIONTOKENIZER_H
