// The GoldED configuration: address and area lines merged into the sysop's file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "areas/area_output.h"
#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

// The merge's first step; the visits write the area lines (see startMerge).
std::unique_ptr<AreaOutput> startGoldedCfg(Console& console, RunOutputs& outputs, const std::vector<std::string>& addresses,
                                          const std::string& fileName);
bool writeGoldedCfg(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName);

// One area definition: tag, quoted description, format and type letters, path,
// and "PVT" for netmail.
std::string goldedAreaLine(const AreaRecord& area);
void appendGoldedAreaLine(std::string& line, const AreaRecord& area);

}  // namespace varno
