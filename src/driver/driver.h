// The program: banner, command line, configuration files, then the phases in
// their fixed order. The one place that turns a failure into an exit status.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace varno {

// Runs varno with the arguments (without the program name) in the current
// folder and returns the exit status.
int runProgram(Console& console, const std::vector<std::string>& arguments);

}  // namespace varno
