// Gives every Maximus area without a name one that no other area has, built from
// its numbering template: "%T" the tag, "%t" the tag abbreviated, "%g" the group,
// "%#" a counter that runs on per prefix and steps over names already taken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "areas/area_record.h"
#include "areas/area_store.h"

namespace varno {

// The counter state, carried from one area to the next within the run.
struct NumberingState {
  std::string lastPrefix;
  std::int32_t counter = 1;
  std::int32_t numbersAdded = 0;
  std::int32_t visited = 0;
};

void numberAreas(AreaStore& store);
void numberArea(AreaStore& store, NumberingState& state, AreaRecord& area);

// The tag upper-cased without vowels, "_", "-" and ".": FIDO_SYSOP gives FDSYSP.
std::string abbreviatedTag(std::string_view tag);
std::string expandPrefix(const AreaRecord& area);
void assignName(AreaStore& store, NumberingState& state, AreaRecord& area);

}  // namespace varno
