/*
 * Turns definition text into tokens on demand, moving one position, at_, forward through a string
 * it does not copy. Next() skips white space and comments, then picks a reader by the first
 * character; each reader fills *out_ and leaves at_ just past its token. line_ advances with at_
 * so that tokens and errors can name their line.
 */
#include "platform/resources/DefinitionTokenizer.h"

#include <cctype>
#include <utility>

namespace resources {

namespace {

constexpr char kByteOrderMark[] = "\xef\xbb\xbf";  // UTF-8's, ignored at the start

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Tokenizer::Tokenizer(const std::string &text) : text_(text) {
  // A text shorter than the mark compares unequal, so no length check is needed. The - 1 leaves
  // out the array's terminating zero.
  if (text_.compare(0, sizeof kByteOrderMark - 1, kByteOrderMark) == 0) {
    at_ = sizeof kByteOrderMark - 1;
  }
}

bool Tokenizer::Next(Token *token, std::string *error) {
  out_ = token;
  error_ = error;
  if (!SkipSpaceAndComments()) {
    *out_ = Token{Token::Kind::kEnd, "", line_};
    return true;
  }
  const char c = text_[at_];
  return c == '"' ? ReadString() : c == '\'' ? ReadTypeCode() : ReadWord();
}

// Counts a line when the byte at `at` ends one: LF, CR, or the CR of a
// CR LF pair (whose LF then counts nothing).
void Tokenizer::CountLineEnd(size_t at) {
  const char c = text_[at];
  if (c == '\n' ? at == 0 || text_[at - 1] != '\r' : c == '\r') ++line_;
}

bool Tokenizer::SkipSpaceAndComments() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    CountLineEnd(at_);
    // Stops before the line end, so that the next round of the outer loop counts it.
    if (c == '#') {
      while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++at_;
    } else {
      return true;
    }
  }
  return false;
}

bool Tokenizer::Fail(const std::string &reason) {
  *error_ = "line " + std::to_string(line_) + ": " + reason;
  return false;
}

// Next() calls this only on a character that can be part of a word, so the word is never empty and
// at_ moves on. A quote or '#' ends a word without a space: a"b" is two tokens.
bool Tokenizer::ReadWord() {
  const size_t start = at_;
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '#') break;
    ++at_;
  }
  *out_ = Token{Token::Kind::kWord, text_.substr(start, at_ - start), line_};
  return true;
}

bool Tokenizer::ReadTypeCode() {
  const size_t close = text_.find('\'', at_ + 1);
  // For 'LONG' at position 0 the closing quote is at 5, and 5 - 0 - 1 is 4.
  if (close == std::string::npos || close - at_ - 1 != 4) {
    return Fail("a type code is four characters between single quotes");
  }
  *out_ = Token{Token::Kind::kTypeCode, text_.substr(at_ + 1, 4), line_};
  at_ = close + 1;
  return true;
}

bool Tokenizer::ReadString() {
  const int startLine = line_;
  std::string bytes;
  ++at_;
  while (at_ < text_.size() && text_[at_] != '"') {
    CountLineEnd(at_);
    // Steps past the backslash before ReadEscape() runs, which consumes the rest of the escape. An
    // escaped quote therefore never reaches the loop's test for the closing one.
    char c = text_[at_++];
    if (c == '\\') {
      if (!ReadEscape(&c)) return false;
    }
    bytes.push_back(c);
  }
  if (at_ >= text_.size()) {
    // Reports the line where the string opened, as line_ has by now run on to the end of the text.
    line_ = startLine;
    return Fail("string without its closing quote");
  }
  ++at_;
  *out_ = Token{Token::Kind::kString, std::move(bytes), startLine};
  return true;
}

bool Tokenizer::ReadEscape(char *c) {
  if (at_ >= text_.size()) return Fail("string ends in a backslash");
  const char kind = text_[at_++];
  switch (kind) {
    case '\\':
    case '"':
      *c = kind;
      return true;
    case 'n':
      *c = '\n';
      return true;
    case 't':
      *c = '\t';
      return true;
    case '0':
      *c = '\0';
      return true;
    case 'x': {
      // A missing digit counts as a bad one. For \x41 the digits give 4 * 16 + 1 = 65, an 'A'.
      const int high = at_ < text_.size() ? HexValue(text_[at_]) : -1;
      const int low = at_ + 1 < text_.size() ? HexValue(text_[at_ + 1]) : -1;
      if (high < 0 || low < 0) return Fail("\\x takes two hex digits");
      at_ += 2;
      *c = static_cast<char>(high * 16 + low);
      return true;
    }
    default:
      return Fail(std::string("unknown escape \\") + kind);
  }
}

}  // namespace resources
