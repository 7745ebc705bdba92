// The "/" listing: every area with its Maximus name, block lines and flags.
#pragma once

#include <cstdint>
#include <string>

#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"

namespace varno {

void printRunSummary(Console& console, AreaStore& store, std::int32_t areasRead);
std::string flagWords(const AreaRecord& area);

}  // namespace varno
