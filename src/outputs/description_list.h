// Descriptions from FIDONET.NA-style echo lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "areas/area_store.h"
#include "platform/console.h"

namespace varno {

// One line of a list: the tag to look up (upper-cased) and its description.
struct ListedDescription {
  std::string tag;
  std::string description;
};

// The line's tag and description, or nothing when the line takes no part: its
// first word does not begin with an ASCII letter or digit (blank lines, comments,
// "_" tags, bytes of 128 and above).
std::optional<ListedDescription> parseDescriptionLine(std::string_view line);

void readDescriptionList(Console& console, AreaStore& store, const std::string& fileName);

}  // namespace varno
