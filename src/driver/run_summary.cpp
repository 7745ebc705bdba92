#include "driver/run_summary.h"

namespace varno {

void printRunSummary(AreaStore&, std::int32_t) {}

std::string flagWords(const AreaRecord&) { return {}; }

}  // namespace varno
