// Descriptions from FIDONET.NA-style echo lists.
#pragma once

#include <string>

#include "areas/area_store.h"

namespace varno {

void readDescriptionList(AreaStore& store, const std::string& fileName);

}  // namespace varno
