// MAX.CTL: its address lines, merged into the sysop's file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "areas/area_output.h"
#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

// The merge's first step, walking nothing: its visits do nothing.
std::unique_ptr<AreaOutput> startMaxCtl(Console& console, RunOutputs& outputs, const std::vector<std::string>& addresses,
                                        const std::string& fileName);
bool writeMaxCtl(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName);

}  // namespace varno
