// The one end of a run that cannot travel up as an error: exhausted memory.
#pragma once

#include "platform/console.h"

namespace varno {

// From now on, an allocation that fails deletes the run's temporary and scratch
// files, flushes the console, writes "Out of memory. " on standard error and ends
// the process with status 255.
void installOutOfMemoryHandler(Console& console);

}  // namespace varno
