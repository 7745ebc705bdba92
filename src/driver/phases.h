// The processing and output phases after the configuration is read, in their
// fixed order, each behind its gate, with the separators between them.
#pragma once

#include "driver/run.h"

namespace varno {

void runPhases(Run& run);

}  // namespace varno
