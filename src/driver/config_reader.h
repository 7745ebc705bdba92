// Reads the configuration files: every line is cut into a keyword and its
// arguments and handed to the directive table; a line behind ";" is read like
// the same line without it.
#pragma once

#include <string>
#include <string_view>

#include "driver/run.h"

namespace varno {

// Ends the run (status 1) when the file cannot be opened.
void readConfigurationFile(Run& run, const std::string& fileName);
void processLine(Run& run, std::string_view line);
void dispatchDirective(Run& run, std::string_view text);

}  // namespace varno
