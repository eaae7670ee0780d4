// CommandLine: what Main is asked to do by its arguments.
//
//   Main                          the window, with an empty tree
//   Main FILE                     the window, with FILE's pairs
//   Main --export-picture OUT [--tidy] FILE
//                                 no window: FILE's tree drawn into OUT
//                                 (.png, .svg or .pdf), exit status 0, or 1
//                                 and one line on standard error
//   Main --help                   the lines of kUsage on standard output
#ifndef APPLICATION_COMMAND_LINE_H
#define APPLICATION_COMMAND_LINE_H

#include <string>

struct CommandLine {
  enum class Mode { kWindow, kExportPicture, kHelp, kFault };
  Mode mode = Mode::kWindow;
  std::string pairsFile;    // FILE; empty for none
  std::string picturePath;  // OUT of --export-picture
  std::string fault;        // kFault: why the arguments make no sense, one line
};

extern const char *const kUsage;

CommandLine ParseCommandLine(int argc, const char *const *argv);

#endif  // APPLICATION_COMMAND_LINE_H
