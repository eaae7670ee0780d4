// The dependency file rsrc-compile writes for the build: one make rule that
// names the blob and everything it was made from.
#ifndef PLATFORM_RESOURCES_DEPENDENCYFILE_H
#define PLATFORM_RESOURCES_DEPENDENCYFILE_H

#include <string>
#include <string_view>
#include <vector>

namespace resources {

// What keeps `path` out of a dependency file, "a line break" or "a
// backslash at its end", or nullptr when it can be listed. Make and Ninja
// read a line break as the end of the rule, and a backslash at the end of a
// name as an escape of the space or the line end after it.
const char *DependencyListProblem(std::string_view path);

// "target: prerequisite ..." and a line end, each name escaped for make and
// Ninja: a space as "\ " (and the backslashes just before it doubled), '#'
// as "\#" and '$' as "$$"; other backslashes stay as they are, as both read
// them. Every name must pass DependencyListProblem().
std::string DependencyRule(std::string_view target, const std::vector<std::string> &prerequisites);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_DEPENDENCYFILE_H
