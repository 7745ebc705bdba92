/*
 * Gives the timEd output its area keywords, address layout, console label and area line format,
 * and hands them to the shared merge through startMerge and mergeOutput.
 */
#include "outputs/timed_cfg.h"

#include "outputs/merge_output.h"

namespace varno {

namespace {

constexpr std::string_view kAreaKeywords[] = {"LOCALAREA", "ECHOAREA", "NETAREA"};

// The area keyword, by AreaKind: Local, Net, Echo, Bad.
constexpr std::string_view kKindWords[] = {"LocalArea ", "NetArea   ", "EchoArea  ", "LocalArea "};

constexpr EditorAreaLines kLines{appendTimedAreaLine, "K  Areas ", EditorTicks::EveryFifthVisit};

constexpr MergeMember kMember{"[Timed.Cfg]       ", " Address ", kAreaKeywords, &kLines};

}  // namespace

// A Squish echo area tagged ABC at /m/abc gives "EchoArea  ", the quoted description, then " ABC
// /m/abc -$". Other formats end with the blank. The tag comes before the path here, the reverse of
// the Msged order.
void appendTimedAreaLine(std::string& line, const AreaRecord& area) {
  line += kKindWords[static_cast<int>(area.kind())];
  area.appendQuotedDescription(line);
  line += ' ';
  line += area.tag();
  line += ' ';
  line += area.path();
  line += ' ';
  if (area.has(AreaFlags::SquishFormat)) line += "-$";
}

std::string timedAreaLine(const AreaRecord& area) {
  std::string line;
  appendTimedAreaLine(line, area);
  return line;
}

std::unique_ptr<AreaOutput> startTimedCfg(Console& console, RunOutputs& outputs, const std::vector<std::string>& addresses,
                                          const std::string& fileName) {
  return startMerge(console, outputs, kMember, fileName, addresses);
}

bool writeTimedCfg(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName) {
  return mergeOutput(console, outputs, kMember, store, fileName, addresses);
}

}  // namespace varno
