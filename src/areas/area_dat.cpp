#include "areas/area_dat.h"

namespace varno {

void reuseAreaDatNumbers(AreaStore&, const std::string&) {}

}  // namespace varno
