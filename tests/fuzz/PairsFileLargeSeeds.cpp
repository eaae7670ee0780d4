// Writes the large seed inputs of pairs_file's run on inputs up to 1 MiB
// (scripts/fuzz.sh makes them at fuzzing time rather than keeping them in
// the repository):
//
//   many-numbers     about 60000 pairs of doubles
//   long-strings     a hundred strings of 10 KB full of escapes
//   one-long-line    one pair whose value is a 1 MB string
//
//   pairs_file_large_seeds FOLDER
#include <cstdio>
#include <string>

namespace {

bool WriteSeed(const std::string &Path, const std::string &Text) {
  std::FILE *File = std::fopen(Path.c_str(), "wb");
  if (File == nullptr) return false;
  const bool Written = std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
  return std::fclose(File) == 0 && Written;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pairs_file_large_seeds FOLDER\n");
    return 2;
  }
  const std::string Folder = argv[1];
  std::string Numbers = "AVLDupTree pairs 1 key B_DOUBLE_TYPE value B_INT64_TYPE\n";
  for (int i = 0; Numbers.size() < 1000000; i++) {
    Numbers += std::to_string(i * 0.37) + "\t" + std::to_string(-i) + "\n";
  }
  std::string Strings = "AVLDupTree pairs 1 key B_STRING_TYPE value B_STRING_TYPE\n";
  for (int i = 0; i < 100; i++) {
    std::string Piece;
    while (Piece.size() < 10000) Piece += "a\\tb\\nc\\\\d\\x01é中";
    Strings += std::to_string(i) + Piece + "\t" + Piece + "\n";
  }
  const std::string OneLine = "AVLDupTree pairs 1 key B_INT32_TYPE value B_STRING_TYPE\n1\t" +
                              std::string(1000000, 'x') + "\n";
  const bool Written = WriteSeed(Folder + "/many-numbers", Numbers) &&
                       WriteSeed(Folder + "/long-strings", Strings) &&
                       WriteSeed(Folder + "/one-long-line", OneLine);
  if (!Written) std::fprintf(stderr, "pairs_file_large_seeds: cannot write in %s\n", argv[1]);
  return Written ? 0 : 1;
}
