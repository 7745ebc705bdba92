// Gives every Maximus area without a name one that no other area has, built from
// its numbering template.
#pragma once

#include "areas/area_store.h"

namespace varno {

void numberAreas(AreaStore& store);

}  // namespace varno
