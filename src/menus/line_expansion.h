// Filling the tokens of one template line with the fields of one area, each
// token replaced by a text of exactly its own length so the columns stay put.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "areas/area_record.h"
#include "menus/menu_template.h"

namespace varno {

// The six field values of an area in token-pair order: name, tag, description,
// group, renum-max and renum-days (the figures in decimal).
using TokenValues = std::array<std::string, kTokenPairCount>;

TokenValues tokenValuesOf(const AreaRecord& area);

// One pass: the leftmost token of each letter of one kind (alternate when the
// line holds an alternate token, normal otherwise) gets the area's value.
void expandLinePass(const AreaRecord& area, std::string& line);
void expandLinePass(const TokenValues& values, std::string& line);

// The value fitted into the token text: the "%" and the first occurrence of the
// letter take the first two characters, each dash after position 1 the next one;
// every other character of the token stays.
std::string formatTokenField(std::string_view token, std::string_view value, char letter);

}  // namespace varno
