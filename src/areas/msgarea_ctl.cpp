#include "areas/msgarea_ctl.h"

namespace varno {

bool writeMsgAreaCtl(AreaStore&, const std::string&) { return true; }

std::vector<std::string> areaBlockLines(const AreaRecord&) { return {}; }

}  // namespace varno
