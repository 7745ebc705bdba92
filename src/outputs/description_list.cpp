#include "outputs/description_list.h"

namespace varno {

void readDescriptionList(AreaStore&, const std::string&) {}

}  // namespace varno
