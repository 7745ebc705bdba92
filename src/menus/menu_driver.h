// The message-area menu file: header, jump block, one screen per level and key
// combination, footer, built from a template.
#pragma once

#include <string>

#include "areas/area_store.h"
#include "platform/console.h"
#include "platform/run_outputs.h"

namespace varno {

// What the configuration asks of the menu; the file names as configured
// (upper-cased here).
struct MenuRequest {
  std::string listFile;
  std::string templateFile;
  std::string exclusiveKeys;
  bool numerical = false;
  std::string directivePlace;  // "FILE:LINE" of the line that asked, for messages
};

// False, after an "ERROR: " message, when the menu file was left as it was; a
// template that cannot be used and an invalid exclusive key end the run
// (RunError).
bool writeMenuFile(Console& console, RunOutputs& outputs, AreaStore& store, const MenuRequest& request);

}  // namespace varno
