// Reads the configuration files: every line is cut into a keyword and its
// arguments and handed to the directive table; a line behind ";" is read like
// the same line without it.
#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace varno {

// A file that cannot be opened or read to its end ends the run (RunError, status 1).
void readConfigurationFile(Run& run, const std::string& fileName);
void processLine(Run& run, std::string_view line);
void dispatchDirective(Run& run, std::string_view text);

}  // namespace varno
