#include "outputs/max_ctl.h"

namespace varno {

bool writeMaxCtl(AreaStore&, const std::vector<std::string>&, const std::string&) { return true; }

}  // namespace varno
