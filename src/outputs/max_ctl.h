// MAX.CTL: its address lines, merged into the sysop's file.
#pragma once

#include <string>
#include <vector>

#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

bool writeMaxCtl(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName);

}  // namespace varno
