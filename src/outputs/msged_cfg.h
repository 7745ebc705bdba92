// The Msged configuration: address and area lines merged into the sysop's file.
#pragma once

#include <string>
#include <vector>

#include "areas/area_store.h"

namespace varno {

bool writeMsgedCfg(AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName);

}  // namespace varno
