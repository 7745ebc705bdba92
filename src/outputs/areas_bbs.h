// AREAS.BBS: the echo list with paths, tags and links, written from scratch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "areas/area_output.h"
#include "areas/area_record.h"
#include "areas/area_store.h"
#include "outputs/merge_output.h"
#include "platform/console.h"
#include "platform/progress_meter.h"
#include "platform/run_outputs.h"

namespace varno {

// Warns of an origin the tosser cuts, saves the old file and writes the origin
// line; the visits write the area lines. None, after an "ERROR: " message, when
// the output is to be left as it is.
std::unique_ptr<AreaOutput> startAreasBbs(Console& console, RunOutputs& outputs, const std::string& fileName,
                                          std::string_view sysopName, std::string_view origin);
bool writeAreasBbs(Console& console, RunOutputs& outputs, AreaStore& store, const std::string& fileName, std::string_view sysopName,
                   std::string_view origin);

// One echo area: "#" for pass-through, "$" for Squish, the path padded to 25
// columns, the tag padded to 40, then the node list.
std::string areasBbsLine(const AreaRecord& area);

// Writes the line of every echo area and returns how many it wrote.
std::int32_t writeEchoAreaLines(AreaStore& store, const LineSink& out, ProgressMeter& meter);

}  // namespace varno
