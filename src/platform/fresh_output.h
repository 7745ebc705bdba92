// An output written from scratch (MSGAREA.CTL, AREAS.BBS): the old file is kept
// as BASE.VRN, the new content replaces the output only when complete, and the
// console line ends with "N areas written. ".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/output_file.h"
#include "platform/run_outputs.h"

namespace varno {

// `writeContent` writes the whole file and returns the count to report. False,
// after an "ERROR: " message, when the output was left as it was.
bool writeFreshOutput(Console& console, RunOutputs& outputs, const std::string& fileName, const std::function<std::int32_t(OutputFile&)>& writeContent);

}  // namespace varno
