// The command line: options, the summary switch and the configuration files.
#pragma once

#include <string>
#include <vector>

namespace varno {

struct CommandLine {
  enum class Action { Run, Help, Version, UnknownOption };
  Action action = Action::Run;
  std::string unknownOption;        // for UnknownOption: the argument as given
  bool dryRun = false;              // -n, --dry-run
  bool diff = false;                // --diff
  // Everything that is not an option, in order: configuration files, and
  // arguments that begin with "/" (the summary switch).
  std::vector<std::string> arguments;
};

// Options may stand anywhere. "-h" and "-n" are the only short ones: any other
// argument with one dash, "-" included, is a file name; one with two dashes
// that is no option ends the parse as UnknownOption.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help: usage, options, every directive, exit statuses.
const std::string& usageText();

// The text of --version: the program's and its libraries' versions.
std::string versionText();

}  // namespace varno
