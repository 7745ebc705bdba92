// Ending the run at once, for the failures that must stop it. Scratch files stay
// behind on purpose; the next run deletes them.
#pragma once

#include <string_view>

namespace varno {

// Writes the message on standard error (as given, no line end added), flushes
// the console and ends the process with the status.
[[noreturn]] void endRunWithError(std::string_view message, int status);

// Flushes the console and ends the process with the status.
[[noreturn]] void endRun(int status);

// Installs the handler that ends the run with "Out of memory. " and status 255
// when an allocation fails.
void installOutOfMemoryHandler();

}  // namespace varno
