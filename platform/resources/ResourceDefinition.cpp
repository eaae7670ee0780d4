/*
 * Turns definition text into resource entries with a parser that looks one token ahead. Parse()
 * calls ParseEntry() for each resource; that reads the type, id and optional name, then lets
 * ParseItem() append bytes to the entry's data until the next "resource" word, and Add() checks
 * and stores the result. The first problem goes through Fail(), which writes *fError and returns
 * false, and each caller passes that false up without reading on. File items also record their
 * paths, and fBlobBytes keeps a running upper bound on the size of the encoded form.
 */
#include "platform/resources/ResourceDefinition.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "platform/resources/ByteSource.h"
#include "platform/resources/DefinitionTokenizer.h"
#include "platform/resources/DependencyFile.h"
#include "platform/resources/PrintableText.h"
#include "platform/resources/ResourceBlob.h"

namespace resources {

namespace {

// Both sizes include at least one zero at the end: AppendFixedText() takes at most 63 and 255
// bytes of text.
constexpr size_t kVersionShortText = 64;
constexpr size_t kVersionLongText = 256;

// Writes the lowest `bytes` bytes of value, least significant first. The higher bits are dropped,
// which suits the two's complement form that ExpectInteger() gives: -2 as an int16 becomes fe ff.
void AppendLittleEndian(std::vector<uint8_t> *out, uint64_t value, int bytes) {
  for (int byte = 0; byte < bytes; ++byte)
    out->push_back(static_cast<uint8_t>(value >> (8 * byte)));
}

// kTooLarge is kept apart from kNotANumber so that ExpectInteger() can say "out of range" for a
// long number and "expected a number" for a word.
enum class NumberForm { kNumber, kTooLarge, kNotANumber };

// Reads a whole decimal or 0x-hexadecimal number, with an optional '-': every
// byte after the sign and the prefix is a digit of its base. kTooLarge:
// digits alone, but a magnitude beyond 64 bits.
NumberForm ParseNumber(std::string_view word, bool *negative, uint64_t *magnitude) {
  *negative = !word.empty() && word[0] == '-';
  if (*negative) word.remove_prefix(1);
  int base = 10;
  if (word.substr(0, 2) == "0x" || word.substr(0, 2) == "0X") {
    base = 16;
    word.remove_prefix(2);
  }
  // A lone "-" or "0x" has nothing left by now and is not a number.
  if (word.empty()) return NumberForm::kNotANumber;
  bool tooLarge = false;
  uint64_t value = 0;
  for (char c : word) {
    const int digit = HexDigitValue(c);
    // The digit lookup also accepts a to f, so the comparison with base is what refuses "12ab" as
    // a decimal number.
    if (digit < 0 || digit >= base) return NumberForm::kNotANumber;
    const auto unsignedDigit = static_cast<uint64_t>(digit);
    // Tests before multiplying, as the product would wrap. For 18446744073709551616 the value so
    // far is 1844674407370955161 and the last digit 6; (max - 6) / 10 is 1844674407370955160,
    // which is less, so the number is too large. With a last digit of 5 it just fits. The loop
    // goes on after that, because a later byte that is no digit must still give kNotANumber.
    if (value > (std::numeric_limits<uint64_t>::max() - unsignedDigit) / base) tooLarge = true;
    value = value * base + unsignedDigit;  // meaningless once too large
  }
  *magnitude = value;
  return tooLarge ? NumberForm::kTooLarge : NumberForm::kNumber;
}

// What a token holds: a word's or code's characters, a string's bytes.
std::string_view TokenText(const Token &token) {
  // For a string the view looks into the token itself, so the token must outlive it.
  return token.kind == Token::Kind::kString ? std::string_view(token.bytes) : token.word;
}

struct IntegerKind {
  int bytes;
  bool isSigned;
};

// Item words that write one integer, with its width in bytes. The transparent std::less<> lets
// find() compare other string types with the keys directly.
const std::map<std::string, IntegerKind, std::less<>> kIntegerKinds = {
    {"int8", {1, true}},   {"int16", {2, true}},   {"int32", {4, true}},   {"int64", {8, true}},
    {"uint8", {1, false}}, {"uint16", {2, false}}, {"uint32", {4, false}}, {"uint64", {8, false}},
};

// Parses one source, once. It keeps a reference to the source and pointers to the caller's
// outputs, so these must outlive it, and it only appends to the two lists;
// ParseResourceDefinition() empties them first.
class DefinitionParser {
 public:
  DefinitionParser(const DefinitionSource &source, std::vector<ResourceEntry> *entries,
                   std::vector<std::string> *filesRead, std::string *error)
      : fSource(source),
        fEntries(entries),
        fFilesRead(filesRead),
        fError(error),
        fTokenizer(source.text) {}

  bool Parse() {
    Advance();
    while (Peek().kind != Token::Kind::kEnd) {
      if (!ParseEntry()) return false;
    }
    // The loop also ends when the tokenizer fails, since that shows as a kEnd token; this check
    // tells a real end from a failure. The empty reason is never shown, because Fail() then uses
    // the tokenizer's problem. A text without tokens succeeds with no entries.
    return !fTokenFailed || Fail(fCurrent.at, "");
  }

 private:
  // The token ahead. Next() hands it over and reads the one after it; the
  // reference Peek() gives changes then.
  const Token &Peek() const { return fCurrent; }
  Token Next() {
    Token token = std::move(fCurrent);
    Advance();
    return token;
  }
  void Advance() {
    // After a failure the tokenizer is not called again, so the first problem is the one kept and
    // each further token is kEnd.
    if (fTokenFailed) return;
    if (!fTokenizer.Next(&fCurrent, &fTokenProblem)) {
      fTokenFailed = true;
      fCurrent = Token{Token::Kind::kEnd, {}, {}, fTokenProblem.at};
    }
  }
  // The kind is compared too, so a quoted "resource" is not taken for the keyword.
  bool PeekWord(std::string_view word) const {
    return Peek().kind == Token::Kind::kWord && Peek().word == word;
  }

  // A malformed string or code ahead ends the parse as a kEnd token: the
  // error is then the tokenizer's, whatever the parser expected there.
  // Errors quote at most an excerpt of a token, and are made printable.
  bool Fail(TextPosition at, const std::string &reason) {
    // The result is always false, so that a caller can report and leave with one return statement.
    const DefinitionProblem problem = fTokenFailed ? fTokenProblem : DefinitionProblem{at, reason};
    *fError = PrintableText(fSource.name + ":" + std::to_string(problem.at.line) + ":" +
                            std::to_string(problem.at.column) + ": " + problem.reason);
    return false;
  }

  bool ExpectString(std::string *text, const char *what) {
    Token token = Next();
    if (token.kind != Token::Kind::kString) return Fail(token.at, std::string("expected ") + what);
    *text = std::move(token.bytes);
    return true;
  }

  // Reads a number in [low, high] as its 64 bits (two's complement when
  // negative). "-0" is 0. Out of range, the error names the range.
  bool ExpectInteger(int64_t low, uint64_t high, uint64_t *bits, const char *what) {
    const Token token = Next();
    bool negative = false;
    uint64_t magnitude = 0;
    const NumberForm form = token.kind == Token::Kind::kWord
                                ? ParseNumber(token.word, &negative, &magnitude)
                                : NumberForm::kNotANumber;
    // A string, a type code or the end of the text lands here as well, as only words are parsed as
    // numbers.
    if (form == NumberForm::kNotANumber) {
      return Fail(token.at, std::string("expected ") + what + ", a number");
    }
    // Without this, "-0" would be refused where low is 0, as the negative branch below needs a low
    // under zero.
    if (magnitude == 0) negative = false;
    // The distance of low from zero, worked out unsigned because negating the smallest int64_t
    // would overflow. For low = -128 it is 128.
    const uint64_t lowestMagnitude = low < 0 ? ~static_cast<uint64_t>(low) + 1 : 0;
    // For an int8, -128 has magnitude 128 and fits, while -129 does not; on the positive side high
    // = 127 decides. A low above zero, such as 1 for a picture's width, is compared only when it
    // is positive, so the cast never sees a negative number.
    const bool fits =
        form == NumberForm::kNumber &&
        (negative ? low < 0 && magnitude <= lowestMagnitude
                  : magnitude <= high && (low <= 0 || magnitude >= static_cast<uint64_t>(low)));
    if (!fits) {
      return Fail(token.at, Excerpt(token.word) + " is out of range for " + what + " (" +
                                std::to_string(low) + " to " + std::to_string(high) + ")");
    }
    *bits = negative ? ~magnitude + 1 : magnitude;
    return true;
  }

  // Reads `resource 'TYPE' id ["name"] item...`. The keyword's position is kept for Add(), so that
  // a duplicate is reported where its entry starts.
  bool ParseEntry() {
    const Token keyword = Next();
    if (keyword.kind != Token::Kind::kWord || keyword.word != "resource") {
      return Fail(keyword.at, "expected 'resource', found '" + Excerpt(TokenText(keyword)) + "'");
    }
    ResourceEntry entry;
    const Token type = Next();
    if (type.kind != Token::Kind::kTypeCode ||
        !ParseTypeCode(std::string(type.word), &entry.type)) {
      return Fail(type.at, "expected a type code such as 'APPF'");
    }
    uint64_t id = 0;
    if (!ExpectInteger(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                       &id, "the resource id")) {
      return false;
    }
    // The range check makes this lossless: -5 arrives as 64 bits ending in fffffffb, and those low
    // 32 bits are -5 again.
    entry.id = static_cast<int32>(static_cast<uint32_t>(id));
    if (Peek().kind == Token::Kind::kString) {
      // Copied before Next(), which replaces the token that Peek() refers to.
      const TextPosition nameAt = Peek().at;
      entry.name = Next().bytes;
      // BResources gives names out as C strings, which a zero would cut short.
      if (entry.name.find('\0') != std::string::npos) return Fail(nameAt, "a name holds a zero");
    }

    // At least one item is required, even for a resource without bytes; an item that adds none,
    // such as a text with an empty string, will do.
    if (Peek().kind != Token::Kind::kWord || PeekWord("resource")) {
      return Fail(Peek().at, "expected the resource's contents");
    }
    // Anything but a word also ends the items. A stray string here is then refused by the next
    // ParseEntry(), which expects "resource".
    while (Peek().kind == Token::Kind::kWord && !PeekWord("resource")) {
      if (!ParseItem(&entry.data)) return false;
    }
    return Add(keyword.at, std::move(entry));
  }

  // Keeps type and id unique, and type and name too when there is a name; unnamed resources of one
  // type may repeat. These are the rules DecodeResources() holds a blob to.
  bool Add(TextPosition at, ResourceEntry entry) {
    if (!fIds.insert({entry.type, entry.id}).second) {
      return Fail(at,
                  "a second resource " + TypeCodeText(entry.type) + " " + std::to_string(entry.id));
    }
    if (!entry.name.empty() && !fNames.insert({entry.type, entry.name}).second) {
      return Fail(at, "a second resource " + TypeCodeText(entry.type) + " named \"" +
                          Excerpt(entry.name) + "\"");
    }
    // Must come before the move below, which takes away the name and data that are measured here.
    fBlobBytes += EntryBlobBytes(entry);
    fEntries->push_back(std::move(entry));
    return true;
  }

  // The caller has made sure that a word is ahead. Items append to the same data with no padding
  // between them: `uint8 1 string "a"` gives 01 61 00.
  bool ParseItem(std::vector<uint8_t> *data) {
    const Token item = Next();
    auto integer = kIntegerKinds.find(item.word);
    if (integer != kIntegerKinds.end()) return ParseInteger(integer->second, data);
    if (item.word == "string" || item.word == "text") {
      std::string text;
      if (!ExpectString(&text, "a quoted text")) return false;
      data->insert(data->end(), text.begin(), text.end());
      // "string" adds a terminating zero, "text" does not.
      if (item.word == "string") data->push_back(0);
      return true;
    }
    if (item.word == "hex") return ParseHex(data);
    if (item.word == "file") return ParseFile(data);
    if (item.word == "version") return ParseVersion(data);
    if (item.word == "pixels") return ParsePixels(data);
    return Fail(item.at, "unknown contents '" + Excerpt(item.word) + "'");
  }

  bool ParseInteger(const IntegerKind &kind, std::vector<uint8_t> *data) {
    const int bits = kind.bytes * 8;
    // An int16 ranges from -32768 to 32767 and a uint16 up to 65535. The 64-bit cases are separate
    // because negating the shifted value would overflow when signed, and a shift by 64 is
    // undefined.
    const int64_t low = kind.isSigned ? (bits == 64 ? std::numeric_limits<int64_t>::min()
                                                    : -(int64_t{1} << (bits - 1)))
                                      : 0;
    const uint64_t high = kind.isSigned ? (uint64_t{1} << (bits - 1)) - 1
                          : bits == 64  ? std::numeric_limits<uint64_t>::max()
                                        : (uint64_t{1} << bits) - 1;
    uint64_t value = 0;
    if (!ExpectInteger(low, high, &value, "the value")) return false;
    AppendLittleEndian(data, value, kind.bytes);
    return true;
  }

  // hex "00ff 10..." ["..." ...]: pairs of hex digits, white space between.
  bool ParseHex(std::vector<uint8_t> *data) {
    if (Peek().kind != Token::Kind::kString) return Fail(Peek().at, "expected quoted hex digits");
    // Strings that follow each other are joined, but each must hold whole pairs: `hex "0" "f"`
    // fails, while "0 f" in one string gives 0f.
    while (Peek().kind == Token::Kind::kString) {
      const TextPosition at = Peek().at;
      const std::string digits = Next().bytes;
      // The first digit of a pair until its second arrives; -1 when none is waiting.
      int high = -1;
      for (char c : digits) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        const int digit = HexDigitValue(c);
        if (digit < 0) return Fail(at, std::string("'") + c + "' is not a hex digit");
        if (high < 0) {
          high = digit;
        } else {
          data->push_back(static_cast<uint8_t>(high * 16 + digit));
          high = -1;
        }
      }
      if (high >= 0) return Fail(at, "an odd number of hex digits");
    }
    return true;
  }

  // file "name": the whole of a regular file, sized before it is read and
  // refused when it would take the resources past their 4 GiB limit. Its
  // name must be one that the build's dependency file can list.
  bool ParseFile(std::vector<uint8_t> *data) {
    // Taken before the string is consumed, so that each error below points at the file name.
    const TextPosition where = Peek().at;
    std::string path;
    if (!ExpectString(&path, "a quoted file name")) return false;
    if (path.find('\0') != std::string::npos) return Fail(where, "a file name holds a zero");
    // An empty name is left empty, so it does not turn into the base folder.
    if (!path.empty() && path[0] != '/' && !fSource.baseFolder.empty()) {
      path = fSource.baseFolder + "/" + path;
    }
    // PATH_MAX counts the terminating zero. The test comes after the join, as the whole path is
    // what gets opened.
    if (path.size() >= PATH_MAX) {
      return Fail(where, "the file name is longer than " + std::to_string(PATH_MAX - 1) + " bytes");
    }
    if (const char *problem = DependencyListProblem(path)) {
      return Fail(where, std::string("the file name has ") + problem +
                             ", which a dependency file cannot list");
    }
    FileByteSource file;
    if (const int failure = file.Open(path)) {
      return Fail(where, "cannot read " + path + ": " + OpenFailureText(failure));
    }
    // Counts the entries already added and this one's data so far. Testing `used` first keeps the
    // subtraction from wrapping, and subtracting avoids a sum that might. For the first item of
    // the first entry used is 16, so a file may have up to 4294967279 bytes. A larger one is
    // refused before resize() asks for the memory.
    const uint64_t used = fBlobBytes + data->size();
    if (used > kMaxBlobSize || file.Size() > kMaxBlobSize - used) {
      return Fail(where, "cannot read " + path + ": its " + std::to_string(file.Size()) +
                             " bytes would make the resources larger than 4 GiB");
    }
    const size_t start = data->size();
    data->resize(start + static_cast<size_t>(file.Size()));
    // Cleared so that a failed read which leaves errno at 0 can be told from a system error; it
    // then counts as a file that shrank after it was sized.
    errno = 0;
    if (!file.ReadAt(0, data->data() + start, static_cast<size_t>(file.Size()))) {
      // Copied at once, because building the message may change errno.
      const int failure = errno;
      return Fail(where, "cannot read " + path + ": " +
                             (failure != 0 ? std::strerror(failure) : "it got shorter while read"));
    }
    // Listed only once it was read, with the base folder joined on. A file used twice is listed
    // twice.
    fFilesRead->push_back(path);
    return true;
  }

  // version MAJOR MIDDLE MINOR VARIETY INTERNAL "short" "long": one record of
  // five 32-bit numbers, a 64-byte and a 256-byte zero-filled text.
  bool ParseVersion(std::vector<uint8_t> *data) {
    // The numbers take 20 bytes, so a whole record is 20 + 64 + 256 = 340 bytes.
    for (const char *field : {"major", "middle", "minor", "variety", "internal"}) {
      uint64_t value = 0;
      if (!ExpectInteger(0, std::numeric_limits<uint32_t>::max(), &value, field)) return false;
      AppendLittleEndian(data, value, 4);
    }
    return AppendFixedText(kVersionShortText, "the short version text", data) &&
           AppendFixedText(kVersionLongText, "the long version text", data);
  }

  bool AppendFixedText(size_t room, const char *what, std::vector<uint8_t> *data) {
    const TextPosition where = Peek().at;
    std::string text;
    if (!ExpectString(&text, what)) return false;
    // A text that fills the room is refused as well, so that a zero always ends it.
    if (text.size() >= room) {
      return Fail(where,
                  std::string(what) + " is longer than " + std::to_string(room - 1) + " bytes");
    }
    data->insert(data->end(), text.begin(), text.end());
    // "1.0" in the 64-byte field is followed by 61 zeros.
    data->insert(data->end(), room - text.size(), 0);
    return true;
  }

  // pixels WIDTH HEIGHT "c=HH d=HH ..." "row" * HEIGHT: a picture of one
  // byte per pixel, each character of a row standing for the byte the
  // legend gives it.
  bool ParsePixels(std::vector<uint8_t> *data) {
    // Only the width * height pixel bytes are stored, at most 1048576 of them; the two numbers
    // themselves are not, so whoever reads the resource must learn the dimensions in another way.
    uint64_t width = 0, height = 0;
    if (!ExpectInteger(1, 1024, &width, "the width") ||
        !ExpectInteger(1, 1024, &height, "the height")) {
      return false;
    }
    // Left unset on purpose of speed or not, an element of legend has a meaning only where defined
    // is true, which is checked before each use.
    uint8_t legend[256];
    bool defined[256] = {};
    if (!ParseLegend(legend, defined)) return false;
    for (uint64_t row = 0; row < height; ++row) {
      const TextPosition where = Peek().at;
      std::string pixels;
      if (!ExpectString(&pixels, "a quoted row of pixels")) return false;
      // Counts bytes, not characters: a UTF-8 character of two bytes takes two pixels.
      if (pixels.size() != width) {
        return Fail(where, "a row of " + std::to_string(pixels.size()) + " pixels, expected " +
                               std::to_string(width));
      }
      for (char c : pixels) {
        // Plain char may be signed, and a byte above 0x7f would then be a negative index.
        const auto symbol = static_cast<unsigned char>(c);
        if (!defined[symbol]) return Fail(where, std::string("'") + c + "' is not in the legend");
        data->push_back(legend[symbol]);
      }
    }
    return true;
  }

  // Fills legend and defined from pairs of four bytes each. In " =ff r=23" the space at 0 is
  // followed by '=', so it is a symbol with the value ff; the space at 4 is not, so it only
  // separates; r at 5 gets 23.
  bool ParseLegend(uint8_t *legend, bool *defined) {
    const TextPosition where = Peek().at;
    std::string text;
    if (!ExpectString(&text, "a quoted legend such as \". =ff r=23\"")) return false;
    size_t at = 0;
    while (at < text.size()) {
      if (text[at] == ' ' && (at + 1 >= text.size() || text[at + 1] != '=')) {
        ++at;
        continue;
      }
      const bool whole = at + 3 < text.size() && text[at + 1] == '=';
      const int high = whole ? HexDigitValue(text[at + 2]) : -1;
      const int low = whole ? HexDigitValue(text[at + 3]) : -1;
      if (high < 0 || low < 0) {
        return Fail(where, "the legend is pairs such as r=23 (a character, '=', two hex digits)");
      }
      const auto symbol = static_cast<unsigned char>(text[at]);
      // A character given twice keeps its last value.
      legend[symbol] = static_cast<uint8_t>(high * 16 + low);
      defined[symbol] = true;
      at += 4;
    }
    return true;
  }

  const DefinitionSource &fSource;
  std::vector<ResourceEntry> *fEntries;
  std::vector<std::string> *fFilesRead;
  std::string *fError;
  Tokenizer fTokenizer;
  Token fCurrent;
  bool fTokenFailed = false;
  DefinitionProblem fTokenProblem;        // what the tokenizer found wrong, once it has failed
  uint64_t fBlobBytes = kBlobHeaderSize;  // the entries so far would take at most this
  // What Add() has seen so far. The names are copies, as the entries themselves are moved into the
  // caller's list.
  std::set<std::pair<type_code, int32>> fIds;
  std::set<std::pair<type_code, std::string>> fNames;
};

}  // namespace

bool ParseResourceDefinition(const DefinitionSource &source, std::vector<ResourceEntry> *entries,
                             std::vector<std::string> *filesRead, std::string *error) {
  entries->clear();
  filesRead->clear();
  if (DefinitionParser(source, entries, filesRead, error).Parse()) return true;
  // Entries parsed before the failure are dropped, while *filesRead keeps the files read up to
  // then.
  entries->clear();
  return false;
}

}  // namespace resources
