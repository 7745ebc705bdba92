// AREAS.BBS: the echo list with paths, tags and links, written from scratch.
#pragma once

#include <string>
#include <string_view>

#include "areas/area_store.h"

namespace varno {

bool writeAreasBbs(AreaStore& store, const std::string& fileName, std::string_view sysopName,
                   std::string_view origin);

}  // namespace varno
