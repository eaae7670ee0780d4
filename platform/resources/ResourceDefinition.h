// Reads the text definition of a program's resources (the syntax is in this
// folder's README.md) into resource entries.
#ifndef PLATFORM_RESOURCES_RESOURCEDEFINITION_H
#define PLATFORM_RESOURCES_RESOURCEDEFINITION_H

#include <string>
#include <vector>

#include "platform/resources/ResourceEntry.h"

namespace resources {

struct DefinitionSource {
  std::string text;
  std::string name;        // for messages: "name:line: ..."
  std::string baseFolder;  // where `file` items are looked up when relative
};

// Fills *entries in definition order and *filesRead with the files that
// `file` items read (for build dependencies). On failure returns false with
// one line, "name:line: what is wrong", in *error.
bool ParseResourceDefinition(const DefinitionSource &source, std::vector<ResourceEntry> *entries,
                             std::vector<std::string> *filesRead, std::string *error);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_RESOURCEDEFINITION_H
