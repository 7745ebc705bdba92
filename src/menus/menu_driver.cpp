#include "menus/menu_driver.h"

namespace varno {

bool writeMenuFile(AreaStore&, const std::string&, const std::string&, const std::string&, bool) { return true; }

}  // namespace varno
