#include "driver/phases.h"

#include "areas/area_dat.h"
#include "areas/msgarea_ctl.h"
#include "areas/numbering.h"
#include "driver/console.h"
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
  bool (*gate)(const Run&);
  // False when an output could not be written; the run then ends with status 1.
  bool (*action)(Run&);
  Separator after;
};

bool always(const Run&) { return true; }
bool nothing(Run&) { return true; }

const Phase kPhases[] = {
    {Separator::Single, always, nothing, Separator::None},
    {Separator::Single, [](const Run& r) { return !r.settings.areaDatFile.empty(); },
     [](Run& r) {
       reuseAreaDatNumbers(r.store, r.settings.areaDatFile);
       return true;
     },
     Separator::None},
    {Separator::Single, always,
     [](Run& r) {
       numberAreas(r.store);
       return true;
     },
     Separator::None},
    {Separator::Single, [](const Run& r) { return !r.settings.descriptionLists.empty(); },
     [](Run& r) {
       for (const std::string& list : r.settings.descriptionLists) readDescriptionList(r.store, list);
       return true;
     },
     Separator::None},
    {Separator::Double, always, nothing, Separator::None},
    {Separator::None, [](const Run& r) { return !r.settings.areasBbsFile.empty(); },
     [](Run& r) { return writeAreasBbs(r.store, r.settings.areasBbsFile, "Sysop", r.settings.defaultOrigin); },
     Separator::Single},
    {Separator::None, [](const Run& r) { return !r.settings.msgAreaCtlFile.empty(); },
     [](Run& r) { return writeMsgAreaCtl(r.store, r.settings.msgAreaCtlFile); }, Separator::Single},
    {Separator::None, [](const Run& r) { return !r.settings.maxCtlFile.empty(); },
     [](Run& r) { return writeMaxCtl(r.store, r.settings.addresses, r.settings.maxCtlFile); }, Separator::Single},
    {Separator::None, [](const Run& r) { return !r.settings.timedCfgFile.empty(); },
     [](Run& r) { return writeTimedCfg(r.store, r.settings.addresses, r.settings.timedCfgFile); },
     Separator::Single},
    {Separator::None, [](const Run& r) { return !r.settings.msgedCfgFile.empty(); },
     [](Run& r) { return writeMsgedCfg(r.store, r.settings.addresses, r.settings.msgedCfgFile); },
     Separator::Single},
    {Separator::None, [](const Run& r) { return !r.settings.goldedCfgFile.empty(); },
     [](Run& r) { return writeGoldedCfg(r.store, r.settings.addresses, r.settings.goldedCfgFile); },
     Separator::Single},
    {Separator::None, [](const Run& r) { return !r.settings.menuListFile.empty(); },
     [](Run& r) {
       return writeMenuFile(r.store, r.settings.menuExclusiveKeys, r.settings.menuListFile,
                            r.settings.menuTemplateFile, r.settings.menuSortOption == "NUMERICAL");
     },
     Separator::Single},
    {Separator::None, [](const Run& r) { return !r.settings.batchList.empty(); },
     [](Run& r) { return writeBatchFiles(r.store, r.settings.batchList); }, Separator::Single},
    {Separator::None, [](const Run& r) { return r.printSummary; },
     [](Run& r) {
       printRunSummary(r.store, r.settings.areasRead);
       return true;
     },
     Separator::None},
};

void printSeparator(Separator separator) {
  if (separator == Separator::Single) console().outLine("--------------------");
  if (separator == Separator::Double) console().outLine("====================");
}

}  // namespace

void runPhases(Run& run) {
  for (const Phase& phase : kPhases) {
    if (!phase.gate(run)) continue;
    printSeparator(phase.before);
    if (!phase.action(run)) run.outputFailed = true;
    printSeparator(phase.after);
  }
}

}  // namespace varno
