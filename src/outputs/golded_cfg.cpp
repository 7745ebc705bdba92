#include "outputs/golded_cfg.h"

namespace varno {

bool writeGoldedCfg(AreaStore&, const std::vector<std::string>&, const std::string&) { return true; }

}  // namespace varno
