// The "/" listing: every area with its Maximus name, block lines and flags.
#pragma once

#include <cstdint>
#include <string>

#include "areas/area_record.h"
#include "areas/area_store.h"
#include "areas/msgarea_ctl.h"
#include "platform/console.h"

namespace varno {

// The block lines in the grammar MSGAREA.CTL is written in.
void printRunSummary(Console& console, AreaStore& store, std::int32_t areasRead, const MsgAreaGrammar& grammar);
std::string flagWords(const AreaRecord& area);

}  // namespace varno
