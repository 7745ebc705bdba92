#include "outputs/areas_bbs.h"

namespace varno {

bool writeAreasBbs(AreaStore&, const std::string&, std::string_view, std::string_view) { return true; }

}  // namespace varno
