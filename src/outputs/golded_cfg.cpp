#include "outputs/golded_cfg.h"

#include "outputs/merge_output.h"

namespace varno {

namespace {

constexpr std::string_view kAreaKeywords[] = {"AREA"};

// The area type, by AreaKind: Local, Net, Echo, Bad.
constexpr std::string_view kTypeLetters[] = {"L ", "N ", "E ", "L "};

std::int32_t writeAreas(AreaStore& store, const LineSink& out, Console& console, std::string_view outputName) {
  return writeEditorAreas(store, out, console, outputName, {appendGoldedAreaLine, "K Areas ", EditorTicks::WhileWrittenTenfold});
}

constexpr MergeMember kMember{"[Golded.Cfg]      ", "Address ", kAreaKeywords, writeAreas};

}  // namespace

void appendGoldedAreaLine(std::string& line, const AreaRecord& area) {
  line += "Area  ";
  line += area.tag();
  line += ' ';
  area.appendQuotedDescription(line);
  line += ' ';
  line += area.has(AreaFlags::SquishFormat) ? 'M' : 'F';
  line += kTypeLetters[static_cast<int>(area.kind())];
  line += area.path();
  line += ' ';
  if (area.kind() == AreaKind::Net) line += "PVT";
}

std::string goldedAreaLine(const AreaRecord& area) {
  std::string line;
  appendGoldedAreaLine(line, area);
  return line;
}

bool writeGoldedCfg(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName) {
  return mergeOutput(console, outputs, kMember, store, fileName, addresses);
}

}  // namespace varno
