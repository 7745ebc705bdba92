#include "outputs/msged_cfg.h"

namespace varno {

bool writeMsgedCfg(AreaStore&, const std::vector<std::string>&, const std::string&) { return true; }

}  // namespace varno
