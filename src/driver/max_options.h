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

// An invalid key ends the run (RunError); a level word that is no level is
// reported on the console. `place` ("FILE:LINE") names the option's line in
// the messages.
void applyMaxOption(Console& console, AreaRecord& area, std::string_view option, std::string_view place);
void undoMaxOption(AreaRecord& areaTemplate, std::string_view option);

// Directive handlers; `words` stands after the keyword.
void handleMaxArea(Run& run, WordReader& words);
void handleEchoSpec(Run& run, WordReader& words);
void handleEchoDescription(Run& run, WordReader& words);
void handleMaxCtl(Run& run, WordReader& words);

}  // namespace varno
