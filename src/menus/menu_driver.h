// The message-area menu file: header, jump block, one screen per level and key
// combination, footer, built from a template.
#pragma once

#include <string>

#include "areas/area_store.h"

namespace varno {

bool writeMenuFile(AreaStore& store, const std::string& exclusiveKeys, const std::string& listFile,
                   const std::string& templateFile, bool numerical);

}  // namespace varno
