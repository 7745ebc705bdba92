#include "outputs/timed_cfg.h"

namespace varno {

bool writeTimedCfg(AreaStore&, const std::vector<std::string>&, const std::string&) { return true; }

}  // namespace varno
