#include "driver/config_reader.h"

#include "driver/console.h"
#include "driver/end_run.h"
#include "driver/progress_meter.h"
#include "platform/dos_path.h"
#include "platform/line_reader.h"
#include "platform/text.h"
#include "platform/word_reader.h"

namespace varno {

void readConfigurationFile(Run& run, const std::string& fileName) {
  LineReader reader;
  if (!reader.open(fileName) && !reader.open(resolveDosPath(fileName))) {
    console().out("\nERROR: " + fileName + " not opened! \n");
    endRun(1);
  }
  console().outLine("<Squish.Cfg>      Reading " + fileName + ".");
  std::string line;
  while (reader.next(line)) processLine(run, line);
  progressMeter().finish();
  console().out(run.settings.areasRead);
  console().out(" areas read.  ");
  console().out(run.settings.maximusAreas);
  console().outLine(" Maximus areas. ");
}

void processLine(Run& run, std::string_view line) {
  const std::string_view text = trimBlanks(line);
  if (text.empty()) return;
  dispatchDirective(run, text.front() == ';' ? text.substr(1) : text);
}

void dispatchDirective(Run&, std::string_view) {}

}  // namespace varno
