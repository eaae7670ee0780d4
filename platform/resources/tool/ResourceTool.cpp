// rsrc: shows the resources stored in an executable.
//
//   rsrc list FILE                 one line per resource: type, id, size, name
//   rsrc dump FILE TYPE ID         the resource's bytes, raw, on standard output
//   rsrc hex FILE TYPE ID          the same as a hex dump
//
// Exit status: 0 done, 1 the file cannot be read or is corrupt, 2 bad usage,
// 3 no such resource. The commands are in ResourceToolCommands.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/resources/tool/ResourceToolCommands.h"

int main(int argc, char **argv) {
  return resources::RunResourceTool(std::vector<std::string>(argv + 1, argv + argc), stdout,
                                    stderr);
}
