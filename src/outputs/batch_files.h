// Batch files: one line per selected area, built from a line format with
// %-codes, appended to each BATFILE's file.
#pragma once

#include <string>
#include <vector>

#include "areas/area_store.h"

namespace varno {

bool writeBatchFiles(AreaStore& store, const std::vector<std::string>& batchList);

}  // namespace varno
