#include "driver/phases.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "areas/area_dat.h"
#include "areas/area_output.h"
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
  // Instead of an action, an output made in a reading walk of the store: the
  // outputs of these phases share one walk (see runPhases). None, after its
  // message, when the output is left as it is.
  std::unique_ptr<AreaOutput> (*start)(const PhaseInput&, Console&) = nullptr;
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
       const std::vector<std::string>& lists = in.settings.descriptionLists;
       for (std::size_t i = 0; i < lists.size(); ++i) {
         readDescriptionList(in.console, in.store, lists[i], in.storeTags, in.listLines, i);
       }
       return true;
     },
     Separator::None},
    {Separator::Double, always, nothing, Separator::None},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.areasBbsFile.empty(); }, nullptr,
     Separator::Single,
     [](const PhaseInput& in, Console& console) {
       return startAreasBbs(console, in.outputs, in.settings.areasBbsFile, "Sysop", in.settings.defaultOrigin);
     }},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.msgAreaCtlFile.empty(); }, nullptr,
     Separator::Single,
     [](const PhaseInput& in, Console& console) {
       return startMsgAreaCtl(console, in.outputs, in.settings.msgAreaCtlFile, grammarOf(in.settings));
     }},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.maxCtlFile.empty(); }, nullptr,
     Separator::Single,
     [](const PhaseInput& in, Console& console) {
       return startMaxCtl(console, in.outputs, in.settings.addresses, in.settings.maxCtlFile);
     }},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.timedCfgFile.empty(); }, nullptr,
     Separator::Single,
     [](const PhaseInput& in, Console& console) {
       return startTimedCfg(console, in.outputs, in.settings.addresses, in.settings.timedCfgFile);
     }},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.msgedCfgFile.empty(); }, nullptr,
     Separator::Single,
     [](const PhaseInput& in, Console& console) {
       return startMsgedCfg(console, in.outputs, in.settings.addresses, in.settings.msgedCfgFile);
     }},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.goldedCfgFile.empty(); }, nullptr,
     Separator::Single,
     [](const PhaseInput& in, Console& console) {
       return startGoldedCfg(console, in.outputs, in.settings.addresses, in.settings.goldedCfgFile);
     }},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.menuListFile.empty(); },
     [](const PhaseInput& in) {
       const RunSettings& s = in.settings;
       return writeMenuFile(in.console, in.outputs, in.store,
                            {s.menuListFile, s.menuTemplateFile, s.menuExclusiveKeys, s.menuSortOption == "NUMERICAL",
                             s.menuDirectivePlace});
     },
     Separator::Single},
    {Separator::None, [](const PhaseInput& in) { return !in.settings.batchGroups.empty(); }, nullptr,
     Separator::Single,
     [](const PhaseInput& in, Console& console) {
       return startBatchFiles(console, in.outputs, in.store, in.settings.batchGroups);
     }},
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

constexpr std::size_t kPhaseCount = std::size(kPhases);

// The outputs of the walking phases that follow one another from `first` on
// (phases whose gate is shut aside), started in phase order and walked for at
// once. The first one works on the console; each later one on a console of its
// own, replayed when its turn comes, so that the screen reads as if each phase
// had walked the store itself. A phase of another kind ends the run of them:
// whatever it does comes between, as it would.
struct SharedWalks {
  std::array<bool, kPhaseCount> started{};
  std::array<std::unique_ptr<AreaOutput>, kPhaseCount> outputs;
  std::array<std::unique_ptr<Console>, kPhaseCount> consoles;

  void run(const PhaseInput& input, std::size_t first) {
    std::vector<AreaOutput*> walking;
    for (std::size_t i = first; i < kPhaseCount; ++i) {
      const Phase& phase = kPhases[i];
      if (!phase.gate(input)) continue;
      if (!phase.start) break;
      Console* console = &input.console;
      if (i != first) {
        consoles[i] = Console::recording(input.store.folder());
        console = consoles[i].get();
      }
      started[i] = true;
      outputs[i] = phase.start(input, *console);
      if (outputs[i]) walking.push_back(outputs[i].get());
    }
    walkForOutputs(input.store, walking);
  }

  // The phase's turn: what its console kept, then the output's end.
  bool finish(const PhaseInput& input, std::size_t phase) {
    if (!started[phase]) run(input, phase);
    if (consoles[phase]) consoles[phase]->replayOn(input.console);
    const bool written = outputs[phase] && outputs[phase]->end(input.console);
    outputs[phase].reset();
    consoles[phase].reset();
    return written;
  }
};

}  // namespace

bool runPhases(const PhaseInput& given) {
  // The lists match their lines with every area's tag: numbering's walk, which
  // comes first and reads every tag anyway, gathers them for all the lists.
  PhaseInput input = given;
  // The lists themselves need nothing of the areas: they are read and sorted
  // meanwhile, on a thread of their own.
  std::optional<StoreTags> storeTags;
  std::optional<ListPreReading> listLines;
  if (!given.settings.descriptionLists.empty()) {
    storeTags.emplace(given.store.folder());
    input.storeTags = &*storeTags;
    listLines.emplace(given.settings.descriptionLists, given.store.folder());
    input.listLines = &*listLines;
  }
  // The walking phases come after every phase that changes the store.
  SharedWalks sharedWalks;
  bool allWritten = true;
  for (std::size_t i = 0; i < kPhaseCount; ++i) {
    const Phase& phase = kPhases[i];
    if (!phase.gate(input)) continue;
    printSeparator(input.console, phase.before);
    bool done = false;
    if (phase.start) {
      done = sharedWalks.finish(input, i);
    } else {
      done = phase.action(input);
    }
    if (!done) allWritten = false;
    printSeparator(input.console, phase.after);
  }
  return allWritten;
}

}  // namespace varno
