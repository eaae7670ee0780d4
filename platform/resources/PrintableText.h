// Text that came from outside (a file, a definition, the command line) made
// safe to print on a terminal, on one line. Every tool prints what it did not
// write itself through PrintableText(), so that one rule decides what reaches
// the terminal.
#ifndef PLATFORM_RESOURCES_PRINTABLETEXT_H
#define PLATFORM_RESOURCES_PRINTABLETEXT_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace resources {

enum class Quoting {
  kBare,          // for messages: a backslash and a quote stay as they are
  kDoubleQuoted,  // for text shown between double quotes: \\ and \" too
};

// `bytes` with every printable character of well-formed UTF-8 as it is and
// everything else escaped: \n and \t for a line feed and a tab, and \xHH for
// each byte of
//  - the other control characters, C0, DEL and C1 (ESC and CSI among them,
//    which start terminal commands);
//  - bytes that are not well-formed UTF-8 (stray continuation bytes,
//    overlong forms, surrogates, code points past U+10FFFF, cut-off
//    sequences), one byte at a time;
//  - the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E,
//    U+2066 to U+2069), which reorder the text that follows them;
//  - U+2028 and U+2029, which some programs take for line ends, and U+FEFF,
//    a byte-order mark, which shows nothing.
// The result stays on one line and cannot command a terminal or make a text
// read as another. With kDoubleQuoted, between double quotes it reads back as
// `bytes` in a resource definition's string. With kBare, applied to its own
// result it changes nothing, so a message may pass through it more than once.
std::string PrintableText(std::string_view bytes, Quoting quoting = Quoting::kBare);

// The most characters of a token an error quotes.
inline constexpr size_t kExcerptCharacters = 60;

// `text` when it has at most kExcerptCharacters characters, else its first
// kExcerptCharacters and "…" (a byte that is not well-formed UTF-8 counts as
// one character; no character is cut in two).
std::string Excerpt(std::string_view text);

// Writes "tool: message" and a line end on `stream`, the message printable.
void PrintMessage(std::FILE *stream, const char *tool, std::string_view message);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_PRINTABLETEXT_H
