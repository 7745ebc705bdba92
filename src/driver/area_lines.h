// The tosser's area lines (ECHOAREA, LOCALAREA, NETAREA, BADAREA) and its
// ADDRESS and ORIGIN lines. An area stays pending as the run's current area
// until the next area line, the end of the file or an ECHOSPEC line commits it.
#pragma once

#include <string_view>

#include "areas/area_record.h"
#include "driver/run.h"
#include "platform/word_reader.h"

namespace varno {

void defineArea(Run& run, WordReader& words, AreaKind kind);
// Commits the current area when it has a tag; the current area is then fresh.
void commitCurrentArea(Run& run);
void discardCurrentArea(Run& run);
void addAddress(Run& run, WordReader& words);
void setDefaultOrigin(Run& run, const WordReader& words);

// Position of an address in the ADDRESS list, ignoring case (FidoNet addresses
// are case-insensitive); -1 when it is not there.
std::int16_t addressPosition(const RunSettings& settings, std::string_view address);

}  // namespace varno
