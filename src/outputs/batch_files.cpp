#include "outputs/batch_files.h"

namespace varno {

bool writeBatchFiles(AreaStore&, const std::vector<std::string>&) { return true; }

}  // namespace varno
