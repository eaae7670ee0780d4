/*
 * Reads the arguments once from left to right, then checks how they combine, and returns the
 * outcome as one CommandLine value. Nothing is printed or opened here: a mistake comes back as
 * kFault with its reason, and the caller acts on the mode. The mode starts as kWindow and keeps
 * that value unless help, an export or a fault replaces it.
 */
#include "application/CommandLine.h"

#include <cstring>

#include "application/PictureExport.h"

const char *const kUsage =
    "Usage: Main [FILE]\n"
    "       Main --export-picture OUT.png|OUT.svg|OUT.pdf [--tidy] FILE\n"
    "       Main --help\n"
    "\n"
    "Shows an AVL tree that allows duplicate keys, in a window.\n"
    "  FILE                     a pairs file to open at start\n"
    "  --export-picture OUT     draws FILE's tree into OUT at actual size, without a\n"
    "                           window, and exits: 0 when written, 1 with the reason\n"
    "  --tidy                   the tidy layout (not available in this version)\n"
    "  --help                   this text\n";

namespace {

CommandLine Fault(std::string Why) {
  CommandLine Result;
  Result.mode = CommandLine::Mode::kFault;
  Result.fault = std::move(Why);
  return Result;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char *const *argv) {
  CommandLine Result;
  bool Tidy = false;
  bool Export = false;
  for (int i = 1; i < argc; i++) {
    const char *Argument = argv[i];
    // The first decisive argument wins: "--help --bogus" gives help, while "--bogus --help" is
    // already a fault.
    if (std::strcmp(Argument, "--help") == 0 || std::strcmp(Argument, "-h") == 0) {
      Result.mode = CommandLine::Mode::kHelp;
      return Result;
    } else if (std::strcmp(Argument, "--export-picture") == 0) {
      if (Export) return Fault("--export-picture is given twice");
      if (i + 1 >= argc) return Fault("--export-picture needs the picture's file name");
      Export = true;
      // The next argument is taken whatever it looks like, and ++i keeps the loop from reading it
      // again as an option or FILE.
      Result.picturePath = argv[++i];
    } else if (std::strcmp(Argument, "--tidy") == 0) {
      Tidy = true;
    } else if (std::strcmp(Argument, "--") == 0) {
      // The argument after "--" is a file name even with a leading dash, so "-- -x" opens "-x".
      if (i + 2 < argc) return Fault("only one pairs file can be opened");
      if (i + 1 < argc) Result.pairsFile = argv[i + 1];
      // A lone "-" is not an option; it falls through and counts as a file name.
      break;
    } else if (Argument[0] == '-' && Argument[1] != '\0') {
      return Fault(std::string("unknown option ") + Argument + " (see Main --help)");
    } else if (!Result.pairsFile.empty()) {
      return Fault("only one pairs file can be opened");
    } else {
      Result.pairsFile = Argument;
    }
  }
  if (Tidy && !Export) return Fault("--tidy belongs to --export-picture");
  if (Tidy) return Fault("--tidy: the tidy layout is not available in this version");
  if (Export) {
    PictureFormat Format;
    if (!PictureFormatOfPath(Result.picturePath, &Format)) {
      return Fault("the picture's file name must end in .png, .svg or .pdf");
    }
    if (Result.pairsFile.empty()) return Fault("--export-picture needs a pairs file to draw");
    Result.mode = CommandLine::Mode::kExportPicture;
  }
  return Result;
}
