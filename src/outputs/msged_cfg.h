// The Msged configuration: address and area lines merged into the sysop's file.
#pragma once

#include <string>
#include <vector>

#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

bool writeMsgedCfg(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName);

// One area definition: base format, type, quoted description, path, tag, and
// "PVT " for netmail; it always ends with a blank.
std::string msgedAreaLine(const AreaRecord& area);
void appendMsgedAreaLine(std::string& line, const AreaRecord& area);

}  // namespace varno
