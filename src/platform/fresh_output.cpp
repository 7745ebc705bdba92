/*
 * Drives a whole-file rewrite. start has RunOutputs back up the old file and opens the new one in
 * Replace mode, with the run's line end and preview setting. The caller writes through file(), and
 * end stops the meter, finishes the file and reports the count and the change. writeFreshOutput
 * chains the three steps.
 */
#include "platform/fresh_output.h"

namespace varno {

bool FreshOutput::start(Console& console, RunOutputs& outputs, const std::string& fileName) {
  const BackedUpOutput output = outputs.backupOutput(console, fileName);
  if (!output.ok) return false;
  outputName_ = output.outputName;
  if (!file_.open(output.outputPath, OutputFile::Mode::Replace, outputs.lineEnd(), outputs.preview())) {
    reportOutputError(console, outputName_, file_.error());
    return false;
  }
  return true;
}

bool FreshOutput::end(Console& console, RunOutputs& outputs, std::int32_t written) {
  console.meter().finish();
  // The count and the change are reported only once finish succeeds; otherwise the output error is
  // reported instead.
  if (!file_.finish()) {
    reportOutputError(console, outputName_, file_.error());
    return false;
  }
  console.out(written);
  console.outLine(" areas written. ");
  outputs.reportChange(console, file_);
  return true;
}

bool writeFreshOutput(Console& console, RunOutputs& outputs, const std::string& fileName, const std::function<std::int32_t(OutputFile&)>& writeContent) {
  FreshOutput output;
  if (!output.start(console, outputs, fileName)) return false;
  const std::int32_t written = writeContent(output.file());
  return output.end(console, outputs, written);
}

}  // namespace varno
