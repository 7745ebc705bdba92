/*
 * Builds GoldED area definition lines and passes them, through kLines, to the shared merge, which
 * also writes the address lines.
 */
#include "outputs/golded_cfg.h"

#include "outputs/merge_output.h"

namespace varno {

namespace {

constexpr std::string_view kAreaKeywords[] = {"AREA"};

// The area type, by AreaKind: Local, Net, Echo, Bad.
constexpr std::string_view kTypeLetters[] = {"L ", "N ", "E ", "L "};

constexpr EditorAreaLines kLines{appendGoldedAreaLine, "K Areas ", EditorTicks::WhileWrittenTenfold};

constexpr MergeMember kMember{"[Golded.Cfg]      ", "Address ", kAreaKeywords, &kLines};

}  // namespace

void appendGoldedAreaLine(std::string& line, const AreaRecord& area) {
  line += "Area  ";
  line += area.tag();
  line += ' ';
  area.appendQuotedDescription(line);
  line += ' ';
  // 'M' for a Squish-format base, 'F' otherwise. With the type letter this gives, for example, "ME
  // " for a Squish echo area.
  line += area.has(AreaFlags::SquishFormat) ? 'M' : 'F';
  line += kTypeLetters[static_cast<int>(area.kind())];
  line += area.path();
  line += ' ';
  // Every line ends with the blank after the path, and netmail lines then add PVT.
  if (area.kind() == AreaKind::Net) line += "PVT";
}

std::string goldedAreaLine(const AreaRecord& area) {
  std::string line;
  appendGoldedAreaLine(line, area);
  return line;
}

std::unique_ptr<AreaOutput> startGoldedCfg(Console& console, RunOutputs& outputs, const std::vector<std::string>& addresses,
                                          const std::string& fileName) {
  return startMerge(console, outputs, kMember, fileName, addresses);
}

bool writeGoldedCfg(Console& console, RunOutputs& outputs, AreaStore& store, const std::vector<std::string>& addresses, const std::string& fileName) {
  return mergeOutput(console, outputs, kMember, store, fileName, addresses);
}

}  // namespace varno
