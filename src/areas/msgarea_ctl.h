// MSGAREA.CTL: one block per Maximus area, written from scratch.
#pragma once

#include <string>
#include <vector>

#include "areas/area_record.h"
#include "areas/area_store.h"

namespace varno {

// False when the file could not be written completely (reported on the console).
bool writeMsgAreaCtl(AreaStore& store, const std::string& fileName);

// The lines of an area's block, without their indentation.
std::vector<std::string> areaBlockLines(const AreaRecord& area);

}  // namespace varno
