#include "outputs/timed_cfg.h"

#include "outputs/merge_output.h"

namespace varno {

namespace {

constexpr std::string_view kAreaKeywords[] = {"LOCALAREA", "ECHOAREA", "NETAREA"};

// The area keyword, by AreaKind: Local, Net, Echo, Bad.
constexpr std::string_view kKindWords[] = {"LocalArea ", "NetArea   ", "EchoArea  ", "LocalArea "};

std::int32_t writeAreas(AreaStore& store, const LineSink& out, Console& console, std::string_view outputName) {
  return writeEditorAreas(store, out, console, outputName, {appendTimedAreaLine, "K  Areas ", EditorTicks::EveryFifthVisit});
}

constexpr MergeMember kMember{"[Timed.Cfg]       ", " Address ", kAreaKeywords, writeAreas};

}  // namespace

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

bool writeTimedCfg(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName) {
  return mergeOutput(console, outputs, kMember, store, fileName, addresses);
}

}  // namespace varno
