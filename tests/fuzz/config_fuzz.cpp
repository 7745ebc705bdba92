// The configuration reader with every directive: the input is the lines of a
// SQUISH.CFG. What the run does next with the areas read follows: numbering,
// then the MSGAREA.CTL lines of every area.
#include "areas/msgarea_ctl.h"
#include "areas/numbering.h"
#include "driver/area_lines.h"
#include "driver/config_reader.h"
#include "driver/run.h"
#include "fuzz_support.h"

using namespace varno;

namespace {

// The store keeps the areas of earlier inputs up to this many, so directives
// that look areas up (ECHOSPEC, numbering) meet more than their own input's;
// more would make every input walk them all twice.
constexpr std::int32_t kMaxAreas = 30;

void startFreshRun(Run& run) {
  run.settings = RunSettings{};
  run.areaTemplate = AreaRecord{};
  run.currentArea = AreaRecord::fromTemplate(run.areaTemplate);
  run.outputs = RunOutputs{};
  run.areasRead = 0;
  run.maximusAreas = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::scratchFolder();  // made first, so it outlives the run below
  static Run run(fuzz::quietConsole());
  static fuzz::StoreKeeper keeper(run.store, kMaxAreas);
  keeper.ready();
  startFreshRun(run);
  const std::int32_t before = run.store.areaCount();
  try {
    for (std::string_view line : fuzz::linesOf(fuzz::asText(data, size))) processLine(run, line);
    commitCurrentArea(run);
    numberAreas(run.console, run.store, run.settings.configFiles);
    const MsgAreaGrammar grammar{run.settings.maxVersion, run.settings.addresses, run.settings.configFiles};
    run.store.forEach([&](AreaRecord& area) {
      if (area.recordNo() > before) areaBlockLines(run.console, area, grammar);
    });
  } catch (const RunError& error) {
    fuzz::checkRunError(error);  // an invalid key ends a run: a verdict, not a fault
  }
  return 0;
}
