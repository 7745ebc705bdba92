// The message-area menu file: header, jump block, one screen per level and key
// combination, footer, built from a template.
#pragma once

#include <string>

#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

// The file names as configured (upper-cased here). False, after an "ERROR: "
// message, when the menu file was left as it was; a template that cannot be used
// and an invalid exclusive key end the run (RunError).
bool writeMenuFile(Console& console, RunOutputs& outputs, AreaStore& store, const std::string& exclusiveKeys, const std::string& listFile,
                   const std::string& templateFile, bool numerical);

}  // namespace varno
