// MSGAREA.CTL: one block per area Maximus serves, written from scratch, in the
// grammar of Maximus 2 (Area ... End Area) or of Maximus 3 (MsgArea ... End
// MsgArea).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "areas/area_output.h"
#include "areas/area_record.h"
#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

struct MsgAreaGrammar {
  int maxVersion = 2;
  // Maximus 3 names an area's primary address (the -P option) itself.
  std::vector<std::string> addresses;
  // The configuration files the areas were defined in, for messages that name the line.
  std::vector<std::string> configFiles;
};

// Prints the label and saves the old file; the visits write the area blocks.
// None, after an "ERROR: " message, when the output is to be left as it is;
// its end() is false when the file could not be written completely. For
// Maximus 3, what its area compiler would refuse or cut is reported on
// standard error, area by area; the file is written all the same.
std::unique_ptr<AreaOutput> startMsgAreaCtl(Console& console, RunOutputs& outputs, const std::string& fileName,
                                            const MsgAreaGrammar& grammar);

// The lines of an area's block, without their indentation. An area that allows
// neither public nor private messages is reported on the console.
std::vector<std::string> areaBlockLines(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar);
// The same, each line handed to `sink` as it is made in `line` (whose buffer is
// reused from one call to the next).
void forEachAreaBlockLine(Console& console, const AreaRecord& area, const MsgAreaGrammar& grammar, std::string& line,
                          const std::function<void(std::string_view)>& sink);

}  // namespace varno
