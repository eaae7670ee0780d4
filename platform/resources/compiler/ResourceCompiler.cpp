// rsrc-compile: turns a resource definition into the blob that
// platform_add_resources() embeds in an executable.
//
//   rsrc-compile DEFINITION OUTPUT [--depfile DEPFILE]
//
// The depfile names the definition and every file it reads, for the build.
// Exit status: 0 done, 1 the definition or a file is wrong, 2 bad usage.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resources/ResourceBlob.h"
#include "platform/resources/ResourceDefinition.h"

namespace {

// Make escapes spaces with a backslash in dependency lists.
std::string EscapeForDepfile(const std::string &path) {
  std::string escaped;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') escaped.push_back('\\');
    if (c == '$') escaped.push_back('$');
    escaped.push_back(c);
  }
  return escaped;
}

std::string FolderOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

bool WriteFile(const std::string &path, const void *bytes, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char *>(bytes), static_cast<std::streamsize>(size));
  return static_cast<bool>(out.flush());
}

int Fail(const std::string &message) {
  std::fprintf(stderr, "rsrc-compile: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string depfile;
  if (args.size() == 4 && args[2] == "--depfile") {
    depfile = args[3];
    args.resize(2);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: rsrc-compile DEFINITION OUTPUT [--depfile DEPFILE]\n");
    return 2;
  }
  const std::string &definitionPath = args[0], &outputPath = args[1];

  std::ifstream definition(definitionPath, std::ios::binary);
  if (!definition) return Fail("cannot read " + definitionPath);
  std::ostringstream text;
  text << definition.rdbuf();

  resources::DefinitionSource source{text.str(), definitionPath, FolderOf(definitionPath)};
  std::vector<resources::ResourceEntry> entries;
  std::vector<std::string> filesRead;
  std::string error;
  if (!resources::ParseResourceDefinition(source, &entries, &filesRead, &error)) return Fail(error);
  std::vector<uint8_t> blob;
  if (!resources::EncodeResources(entries, &blob, &error)) return Fail(error);
  if (!WriteFile(outputPath, blob.data(), blob.size())) return Fail("cannot write " + outputPath);

  if (!depfile.empty()) {
    std::string rule = EscapeForDepfile(outputPath);
    rule += ": ";
    rule += EscapeForDepfile(definitionPath);
    for (const std::string &file : filesRead) {
      rule += ' ';
      rule += EscapeForDepfile(file);
    }
    rule += "\n";
    if (!WriteFile(depfile, rule.data(), rule.size())) return Fail("cannot write " + depfile);
  }
  return 0;
}
