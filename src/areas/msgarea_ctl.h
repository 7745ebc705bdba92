// MSGAREA.CTL: one block per Maximus area, written from scratch.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

// False when the file could not be written completely (reported on the console).
bool writeMsgAreaCtl(Console& console, RunOutputs& outputs, AreaStore& store, const std::string& fileName);

// The lines of an area's block, without their indentation. An area that allows
// neither public nor private messages is reported on the console.
std::vector<std::string> areaBlockLines(Console& console, const AreaRecord& area);
// The same, each line handed to `sink` as it is made in `line` (whose buffer is
// reused from one call to the next).
void forEachAreaBlockLine(Console& console, const AreaRecord& area, std::string& line,
                          const std::function<void(std::string_view)>& sink);

}  // namespace varno
