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

// The same in two steps, for content written in between.
class FreshOutput {
 public:
  // Saves the old file and opens the new one. False, after an "ERROR: "
  // message, when the output is to be left as it is.
  bool start(Console& console, RunOutputs& outputs, const std::string& fileName);
  OutputFile& file() { return file_; }
  // Puts the new content in place and reports the count. False, after an
  // "ERROR: " message, when the output was left as it was.
  bool end(Console& console, RunOutputs& outputs, std::int32_t written);

 private:
  std::string outputName_;
  OutputFile file_;
};

// `writeContent` writes the whole file and returns the count to report. False,
// after an "ERROR: " message, when the output was left as it was.
bool writeFreshOutput(Console& console, RunOutputs& outputs, const std::string& fileName, const std::function<std::int32_t(OutputFile&)>& writeContent);

}  // namespace varno
