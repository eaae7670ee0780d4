// rsrc: shows the resources stored in an executable.
//
//   rsrc list FILE                 one line per resource: type, id, size, name
//   rsrc dump FILE TYPE ID         the resource's bytes, raw, on standard output
//   rsrc hex FILE TYPE ID          the same as a hex dump
//
// FILE must be a regular file; anything else (a folder, a FIFO, a device) is
// refused before it is opened for reading, as are resource sections over
// 256 MiB and resources whose bytes overlap. Names are listed with every
// unprintable byte escaped, and so are messages that quote the arguments.
//
// Exit status: 0 done, 1 the file cannot be read or is corrupt, the output
// cannot be written (or memory runs out), 2 bad usage, 3 no such resource. The commands are in
// ResourceToolCommands.cpp.
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/resources/tool/ResourceToolCommands.h"

int main(int argc, char **argv) {
  // Past a file size limit, a write fails with EFBIG and is reported.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    return resources::RunResourceTool(std::vector<std::string>(argv + 1, argv + argc), stdout,
                                      stderr);
  } catch (const std::bad_alloc &) {
    std::fprintf(stderr, "rsrc: out of memory\n");
    return resources::kToolBadFile;
  }
}
