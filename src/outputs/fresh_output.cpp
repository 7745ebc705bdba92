/*
 * Replaces an output file with fresh content. It backs up the existing file, opens the output path
 * for replacing, lets the caller write and count the areas, then finishes the file and prints the
 * count.
 */
#include "outputs/fresh_output.h"

#include "driver/console.h"
#include "driver/progress_meter.h"
#include "outputs/output_backup.h"

namespace varno {

bool writeFreshOutput(const std::string& fileName, const std::function<std::int32_t(OutputFile&)>& writeContent) {
  const BackedUpOutput output = backupOutput(fileName);
  if (!output.ok) return false;
  OutputFile file;
  if (!file.open(output.outputPath, OutputFile::Mode::Replace)) {
    reportOutputError(output.outputName, file.error());
    return false;
  }
  const std::int32_t written = writeContent(file);
  progressMeter().finish();
  if (!file.finish()) {
    reportOutputError(output.outputName, file.error());
    return false;
  }
  console().out(written);
  console().outLine(" areas written. ");
  return true;
}

}  // namespace varno
