// The Msged configuration: address and area lines merged into the sysop's file.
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
std::unique_ptr<AreaOutput> startMsgedCfg(Console& console, RunOutputs& outputs, const std::vector<std::string>& addresses,
                                          const std::string& fileName);
bool writeMsgedCfg(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName);

// One area definition: base format, type, quoted description, path, tag, and
// "PVT " for netmail; it always ends with a blank.
std::string msgedAreaLine(const AreaRecord& area);
void appendMsgedAreaLine(std::string& line, const AreaRecord& area);

}  // namespace varno
