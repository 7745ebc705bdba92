/*
 * Gives the Msged output its area keywords, address layout, console label and area line format,
 * and hands them to the shared merge through startMerge and mergeOutput.
 */
#include "outputs/msged_cfg.h"

#include "outputs/merge_output.h"

namespace varno {

namespace {

constexpr std::string_view kAreaKeywords[] = {"SQUISH", "FIDO"};

// The area type, by AreaKind: Local, Net, Echo, Bad.
constexpr std::string_view kTypeWords[] = {"l  ", "mp ", "e  ", "l  "};

constexpr EditorAreaLines kLines{appendMsgedAreaLine, "K  Areas ", EditorTicks::EveryFifthVisit};

constexpr MergeMember kMember{"[Msged.Cfg]       ", " Address ", kAreaKeywords, &kLines};

}  // namespace

// For a Squish echo area tagged ABC at /m/abc this appends "Squish e  ", the quoted description,
// then " /m/abc ABC ". A netmail area gets "mp " and ends with "PVT ".
void appendMsgedAreaLine(std::string& line, const AreaRecord& area) {
  line += area.has(AreaFlags::SquishFormat) ? "Squish " : "Fido   ";
  line += kTypeWords[static_cast<int>(area.kind())];
  area.appendQuotedDescription(line);
  line += ' ';
  line += area.path();
  line += ' ';
  line += area.tag();
  line += ' ';
  if (area.kind() == AreaKind::Net) line += "PVT ";
}

std::string msgedAreaLine(const AreaRecord& area) {
  std::string line;
  appendMsgedAreaLine(line, area);
  return line;
}

std::unique_ptr<AreaOutput> startMsgedCfg(Console& console, RunOutputs& outputs, const std::vector<std::string>& addresses,
                                          const std::string& fileName) {
  return startMerge(console, outputs, kMember, fileName, addresses);
}

bool writeMsgedCfg(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName) {
  return mergeOutput(console, outputs, kMember, store, fileName, addresses);
}

}  // namespace varno
