// rsrc-compile: turns a resource definition into the blob that
// platform_add_resources() embeds in an executable.
//
//   rsrc-compile DEFINITION OUTPUT [--depfile DEPFILE]
//
// The depfile names the definition and every file it reads, for the build;
// a name it cannot hold (one with a line break) is refused.
// The definition and the files its `file` items name must be regular files:
// a folder, a FIFO or a device is refused before it is opened for reading.
// Each file is sized before it is read, and one that would take the
// resources past 4 GiB is refused. OUTPUT and DEPFILE appear whole or not at
// all: a failed write leaves the old files or none.
// Exit status: 0 done, 1 the definition or a file is wrong, an output cannot
// be written (or memory runs out), 2 bad usage.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/ByteSource.h"
#include "platform/resources/DependencyFile.h"
#include "platform/resources/OutputFile.h"
#include "platform/resources/PrintableText.h"
#include "platform/resources/ResourceBlob.h"
#include "platform/resources/ResourceDefinition.h"

namespace {

std::string FolderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

int Fail(const std::string &message) {
  resources::PrintMessage(stderr, "rsrc-compile", message);
  return 1;
}

int CannotWrite(const std::string &path, int failure) {
  return Fail("cannot write " + path + ": " + std::strerror(failure));
}

// The whole definition file, or false with *error set.
bool ReadDefinition(const std::string &path, std::string *text, std::string *error) {
  resources::FileByteSource file;
  if (const int failure = file.Open(path)) {
    *error = "cannot read " + path + ": " + resources::OpenFailureText(failure);
    return false;
  }
  text->resize(static_cast<size_t>(file.Size()));
  errno = 0;
  if (!file.ReadAt(0, text->data(), text->size())) {
    *error = "cannot read " + path + ": " +
             (errno != 0 ? std::strerror(errno) : "it got shorter while read");
    return false;
  }
  return true;
}

// Starts `file` as `path` with `size` bytes: 0 or an errno value.
int Prepare(resources::OutputFile *file, const std::string &path, const void *bytes, size_t size) {
  const int failure = file->Open(path);
  return failure != 0 ? failure : file->Write(bytes, size);
}

int Compile(const std::string &definitionPath, const std::string &outputPath,
            const std::string &depfile) {
  if (!depfile.empty()) {
    for (const std::string *path : {&definitionPath, &outputPath}) {
      if (const char *problem = resources::DependencyListProblem(*path)) {
        return Fail(*path + " has " + problem + ", which a dependency file cannot list");
      }
    }
  }
  std::string error, text;
  if (!ReadDefinition(definitionPath, &text, &error)) return Fail(error);
  resources::DefinitionSource source{std::move(text), definitionPath, FolderOf(definitionPath)};
  std::vector<resources::ResourceEntry> entries;
  std::vector<std::string> filesRead;
  if (!resources::ParseResourceDefinition(source, &entries, &filesRead, &error)) return Fail(error);
  std::vector<uint8_t> blob;
  if (!resources::EncodeResources(entries, &blob, &error)) return Fail(error);

  // Both files are written whole before either replaces its old one.
  resources::OutputFile blobFile, depfileFile;
  if (const int failure = Prepare(&blobFile, outputPath, blob.data(), blob.size())) {
    return CannotWrite(outputPath, failure);
  }
  if (!depfile.empty()) {
    filesRead.insert(filesRead.begin(), definitionPath);
    const std::string rule = resources::DependencyRule(outputPath, filesRead);
    if (const int failure = Prepare(&depfileFile, depfile, rule.data(), rule.size())) {
      return CannotWrite(depfile, failure);
    }
    if (const int failure = depfileFile.Commit()) return CannotWrite(depfile, failure);
  }
  if (const int failure = blobFile.Commit()) return CannotWrite(outputPath, failure);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  // Past a file size limit, a write fails with EFBIG and is reported.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string depfile;
  if (args.size() == 4 && args[2] == "--depfile") {
    depfile = args[3];
    args.resize(2);
  }
  if (args.size() != 2) {
    std::fprintf(stderr,
                 "usage: rsrc-compile DEFINITION OUTPUT [--depfile DEPFILE]\n"
                 "DEFINITION and the files it reads must be regular files: folders, FIFOs\n"
                 "and devices are refused, as are resources over 4 GiB in all.\n");
    return 2;
  }
  try {
    return Compile(args[0], args[1], depfile);
  } catch (const std::bad_alloc &) {
    return Fail("out of memory");
  }
}
