// The commands of the rsrc tool, apart from its main() so that tests and
// fuzz targets run them in-process:
//
//   list FILE                 one line per resource: type, id, size, name
//                             (see PrintableText() for how names are shown)
//   dump FILE TYPE ID         the resource's bytes, raw
//   hex FILE TYPE ID          the same as a hex dump
//
// Results go to `out`, messages to `err`; both stay open and owned by the
// caller.
#ifndef PLATFORM_RESOURCES_TOOL_RESOURCETOOLCOMMANDS_H
#define PLATFORM_RESOURCES_TOOL_RESOURCETOOLCOMMANDS_H

#include <cstdio>
#include <string>
#include <vector>

namespace resources {

// Exit statuses of the tool.
inline constexpr int kToolDone = 0, kToolBadFile = 1, kToolUsage = 2, kToolNoResource = 3;

// Runs one command; `args` are the tool's arguments without its own name.
// Returns the exit status: kToolDone, kToolBadFile when the file cannot be
// read or is corrupt (or the output cannot be written), kToolUsage for bad
// arguments, kToolNoResource when the resource does not exist.
int RunResourceTool(const std::vector<std::string> &args, std::FILE *out, std::FILE *err);

}  // namespace resources

#endif  // PLATFORM_RESOURCES_TOOL_RESOURCETOOLCOMMANDS_H
