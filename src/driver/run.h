// The state of one run: the settings, the area template and the area being
// defined, the store, and whether any output failed.
#pragma once

#include "areas/area_record.h"
#include "areas/area_store.h"
#include "driver/run_settings.h"

namespace varno {

struct Run {
  RunSettings settings;
  AreaRecord areaTemplate;
  AreaRecord currentArea;
  AreaStore store;
  bool printSummary = false;
  bool outputFailed = false;  // an output could not be written: the run ends with status 1
};

}  // namespace varno
