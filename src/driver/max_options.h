// The program's own per-area directives: Maximus access, message kinds, origin,
// extra MSGAREA.CTL lines, Maximus membership, groups, numbering templates and
// descriptions. Some change the area being defined, some the template of all
// later areas, ECHOSPEC an area already stored.
#pragma once

#include <string>
#include <string_view>

#include "areas/area_record.h"
#include "driver/run.h"
#include "platform/word_reader.h"

namespace varno {

// Tabs become blanks, runs of blanks one blank, upper case, blanks trimmed.
std::string normaliseOption(std::string_view option);

void applyMaxOption(AreaRecord& area, std::string_view option);
void undoMaxOption(AreaRecord& areaTemplate, std::string_view option);

// Directive handlers; `text` is the blank-trimmed line, keyword included, and
// `words` stands after the keyword.
void handleMaxArea(Run& run, WordReader& words);
void handleEchoSpec(Run& run, std::string_view text, WordReader& words);
void handleEchoDescription(Run& run, std::string_view text);
void handleMaxCtl(Run& run, std::string_view text, WordReader& words);

}  // namespace varno
