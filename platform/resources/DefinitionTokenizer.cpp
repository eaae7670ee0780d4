#include "platform/resources/DefinitionTokenizer.h"

#include <cctype>
#include <utility>

namespace resources {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";  // UTF-8's, ignored at the start

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Tokenizer::Tokenizer(const std::string &text) : text_(text) {
  if (std::string_view(text_).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    at_ = lineStart_ = kByteOrderMark.size();
  }
}

bool Tokenizer::Next(Token *token, DefinitionProblem *problem) {
  out_ = token;
  problem_ = problem;
  if (!SkipSpaceAndComments()) {
    *out_ = Token{Token::Kind::kEnd, {}, {}, PositionOf(at_)};
    return true;
  }
  const char c = text_[at_];
  return c == '"' ? ReadString() : c == '\'' ? ReadTypeCode() : ReadWord();
}

TextPosition Tokenizer::PositionOf(size_t at) const {
  return TextPosition{line_, at - lineStart_ + 1};
}

// Counts a line when the byte at `at` ends one: LF, CR, or the CR of a
// CR LF pair (whose LF then counts nothing, but starts the next line).
void Tokenizer::CountLineEnd(size_t at) {
  const char c = text_[at];
  if (c != '\n' && c != '\r') return;
  if (c == '\r' || at == 0 || text_[at - 1] != '\r') ++line_;
  lineStart_ = at + 1;
}

bool Tokenizer::SkipSpaceAndComments() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c == '#') {
      while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      CountLineEnd(at_);
      ++at_;
    } else {
      return true;
    }
  }
  return false;
}

bool Tokenizer::Fail(TextPosition at, const std::string &reason) {
  *problem_ = DefinitionProblem{at, reason};
  return false;
}

bool Tokenizer::ReadWord() {
  const size_t start = at_;
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '#') break;
    ++at_;
  }
  *out_ = Token{Token::Kind::kWord,
                std::string_view(text_).substr(start, at_ - start),
                {},
                PositionOf(start)};
  return true;
}

bool Tokenizer::ReadTypeCode() {
  const size_t close = text_.find('\'', at_ + 1);
  if (close == std::string::npos || close - at_ - 1 != 4) {
    return Fail(PositionOf(at_), "a type code is four characters between single quotes");
  }
  *out_ = Token{
      Token::Kind::kTypeCode, std::string_view(text_).substr(at_ + 1, 4), {}, PositionOf(at_)};
  // The code's characters may be line ends (which no code allows), but the
  // lines after it are counted all the same.
  for (size_t at = at_ + 1; at < close; ++at) CountLineEnd(at);
  at_ = close + 1;
  return true;
}

bool Tokenizer::ReadString() {
  const TextPosition start = PositionOf(at_);
  std::string bytes;
  ++at_;
  while (at_ < text_.size() && text_[at_] != '"') {
    CountLineEnd(at_);
    char c = text_[at_++];
    if (c == '\\') {
      if (!ReadEscape(&c)) return false;
    }
    bytes.push_back(c);
  }
  if (at_ >= text_.size()) return Fail(start, "string without its closing quote");
  ++at_;
  *out_ = Token{Token::Kind::kString, {}, std::move(bytes), start};
  return true;
}

// Reads the escape whose backslash is just behind at_.
bool Tokenizer::ReadEscape(char *c) {
  const TextPosition backslash = PositionOf(at_ - 1);
  if (at_ >= text_.size()) return Fail(backslash, "string ends in a backslash");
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
      const int high = at_ < text_.size() ? HexDigitValue(text_[at_]) : -1;
      const int low = at_ + 1 < text_.size() ? HexDigitValue(text_[at_ + 1]) : -1;
      if (high < 0 || low < 0) return Fail(backslash, "\\x takes two hex digits");
      at_ += 2;
      *c = static_cast<char>(high * 16 + low);
      return true;
    }
    default:
      return Fail(backslash, std::string("unknown escape \\") + kind);
  }
}

}  // namespace resources
