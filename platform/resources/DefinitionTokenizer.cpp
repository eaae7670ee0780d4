/*
 * Turns definition text into tokens in one forward pass. Next() skips blanks and comments, then
 * picks a reader by the first character, and each reader that succeeds leaves fAt just behind what
 * it consumed. Line ends are counted wherever they are passed, in blanks, codes and strings, so
 * that the positions of later tokens stay right. A failure goes through Fail(), which fills the
 * caller's problem, and its false is handed up unchanged.
 */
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

Tokenizer::Tokenizer(const std::string &text) : fText(text) {
  if (std::string_view(fText).substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    // Moving the line start as well gives the first character behind the mark column 1.
    fAt = fLineStart = kByteOrderMark.size();
  }
}

bool Tokenizer::Next(Token *token, DefinitionProblem *problem) {
  fOut = token;
  fProblem = problem;
  if (!SkipSpaceAndComments()) {
    *fOut = Token{Token::Kind::kEnd, {}, {}, PositionOf(fAt)};
    return true;
  }
  const char c = fText[fAt];
  return c == '"' ? ReadString() : c == '\'' ? ReadTypeCode() : ReadWord();
}

TextPosition Tokenizer::PositionOf(size_t at) const {
  return TextPosition{fLine, at - fLineStart + 1};
}

// Counts a line when the byte at `at` ends one: LF, CR, or the CR of a
// CR LF pair (whose LF then counts nothing, but starts the next line).
void Tokenizer::CountLineEnd(size_t at) {
  const char c = fText[at];
  if (c != '\n' && c != '\r') return;
  // For a CR LF at offsets 4 and 5, the CR raises the line and sets its start to 5; the LF then
  // only moves the start to 6.
  if (c == '\r' || at == 0 || fText[at - 1] != '\r') ++fLine;
  fLineStart = at + 1;
}

bool Tokenizer::SkipSpaceAndComments() {
  while (fAt < fText.size()) {
    const char c = fText[fAt];
    // Stops at the line end instead of consuming it, so that the branch below counts it.
    if (c == '#') {
      while (fAt < fText.size() && fText[fAt] != '\n' && fText[fAt] != '\r') ++fAt;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      CountLineEnd(fAt);
      ++fAt;
    } else {
      return true;
    }
  }
  return false;
}

bool Tokenizer::Fail(TextPosition at, const std::string &reason) {
  *fProblem = DefinitionProblem{at, reason};
  return false;
}

bool Tokenizer::ReadWord() {
  const size_t start = fAt;
  while (fAt < fText.size()) {
    const char c = fText[fAt];
    // Next() comes here only on a character that is none of these, so a word has at least one byte
    // and the scan moves forward.
    if (std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '#') break;
    ++fAt;
  }
  *fOut = Token{Token::Kind::kWord,
                std::string_view(fText).substr(start, fAt - start),
                {},
                PositionOf(start)};
  return true;
}

bool Tokenizer::ReadTypeCode() {
  const size_t close = fText.find('\'', fAt + 1);
  // The nearest quote closes the code, so a quote cannot be one of the four characters.
  if (close == std::string::npos || close - fAt - 1 != 4) {
    return Fail(PositionOf(fAt), "a type code is four characters between single quotes");
  }
  *fOut = Token{
      Token::Kind::kTypeCode, std::string_view(fText).substr(fAt + 1, 4), {}, PositionOf(fAt)};
  // The code's characters may be line ends (which no code allows), but the
  // lines after it are counted all the same.
  for (size_t at = fAt + 1; at < close; ++at) CountLineEnd(at);
  fAt = close + 1;
  return true;
}

bool Tokenizer::ReadString() {
  // Taken before the loop, as a string may span lines and CountLineEnd() would then move the line
  // start past the opening quote.
  const TextPosition start = PositionOf(fAt);
  std::string bytes;
  ++fAt;
  while (fAt < fText.size() && fText[fAt] != '"') {
    CountLineEnd(fAt);
    char c = fText[fAt++];
    if (c == '\\') {
      if (!ReadEscape(&c)) return false;
    }
    bytes.push_back(c);
  }
  if (fAt >= fText.size()) return Fail(start, "string without its closing quote");
  ++fAt;
  *fOut = Token{Token::Kind::kString, {}, std::move(bytes), start};
  return true;
}

// Reads the escape whose backslash is just behind fAt.
bool Tokenizer::ReadEscape(char *c) {
  const TextPosition backslash = PositionOf(fAt - 1);
  if (fAt >= fText.size()) return Fail(backslash, "string ends in a backslash");
  const char kind = fText[fAt++];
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
      // A digit beyond the end of the text counts as -1, so a cut-off \x fails without reading
      // past the end. \x4a gives 4 * 16 + 10 = 74.
      const int high = fAt < fText.size() ? HexDigitValue(fText[fAt]) : -1;
      const int low = fAt + 1 < fText.size() ? HexDigitValue(fText[fAt + 1]) : -1;
      if (high < 0 || low < 0) return Fail(backslash, "\\x takes two hex digits");
      fAt += 2;
      *c = static_cast<char>(high * 16 + low);
      return true;
    }
    default:
      return Fail(backslash, std::string("unknown escape \\") + kind);
  }
}

}  // namespace resources
