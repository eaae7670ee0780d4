/*
 * Builds one make rule as text, copying the target and then each prerequisite byte by byte and
 * escaping spaces, '#' and '$' on the way.
 */
#include "platform/resources/DependencyFile.h"

namespace resources {

namespace {

void AppendEscaped(std::string *rule, std::string_view name) {
  size_t backslashes = 0;  // the run of backslashes just before the byte at hand
  for (char c : name) {
    if (c == ' ') rule->append(backslashes + 1, '\\');
    if (c == '#') rule->push_back('\\');
    if (c == '$') rule->push_back('$');
    rule->push_back(c);
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
}

}  // namespace

const char *DependencyListProblem(std::string_view path) {
  if (path.find_first_of("\n\r") != std::string_view::npos) return "a line break";
  if (!path.empty() && path.back() == '\\') return "a backslash at its end";
  return nullptr;
}

std::string DependencyRule(std::string_view target, const std::vector<std::string> &prerequisites) {
  std::string rule;
  AppendEscaped(&rule, target);
  rule += ':';
  for (const std::string &prerequisite : prerequisites) {
    rule += ' ';
    AppendEscaped(&rule, prerequisite);
  }
  rule += '\n';
  return rule;
}

}  // namespace resources
