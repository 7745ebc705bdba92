#include "areas/numbering.h"

namespace varno {

void numberAreas(AreaStore&) {}

}  // namespace varno
