// Keeps the Maximus area names of an existing AREA.DAT: every area whose tag is
// listed there takes the name it had.
#pragma once

#include <string>

#include "areas/area_store.h"

namespace varno {

void reuseAreaDatNumbers(AreaStore& store, const std::string& fileName);

}  // namespace varno
