// Gives every area Maximus serves that has no name yet one that no other area
// has, built from its numbering template: "%T" the tag, "%t" the tag upper-cased
// without vowels, "_", "-" and ".", "%g" the group, "%#" a counter that runs on
// per prefix and steps over names already taken.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "areas/area_store.h"
#include "platform/console.h"

namespace varno {

// Whether the names given are stored with their areas. A run whose later
// phases never read a name needs them only entered in the name index (each is
// still checked against the names taken, so messages and status are the same),
// and its numbering writes no record.
enum class NamesGiven { Stored, EnteredOnly };

// False when an area could not be named: a prefix ran out of its 9999 numbers.
// Such an area keeps an empty name and is reported on the console, with its
// place among the configuration files.
// `alongside`, when given, sees every area of the walk after it is numbered
// (with its tag; its name as it was): a later phase that needs what the walk
// reads anyway can gather it here.
bool numberAreas(Console& console, AreaStore& store, std::span<const std::string> configFiles = {},
                 NamesGiven given = NamesGiven::Stored,
                 const std::function<void(const AreaRecord&)>& alongside = {});

}  // namespace varno
