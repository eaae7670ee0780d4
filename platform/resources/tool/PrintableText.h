// Text from a file made safe to print on a terminal, for one line.
#ifndef PLATFORM_RESOURCES_TOOL_PRINTABLETEXT_H
#define PLATFORM_RESOURCES_TOOL_PRINTABLETEXT_H

#include <string>

namespace resources {

// `bytes` with every printable character of well-formed UTF-8 as it is and
// everything else escaped as in a resource definition's strings: \\ and \"
// for a backslash and a quote, \n and \t, and \xHH for each byte of control
// characters (C0, DEL and C1, among them the escape that starts terminal
// commands) and of bytes that are not well-formed UTF-8 (stray continuation
// bytes, overlong forms, surrogates, code points past U+10FFFF, cut-off
// sequences). The result holds no control byte, so it stays on one line and
// cannot command a terminal; between double quotes it reads back as `bytes`.
std::string PrintableText(const std::string &bytes);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_TOOL_PRINTABLETEXT_H
