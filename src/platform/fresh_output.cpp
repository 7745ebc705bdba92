#include "platform/fresh_output.h"

namespace varno {

bool writeFreshOutput(Console& console, RunOutputs& outputs, const std::string& fileName, const std::function<std::int32_t(OutputFile&)>& writeContent) {
  const BackedUpOutput output = outputs.backupOutput(console, fileName);
  if (!output.ok) return false;
  OutputFile file;
  if (!file.open(output.outputPath, OutputFile::Mode::Replace, outputs.lineEnd(), outputs.preview())) {
    reportOutputError(console, output.outputName, file.error());
    return false;
  }
  const std::int32_t written = writeContent(file);
  console.meter().finish();
  if (!file.finish()) {
    reportOutputError(console, output.outputName, file.error());
    return false;
  }
  console.out(written);
  console.outLine(" areas written. ");
  outputs.reportChange(console, file);
  return true;
}

}  // namespace varno
