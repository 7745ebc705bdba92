#include "driver/phases.h"

#include <functional>
#include <optional>

#include "areas/area_dat.h"
#include "areas/msgarea_ctl.h"
#include "areas/numbering.h"
#include "driver/run_summary.h"
#include "menus/menu_driver.h"
#include "outputs/areas_bbs.h"
#include "outputs/batch_files.h"
#include "outputs/description_list.h"
#include "outputs/golded_cfg.h"
#include "outputs/max_ctl.h"
#include "outputs/msged_cfg.h"
#include "outputs/timed_cfg.h"

namespace varno {

namespace {

enum class Separator { None, Single, Double };

struct Phase {
  Separator before;
  bool (*gate)(const PhaseInput&);
  // False when the phase did not do all it should: the run ends with status 1.
  bool (*action)(const PhaseInput&);
  Separator after;
};

bool always(const PhaseInput&) { return true; }

MsgAreaGrammar grammarOf(const RunSettings& settings) {
  return {settings.maxVersion, settings.addresses, settings.configFiles};
}
bool nothing(const PhaseInput&) { return true; }

// Whether a phase after numbering reads the names it gives: MSGAREA.CTL, the
// menu, the batch files and the summary do. A new phase that reads names must
// be added here.
bool namesAreRead(const PhaseInput& in) {
  const RunSettings& settings = in.settings;
  return !settings.msgAreaCtlFile.empty() || !settings.menuListFile.empty() || !settings.batchGroups.empty() ||
         in.printSummary;
}

const Phase kPhases[] = {
    {Separator::Single, always, nothing, Separator::None},
    {Separator::Single, [](const PhaseInput& in) { return !in.settings.areaDatFile.empty(); },
     [](const PhaseInput& in) {
       reuseAreaDatNumbers(in.console, in.store, in.settings.areaDatFile);
       return true;
     },
     Separator::None},
    {Separator::Single, always,
     [](const PhaseInput& in) {
       std::function<void(const AreaRecord&)> gatherTags;
       if (in.storeTags) gatherTags = [&in](const AreaRecord& area) { in.storeTags->add(area.recordNo(), area.tag()); };
       return numberAreas(in.console, in.store, in.settings.configFiles,
                          namesAreRead(in) ? NamesGiven::Stored : NamesGiven::EnteredOnly, gatherTags);
     },
     Separator::None},
    {Separator::Single, [](const PhaseInput& in) { return !in.settings.descriptionLists.empty(); },
     [](const PhaseInput& in) {
       for (const std::string& list : in.settings.descriptionLists) {
         readDescriptionList(in.console, in.store, list, in.storeTags);
       }
       return true;
     },
     Separator::None},
    {Separator::Double, always, nothing, Separator::None},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.areasBbsFile.empty(); },
     [](const PhaseInput& in) {
       return writeAreasBbs(in.console, in.outputs, in.store, in.settings.areasBbsFile, "Sysop", in.settings.defaultOrigin);
     },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.msgAreaCtlFile.empty(); },
     [](const PhaseInput& in) {
       return writeMsgAreaCtl(in.console, in.outputs, in.store, in.settings.msgAreaCtlFile, grammarOf(in.settings));
     },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.maxCtlFile.empty(); },
     [](const PhaseInput& in) {
       return writeMaxCtl(in.console, in.outputs, in.store, in.settings.addresses, in.settings.maxCtlFile);
     },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.timedCfgFile.empty(); },
     [](const PhaseInput& in) {
       return writeTimedCfg(in.console, in.outputs, in.store, in.settings.addresses, in.settings.timedCfgFile);
     },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.msgedCfgFile.empty(); },
     [](const PhaseInput& in) {
       return writeMsgedCfg(in.console, in.outputs, in.store, in.settings.addresses, in.settings.msgedCfgFile);
     },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.goldedCfgFile.empty(); },
     [](const PhaseInput& in) {
       return writeGoldedCfg(in.console, in.outputs, in.store, in.settings.addresses, in.settings.goldedCfgFile);
     },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.menuListFile.empty(); },
     [](const PhaseInput& in) {
       const RunSettings& s = in.settings;
       return writeMenuFile(in.console, in.outputs, in.store,
                            {s.menuListFile, s.menuTemplateFile, s.menuExclusiveKeys, s.menuSortOption == "NUMERICAL",
                             s.menuDirectivePlace});
     },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.batchGroups.empty(); },
     [](const PhaseInput& in) { return writeBatchFiles(in.console, in.outputs, in.store, in.settings.batchGroups); },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return in.printSummary; },
     [](const PhaseInput& in) {
       printRunSummary(in.console, in.store, in.areasRead, grammarOf(in.settings));
       return true;
     },
     Separator::None},
};

void printSeparator(Console& console, Separator separator) {
  if (separator == Separator::Single) console.outLine("--------------------");
  if (separator == Separator::Double) console.outLine("====================");
}

}  // namespace

bool runPhases(const PhaseInput& given) {
  // The lists match their lines with every area's tag: numbering's walk, which
  // comes first and reads every tag anyway, gathers them for all the lists.
  PhaseInput input = given;
  std::optional<StoreTags> storeTags;
  if (!given.settings.descriptionLists.empty()) {
    storeTags.emplace(given.store.folder());
    input.storeTags = &*storeTags;
  }
  bool allWritten = true;
  for (const Phase& phase : kPhases) {
    if (!phase.gate(input)) continue;
    printSeparator(input.console, phase.before);
    if (!phase.action(input)) allWritten = false;
    printSeparator(input.console, phase.after);
  }
  return allWritten;
}

}  // namespace varno
