// The state of one run while the configuration is read: the settings being
// gathered, the area template and the area being defined, the store, and the
// running counts.
#pragma once

#include <cstdint>

#include "areas/area_record.h"
#include "areas/area_store.h"
#include "driver/run_settings.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

struct Run {
  explicit Run(Console& runConsole) : console(runConsole) {}

  Console& console;
  RunSettings settings;
  AreaRecord areaTemplate;
  AreaRecord currentArea;
  AreaStore store;
  RunOutputs outputs;
  std::string fileName;           // the configuration file being read, as named
  std::int64_t lineNumber = 0;    // and its line being read, from 1
  std::int32_t areasRead = 0;     // areas committed
  std::int32_t maximusAreas = 0;  // of them, Maximus areas
  bool printSummary = false;
};

// "FILE:LINE" of the configuration line being read.
inline std::string placeOfLine(const Run& run) { return run.fileName + ":" + std::to_string(run.lineNumber); }

// The same line in the compiler form "FILE:LINE: text", on a line of its own on
// standard error.
inline void reportAtLine(Run& run, std::string_view text) {
  run.console.errOwnLine(placeOfLine(run) + ": " + std::string(text));
}

}  // namespace varno
